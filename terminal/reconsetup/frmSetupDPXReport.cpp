/*
 * Lets the user edit a report period, a day count and an alarm with two numbers, and turns them
 * into console set commands. FillScreen loads the widgets from the model and the current site
 * record, and showRules hides those that the chosen period or the alarm box makes irrelevant.
 * CheckEntries parses the two numbers into m_threshold and m_offset, which BuildSaveBatch then
 * passes on, so the check has to run before the batch is built.
 */
#include "frmSetupDPXReport.h"
#include "ConsoleSetupModel.h"
#include "ReconSetupRules.h"
#include "SetupContext.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "UpDownCell.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ssc = SystemSetupControls;

namespace {
// The boxes' limits for typing; a value of the console is shown whole, however long.
constexpr int kThresholdWidth = 3, kOffsetWidth = 6;

void showWhole(QLineEdit *box, const QString &text, int typedLimit)
{
    // The limit goes first because QLineEdit cuts text to its maximum length. With a typed limit
    // of 3, the value "12.5" raises the limit to 4 and is shown whole.
    box->setMaxLength(qMax(typedLimit, int(text.size())));
    box->setText(text);
}
}

frmSetupDPXReport::frmSetupDPXReport(SetupContext &context) : SetupScreen(context, 5212, "frmSetupDPXReport")
{
    lblPeriod = ssc::label(panel(), "lblPeriod", 16, 16, 180);
    cmbPeriod = ssc::list(panel(), "cmbPeriod", 208, 16, 140);
    lblNumOfDays = ssc::label(panel(), "lblNumOfDays", 16, 56, 180);
    udNumOfDays = new UpDownCell(panel(), QStringLiteral("NumOfDays"), 1, 31);
    udNumOfDays->label()->setObjectName(QStringLiteral("lblNumOfDaysValue"));
    udNumOfDays->setGeometry(208, 56, 40, 22);
    lblThresholdAlarm = ssc::label(panel(), "lblThresholdAlarm", 16, 96, 180);
    chkbxThresholdAlarm = ssc::checkBox(panel(), "chkbxThresholdAlarm", 208, 96, 30);
    lblAlarmThreshold = ssc::label(panel(), "lblAlarmThreshold", 16, 136, 180);
    txtAlarmThreshold = ssc::textBox(panel(), "txtAlarmThreshold", 208, 136, 60);
    txtAlarmThreshold->setMaxLength(kThresholdWidth);
    lblAlarmOffset = ssc::label(panel(), "lblAlarmOffset", 16, 176, 180);
    txtAlarmOffset = ssc::textBox(panel(), "txtAlarmOffset", 208, 176, 80);
    txtAlarmOffset->setMaxLength(kOffsetWidth);
    for (QLineEdit *t : {txtAlarmThreshold, txtAlarmOffset}) {
        t->installEventFilter(this);
        watchChanges(t);
    }
    swallowTypedKeys(cmbPeriod);
    // Neither setCurrentIndex nor setChecked emits activated or clicked, so FillScreen can set
    // these two widgets without marking the screen changed. For the same reason it has to call
    // showRules itself.
    connect(cmbPeriod, &QComboBox::activated, this, [this] { markChanged(); showRules(); });
    connect(chkbxThresholdAlarm, &QCheckBox::clicked, this, [this] { markChanged(); showRules(); });
    connect(udNumOfDays, &UpDownCell::valueChanged, this, &frmSetupDPXReport::markChanged);
}

bool frmSetupDPXReport::LoadScreen()
{
    lblPeriod->setText(LoadResString(5213));
    lblNumOfDays->setText(LoadResString(5216));
    lblThresholdAlarm->setText(LoadResString(5217));
    lblAlarmThreshold->setText(LoadResString(5218));
    lblAlarmOffset->setText(LoadResString(5219));
    cmbPeriod->clear();
    // The order matters: index 1 is the rolling period in showRules, and the index itself goes
    // into the set commands.
    cmbPeriod->addItems({LoadResString(5045), LoadResString(5214)});
    return true;
}

void frmSetupDPXReport::showRules()
{
    const bool rolling = cmbPeriod->currentIndex() == 1;
    lblNumOfDays->setVisible(rolling);
    udNumOfDays->setVisible(rolling);
    const bool alarm = chkbxThresholdAlarm->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblAlarmThreshold), static_cast<QWidget *>(txtAlarmThreshold),
                       static_cast<QWidget *>(lblAlarmOffset), static_cast<QWidget *>(txtAlarmOffset)})
        w->setVisible(alarm);
}

void frmSetupDPXReport::FillScreen()
{
    const JQXM1Members &m = m_context.model().jqxm1;
    // Only a stored period of 1 selects the first entry; any other value, 0 included, shows the
    // rolling period.
    cmbPeriod->setCurrentIndex(m.DPXReportPeriod == 1 ? 0 : 1);
    udNumOfDays->setValue(ReconSetupRules::shownDays(m.DPXReportDays));
    chkbxThresholdAlarm->setChecked(m.DPXThresholdAlarm);
    showWhole(txtAlarmThreshold, ReconSetupRules::singleText(CurrentSite().DPXThreshold), kThresholdWidth);
    showWhole(txtAlarmOffset, ReconSetupRules::singleText(CurrentSite().DPXOffset), kOffsetWidth);
    showRules();
}

bool frmSetupDPXReport::CheckEntries()
{
    // With the alarm off the two boxes are hidden, so their text must not block the save;
    // m_threshold and m_offset are then not parsed anew.
    if (!chkbxThresholdAlarm->isChecked()) return true;
    // Each box is paired with its label for the message and with the field that receives its
    // number. The loop stops at the first bad entry, so the threshold is reported before the
    // offset.
    for (auto [box, label, value] : {std::tuple{txtAlarmThreshold, lblAlarmThreshold, &m_threshold},
                                     std::tuple{txtAlarmOffset, lblAlarmOffset, &m_offset}}) {
        if (!ReconSetupRules::isNumber(box->text(), value)) {
            modModelessMsgBox::ModelessMsgBox(label->text() + LoadResString(4997), 0, QStringLiteral("Ombrix"));
            box->setFocus();
            return false;
        }
    }
    return true;
}

void frmSetupDPXReport::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    setCommands = ReconSetupRules::reportSetCommands(cmbPeriod->currentIndex(), udNumOfDays->value(),
                                                     chkbxThresholdAlarm->isChecked(), m_threshold, m_offset);
    // The read-back uses the same list of reads as the menu button that opens this screen.
    readBack = ReconSetupRules::reportReads();
}

bool frmSetupDPXReport::eventFilter(QObject *watched, QEvent *event)
{
    // Swallows printable keys other than digits, minus and point. Keys without text or with a
    // control character, such as Backspace, pass. Single keys are judged, not the whole entry, so
    // "1-2" can still be typed and is left to CheckEntries.
    if ((watched == txtAlarmThreshold || watched == txtAlarmOffset) && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != u'-' && t.at(0) != u'.') return true;
    }
    return SetupScreen::eventFilter(watched, event);
}
