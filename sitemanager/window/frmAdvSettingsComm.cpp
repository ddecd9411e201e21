/*
 * Edits three communication settings in a modeless dialog and saves them through the General
 * setters. Load fills the fields and remembers the two checked texts in a Tag property, which
 * ValidateField compares with and restores after a refusal. Validation runs when one of those
 * fields loses the focus and again on closing, where an accepted change leads to a question about
 * saving. Load must run before the fields are checked, because it sets the texts and tags that the
 * checks rely on.
 */
#include "frmAdvSettingsComm.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteManagerSettings.h"
#include "StringTable.h"
#include "WindowDesign.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {
QString T(int n) { return StringTable::text(n); }

template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

constexpr qint64 kLow = 1, kHigh = 15;

// Text without a leading number gives 0. Clamping comes before the narrowing cast, so 40000
// becomes 32767 instead of wrapping to a negative number.
qint16 to16(const QString &text)
{
    const qint64 v = General::leadingNumber(text).value_or(0);
    return qint16(std::clamp<qint64>(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}
}

frmAdvSettingsComm::frmAdvSettingsComm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAdvSettingsComm"));
    setModal(false);
    frTimeouts = named(new QGroupBox(this), "frTimeouts");
    txtPacketTimeout = named(new QLineEdit(frTimeouts), "txtPacketTimeout");
    txtRetryInterval = named(new QLineEdit(frTimeouts), "txtRetryInterval");
    txtFirstCmdReqDelay = named(new QLineEdit(frTimeouts), "txtFirstCmdReqDelay");
    lblPacketTimeout = named(new QLabel(QStringLiteral("Packet timeout"), frTimeouts), "lblPacketTimeout");
    lblPacketTimeoutU = named(new QLabel(QStringLiteral("sec"), frTimeouts), "lblPacketTimeoutU");
    lblRetryInterval = named(new QLabel(QStringLiteral("Retry Interval"), frTimeouts), "lblRetryInterval");
    lblRetryIntervalU = named(new QLabel(QStringLiteral("Minutes"), frTimeouts), "lblRetryIntervalU");
    lblFirstCmdReqDelay = named(new QLabel(QStringLiteral("First cmd request delay"), frTimeouts), "lblFirstCmdReqDelay");
    lblFirstCmdReqDelayU = named(new QLabel(QStringLiteral("sec"), frTimeouts), "lblFirstCmdReqDelayU");
    cmdHelp = named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    cmdSave = named(new QPushButton(QStringLiteral("Save"), this), "cmdSave");
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    // Otherwise Enter in a text field would press one of these buttons, as QDialog does with
    // auto-default buttons.
    for (QPushButton *b : {cmdHelp, cmdSave, cmdClose})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(frTimeouts);
    const QList<std::tuple<QLabel *, QLineEdit *, QLabel *>> rows{{lblPacketTimeout, txtPacketTimeout, lblPacketTimeoutU},
                                                                  {lblRetryInterval, txtRetryInterval, lblRetryIntervalU},
                                                                  {lblFirstCmdReqDelay, txtFirstCmdReqDelay, lblFirstCmdReqDelayU}};
    for (int r = 0; r < rows.size(); ++r) {
        auto [label, field, unit] = rows[r];
        field->setAlignment(Qt::AlignRight);
        grid->addWidget(label, r, 0);
        grid->addWidget(field, r, 1);
        grid->addWidget(unit, r, 2);
    }
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdHelp, cmdSave, cmdClose})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frTimeouts);
    layout->addLayout(buttons);

    // Just these two have a range check; the first command delay is only converted by to16 when it
    // is saved.
    txtPacketTimeout->installEventFilter(this);
    txtRetryInterval->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, &frmAdvSettingsComm::SaveSettings);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { WindowDesign::sendHelpKey(this); });
}

void frmAdvSettingsComm::Load()
{
    setWindowTitle(T(6031));
    lblPacketTimeout->setText(T(6033));
    lblPacketTimeoutU->setText(T(6034));
    lblRetryInterval->setText(T(6172));
    lblRetryIntervalU->setText(T(707));
    lblFirstCmdReqDelay->setText(T(6036));
    lblFirstCmdReqDelayU->setText(T(6037));
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    txtPacketTimeout->setText(QString::number(General::GetCommPacketTimeout()));
    txtRetryInterval->setText(QString::number(General::GetPollingRetryInterval()));
    txtFirstCmdReqDelay->setText(General::GetWaitBeforeSendingSeconds());
    // The tags start as the loaded texts, so an untouched field passes ValidateField.
    for (QLineEdit *f : {txtPacketTimeout, txtRetryInterval})
        f->setProperty("Tag", f->text());
    show();
    txtPacketTimeout->setFocus();
    txtPacketTimeout->selectAll();
    m_changed = false;
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmAdvSettingsComm::SaveSettings()
{
    General::SetCommPacketTimeout(to16(txtPacketTimeout->text()));
    General::SetPollingRetryInterval(to16(txtRetryInterval->text()));
    General::SetWaitBeforeSendingSeconds(to16(txtFirstCmdReqDelay->text()));
    m_changed = false;
}

bool frmAdvSettingsComm::ValidateField(QLineEdit *field)
{
    const QString tag = field->property("Tag").toString();
    // Unchanged text passes without a range check, so a stored value outside 1 to 15 does not keep
    // the dialog from closing.
    if (field->text() == tag)
        return true;
    const qint64 v = General::leadingNumber(field->text()).value_or(0);
    const bool fits = v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    // The text is normalised to the number that was read. A value beyond 32 bits is not written
    // back and goes straight to the refusal.
    if (fits)
        field->setText(QString::number(v));
    if (fits && v >= kLow && v <= kHigh) {
        field->selectAll();
        // The new text becomes the one to restore: after 7 is accepted, typing 20 brings the
        // message and puts 7 back.
        field->setProperty("Tag", field->text());
        m_changed = true;
        return true;
    }
    // The message and the setFocus below can move the focus and raise FocusOut for a checked
    // field; the flag keeps eventFilter from validating again meanwhile.
    m_validating = true;
    modModelessMsgBox::ModelessMsgBox(
        T(1077).replace(QStringLiteral("%s1"), QString::number(kLow) + QStringLiteral(" - ") + QString::number(kHigh)), 0,
        windowTitle());
    field->setText(tag);
    field->selectAll();
    field->setFocus();
    m_validating = false;
    return false;
}

bool frmAdvSettingsComm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_validating && isVisible()) {
        auto *field = static_cast<QLineEdit *>(watched);
        // The focus change is still under way here, so taking the focus back is queued until it
        // has finished. With the field as context, the call is dropped if the field is destroyed
        // first.
        if (!ValidateField(field))
            QMetaObject::invokeMethod(field, [field] { field->setFocus(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdvSettingsComm::reject()
{
    close(); // Esc closes through Close, with the checks of closing
}

void frmAdvSettingsComm::closeEvent(QCloseEvent *event)
{
    // The || stops at the first refusal, so one message appears at most, and ignoring the event
    // keeps the dialog open.
    if (!ValidateField(txtPacketTimeout) || !ValidateField(txtRetryInterval)) {
        event->ignore();
        return;
    }
    // Any answer but yes closes without saving. After SaveSettings the flag is already clear and
    // nothing is asked.
    if (m_changed
        && modModelessMsgBox::ModelessMsgBox(T(4819), 36, windowTitle()) == modModelessMsgBox::vbYes)
        SaveSettings();
    m_changed = false;
    event->accept();
}
