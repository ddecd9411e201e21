/*
 * Lets the user send a manual adjustment for one tank to the console, by day or by shift.
 * showAdjustWindow builds the dialog, runs Form_Load and then blocks in exec until it closes.
 * Typing a value enables Set, which has command() build the text from the current choices and
 * queues it with the site's request engine. Equipment type C locks the date and the shift choice.
 * A one-second timer draws attention to the window while the site state does not report
 * bNoConsoleAlarms.
 */
#include "frmAdjust.h"
#include "CommSetupCommands.h"
#include "DecodingContext.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "SiteWindowState.h"
#include "StringTable.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// `text` is ignored for spin boxes and line edits; QSpinBox has no setText, so the call must be
// dropped at compile time. The parent owns the new widget.
template <class W> W *make(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    auto *c = new W(parent);
    c->setObjectName(QLatin1String(name));
    if constexpr (!std::is_same_v<W, QSpinBox> && !std::is_same_v<W, QLineEdit>) c->setText(text);
    c->setGeometry(x, y, w, h);
    return c;
}

QString twoDigits(int n) { return CommSetupCommands::two(n); }
}

frmAdjust::frmAdjust(frmTankGraphics &siteWindow, QWidget *parent) : QDialog(parent), m_site(siteWindow)
{
    setObjectName(QStringLiteral("frmAdjust"));
    setWindowTitle(QStringLiteral("DPX Manual Adjustment"));
    // At 15 twips to the pixel, 4755 / 15 is 317 and 2490 / 15 is 166.
    setFixedSize(317, 166); // 4755 x 2490 twips
    setFont(QFont(QStringLiteral("Arial"), 9));
    fraPeriod = new QGroupBox(QStringLiteral("Period"), this);
    fraPeriod->setObjectName(QStringLiteral("fraPeriod"));
    fraPeriod->setGeometry(4, 4, 90, 60);
    optDaily = make<QRadioButton>(fraPeriod, "optDaily", QStringLiteral("Daily"), 6, 16, 80, 20);
    optShift = make<QRadioButton>(fraPeriod, "optShift", QStringLiteral("Shift"), 6, 36, 80, 20);
    fraShift = new QGroupBox(QStringLiteral("Shift"), this);
    fraShift->setObjectName(QStringLiteral("fraShift"));
    fraShift->setGeometry(4, 68, 90, 60);
    optPrevious = make<QRadioButton>(fraShift, "optPrevious", QStringLiteral("Previous"), 6, 16, 80, 20);
    optCurrent = make<QRadioButton>(fraShift, "optCurrent", QStringLiteral("Current"), 6, 36, 80, 20);
    optPrevious->setEnabled(false);
    optCurrent->setEnabled(false);
    // The widget pointers come in by reference so that the members themselves are set. The label
    // is given "01" directly, because the connection is made after setValue(1) and misses that
    // value.
    auto row = [this](QLabel *&l, QSpinBox *&ud, QLabel *&v, const char *ln, const char *un, const char *vn,
                      const char *caption, int maximum, int y) {
        l = make<QLabel>(this, ln, QLatin1String(caption), 100, y, 60, 20);
        v = make<QLabel>(this, vn, QStringLiteral("01"), 164, y, 24, 20);
        ud = make<QSpinBox>(this, un, QString(), 190, y, 18, 20);
        ud->setRange(1, maximum);
        ud->setValue(1);
        connect(ud, &QSpinBox::valueChanged, v, [v](int n) { v->setText(twoDigits(n)); });
    };
    row(lblTank, udTank, lblTankValue, "lblTank", "udTank", "lblTankValue", "Tank", 16, 8);
    row(lblMonth, udMonth, lblMonthValue, "lblMonth", "udMonth", "lblMonthValue", "Month", 12, 32);
    row(lblDay, udDay, lblDayValue, "lblDay", "udDay", "lblDayValue", "Day", 31, 56);
    lblAdjustment = make<QLabel>(this, "lblAdjustment", QStringLiteral("Adjustment Value"), 100, 84, 110, 20);
    txtAdjustmentValue = make<QLineEdit>(this, "txtAdjustmentValue", QString(), 212, 84, 96, 22);
    txtAdjustmentValue->installEventFilter(this);
    cmdSet = make<QPushButton>(this, "cmdSet", QStringLiteral("Set"), 100, 130, 66, 26);
    cmdSet->setEnabled(false);
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("Close"), 172, 130, 66, 26);
    cmdHelp = make<QPushButton>(this, "cmdHelp", QStringLiteral("Help"), 244, 130, 66, 26);
    // clicked comes from the user's action and not from setChecked, so the defaults set in
    // Form_Load do not run UpdateShiftOptions.
    connect(optDaily, &QRadioButton::clicked, this, &frmAdjust::UpdateShiftOptions);
    connect(optShift, &QRadioButton::clicked, this, &frmAdjust::UpdateShiftOptions);
    connect(txtAdjustmentValue, &QLineEdit::textChanged, this, &frmAdjust::txtAdjustmentValue_Change);
    connect(cmdSet, &QPushButton::clicked, this, &frmAdjust::cmdSet_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // sendEvent delivers the event before it returns, so the key event can live on the stack.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmAdjust::tmrOneSecond_Timer);
}

bool frmAdjust::typeC() const { return CurrentSite().EquipmentType.toUpper() == QLatin1String("C"); }

// Must run before the dialog is shown: it puts in the string table texts, the default choices and
// the site's tank limit, and starts the timer.
void frmAdjust::Form_Load()
{
    fraPeriod->setTitle(LoadResString(3101));
    optDaily->setText(LoadResString(3102));
    optShift->setText(LoadResString(3103));
    fraShift->setTitle(LoadResString(3103));
    optPrevious->setText(LoadResString(3104));
    optCurrent->setText(LoadResString(3105));
    lblTank->setText(LoadResString(906));
    lblMonth->setText(LoadResString(3106));
    lblDay->setText(LoadResString(3107));
    lblAdjustment->setText(LoadResString(3108));
    cmdSet->setText(LoadResString(3100));
    cmdClose->setText(LoadResString(1004));
    cmdHelp->setText(LoadResString(1001));
    setWindowTitle(LoadResString(3109));
    // The period and shift buttons have different group boxes as parents, so each pair is
    // exclusive on its own and this leaves the shift choice untouched.
    optDaily->setChecked(true);
    if (!typeC()) {
        optPrevious->setChecked(true);
    } else {
        // The connections made in the constructor carry these values into the labels, so day 7
        // shows as "07".
        const QDate d = parser::ResponseDate().date();
        udDay->setValue(d.day());
        udMonth->setValue(d.month());
        for (QWidget *w : {static_cast<QWidget *>(udMonth), static_cast<QWidget *>(udDay), static_cast<QWidget *>(lblMonth),
                           static_cast<QWidget *>(lblDay), static_cast<QWidget *>(lblMonthValue),
                           static_cast<QWidget *>(lblDayValue), static_cast<QWidget *>(optPrevious),
                           static_cast<QWidget *>(optCurrent)})
            w->setEnabled(false);
        optCurrent->setChecked(true);
    }
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    // No tank reported yet: the spinner stays at 1 and Set stays disabled.
    udTank->setMaximum(qMax(1, CurrentSite().TankCount));
    tmrOneSecond.start();
    raise();
}

void frmAdjust::UpdateShiftOptions()
{
    if (typeC()) return;
    optPrevious->setEnabled(optShift->isChecked());
    optCurrent->setEnabled(optShift->isChecked());
}

// Each edit also turns Set on again after cmdSet_Click turned it off; an empty field or a site
// without tanks keeps it off.
void frmAdjust::txtAdjustmentValue_Change()
{
    cmdSet->setEnabled(!txtAdjustmentValue->text().isEmpty() && CurrentSite().TankCount >= 1);
    UpdateShiftOptions();
}

// Tank 2 with Shift, Previous and "-3" gives S79B0202-000003 plus the line end.
QString frmAdjust::command() const
{
    const QChar decimal = General::regionalDecimalSeparator();
    if (optDaily->isChecked())
        return CommSetupCommands::dailyAdjustmentCommand(udTank->value(), udMonth->value(), udDay->value(),
                                                         txtAdjustmentValue->text(), decimal);
    return CommSetupCommands::shiftAdjustmentCommand(udTank->value(), optPrevious->isChecked(), txtAdjustmentValue->text(),
                                                     decimal);
}

void frmAdjust::cmdSet_Click()
{
    // Turning Set off first stops a second click from queueing the same command; the next change
    // of the text turns it on again.
    cmdSet->setEnabled(false);
    m_site.logic().engine().addRequests(RequestType::Reports, command());
}

// Returning true swallows the key before the line edit sees it. Keys without text, such as the
// arrows, skip the character check.
bool frmAdjust::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAdjustmentValue && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            const int code = text.at(0).unicode();
            if (General::FilterKeyAscii(code, true, true, true, false, true, false, false, false) == 0) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdjust::tmrOneSecond_Timer()
{
    if (!m_site.logic().state().bNoConsoleAlarms()) {
        // The flag flips on each tick, so the alert comes every two seconds; clearing it in the
        // other branch makes the next alarm alert on its first tick.
        m_flashOn = !m_flashOn;
        if (m_flashOn) QApplication::alert(this);
    } else {
        m_flashOn = false;
    }
}

void showAdjustWindow(frmTankGraphics &siteWindow, QWidget *reportsWindow)
{
    frmAdjust adjust(siteWindow, reportsWindow);
    adjust.Form_Load();
    if (reportsWindow) {
        const QRect r = reportsWindow->frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1 to line up the right edges: 899 - 317
        // + 1 is 583, and 583 + 316 is 899 again.
        adjust.move(r.right() - adjust.frameGeometry().width() + 1, r.top());
    }
    adjust.exec();
}
