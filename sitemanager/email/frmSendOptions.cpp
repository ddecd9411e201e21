/*
 * Shows the values of a SendOptionsModel in a fixed-size window and passes the operator's edits
 * back to it. Each edit or button click goes to the model first, and refresh then copies values,
 * enabled states and the wanted focus from the model into the controls. m_refreshing keeps those
 * copies from coming back as edits. Both ways of closing ask the model's Close, and m_unloading
 * keeps the question from being asked twice.
 */
#include "frmSendOptions.h"
#include "EmailSettings.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "Twips.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString T(int n) { return StringTable::text(n); }

// The default of 32767 is QLineEdit's own limit. The digit pattern also accepts an empty box, and
// it holds only for what the user enters: text set by refresh is not checked against it.
QLineEdit *box(QWidget *parent, const char *name, int maxLength = 32767, bool digitsOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    if (digitsOnly) // typed or pasted, only digits get in
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Setting the text moves the cursor to the end and drops the undo history, so an equal text is
// left alone. refresh runs after each keystroke; without the comparison, typing in the middle of a
// server name would throw the cursor to the end after each letter.
void showBox(QLineEdit *e, const QString &text, bool enabled)
{
    if (e->text() != text)
        e->setText(text);
    e->setEnabled(enabled);
}

void showCheck(QCheckBox *c, bool on)
{
    if (c->isChecked() != on)
        c->setChecked(on);
}
}

// The busy handler is in place before the model opens, so that Open can already use it. The
// signals are connected last, after the stored values are in the controls, so filling them does
// not reach the model as edits.
frmSendOptions::frmSendOptions(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSendOptions"));
    build();
    // Opening: captions, the port box enabled, the stored values, no change yet.
    m_model.setBusy = [this](bool busy) {
        setEnabled(!busy);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    m_model.Open();
    refresh();
    // LoadDefaultCharset stands first in the condition and so runs even when no local font is
    // used.
    if (General::LoadDefaultCharset() && General::UseLocalFont) {
        General::ApplyLocalFont(this);
        chkEnforceLimits->setFixedHeight(Twips::toPixels(355, this));
    }
    wire();
}

// Creates the controls with their captions from the string table and lays them out; no values are
// set here, they come with the first refresh. The length limits and digit filters given to box are
// the only input checks made by the controls themselves.
void frmSendOptions::build()
{
    setWindowTitle(T(2530));
    fraServer = named(new QGroupBox(T(2517), this), "fraServer");
    lblServerName = new QLabel(T(2519), fraServer);
    txtServerName = box(fraServer, "txtServerName");
    lblPortNumber = new QLabel(T(6016), fraServer);
    // Five digits are enough for the highest port, 65535, but the box also takes 99999; it limits
    // length and characters, not the range.
    txtPortNumber = box(fraServer, "txtPortNumber", 5, true);
    chkServerRequiresSSL = named(new QCheckBox(T(2615), fraServer), "chkServerRequiresSSL");
    lblSenderEmailAddress = new QLabel(T(2616), fraServer);
    txtSenderEmailAddress = box(fraServer, "txtSenderEmailAddress", 255);
    lblSenderPassword = new QLabel(T(2617), fraServer);
    txtSenderPassword = box(fraServer, "txtSenderPassword", 255);
    txtSenderPassword->setEchoMode(QLineEdit::Password);
    txtSenderPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    cmdTestServer = named(new QPushButton(T(2520), fraServer), "cmdTestServer");
    cmdTestServer->setToolTip(T(2597));
    auto *server = new QGridLayout(fraServer);
    server->addWidget(lblServerName, 0, 0);
    server->addWidget(txtServerName, 0, 1, 1, 2);
    server->addWidget(lblPortNumber, 1, 0);
    server->addWidget(txtPortNumber, 1, 1);
    server->addWidget(cmdTestServer, 1, 2);
    server->addWidget(chkServerRequiresSSL, 2, 0, 1, 3);
    server->addWidget(lblSenderEmailAddress, 3, 0);
    server->addWidget(txtSenderEmailAddress, 3, 1, 1, 2);
    server->addWidget(lblSenderPassword, 4, 0);
    server->addWidget(txtSenderPassword, 4, 1, 1, 2);

    fraReplyAddress = named(new QGroupBox(T(2516), this), "fraReplyAddress");
    lblEmailAddress = new QLabel(T(2503), fraReplyAddress);
    txtEmailAddress = box(fraReplyAddress, "txtEmailAddress", 255);
    // Wide enough to show the whole placeholder address, with 24 pixels to spare for frame and
    // margins.
    txtEmailAddress->setMinimumWidth(txtEmailAddress->fontMetrics().horizontalAdvance(EmailSettings::kPlaceholderReplyAddress) + 24);
    lblName = new QLabel(T(2504), fraReplyAddress);
    txtName = box(fraReplyAddress, "txtName", 50);
    auto *reply = new QGridLayout(fraReplyAddress);
    reply->addWidget(lblEmailAddress, 0, 0);
    reply->addWidget(txtEmailAddress, 0, 1);
    reply->addWidget(lblName, 1, 0);
    reply->addWidget(txtName, 1, 1);

    fraMisc = named(new QGroupBox(T(2521), this), "fraMisc");
    chkEmailFailureNotification = named(new QCheckBox(T(2522), fraMisc), "chkEmailFailureNotification");
    chkEnforceLimits = named(new QCheckBox(T(2523), fraMisc), "chkEnforceLimits");
    chkVerboseAlarmDescriptions = named(new QCheckBox(T(2518), fraMisc), "chkVerboseAlarmDescriptions");
    auto *misc = new QVBoxLayout(fraMisc);
    misc->addWidget(chkEmailFailureNotification);
    misc->addWidget(chkEnforceLimits);
    misc->addWidget(chkVerboseAlarmDescriptions);

    fraRetry = named(new QGroupBox(T(2610), this), "fraRetry");
    chkEnableRetries = named(new QCheckBox(T(2524), fraRetry), "chkEnableRetries");
    lblMaximumRetries = new QLabel(T(2525), fraRetry);
    txtMaximumRetries = box(fraRetry, "txtMaximumRetries", 3, true);
    lblRetryInterval = new QLabel(T(2526), fraRetry);
    txtRetryInterval = box(fraRetry, "txtRetryInterval", 3, true);
    lblMinutes = new QLabel(T(707), fraRetry);
    auto *retry = new QGridLayout(fraRetry);
    retry->addWidget(chkEnableRetries, 0, 0, 1, 3);
    retry->addWidget(lblMaximumRetries, 1, 0);
    retry->addWidget(txtMaximumRetries, 1, 1);
    retry->addWidget(lblRetryInterval, 2, 0);
    retry->addWidget(txtRetryInterval, 2, 1);
    retry->addWidget(lblMinutes, 2, 2);

    cmdHelp = named(new QPushButton(T(1001), this), "cmdHelp");
    cmdSave = named(new QPushButton(T(1007), this), "cmdSave");
    cmdClose = named(new QPushButton(T(1004), this), "cmdClose");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto *grid = new QGridLayout(this);
    // The server group spans two rows, beside the reply address and the miscellaneous options; the
    // retry group and the buttons run across both columns.
    grid->addWidget(fraServer, 0, 0, 2, 1);
    grid->addWidget(fraReplyAddress, 0, 1);
    grid->addWidget(fraMisc, 1, 1);
    grid->addWidget(fraRetry, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // The window takes the size its layout asks for and follows it when fonts or captions need
    // more room; the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// Connects controls to the model through two tables, one of text boxes and one of check boxes. A
// new box needs its row here and its line in refresh, or its edits or its stored value would get
// lost.
void frmSendOptions::wire()
{
    using C = SendOptionsModel::Control;
    const std::pair<QLineEdit *, C> boxes[] = {
        {txtServerName, C::ServerName}, {txtPortNumber, C::PortNumber}, {txtSenderEmailAddress, C::SenderEmailAddress},
        {txtSenderPassword, C::SenderPassword}, {txtEmailAddress, C::EmailAddress}, {txtName, C::Name},
        {txtMaximumRetries, C::MaximumRetries}, {txtRetryInterval, C::RetryInterval}};
    for (const auto &[edit, c] : boxes) {
        // The copy c = c is needed because, before C++20, a lambda cannot capture a structured
        // binding directly.
        connect(edit, &QLineEdit::textChanged, this, [this, c = c](const QString &text) {
            // refresh sets texts itself, which fires this signal again; the return stops that from
            // going to the model as an edit and starting another refresh.
            if (m_refreshing)
                return;
            m_model.setText(c, text);
            refresh();
        });
    }
    // Each check box is paired with the model's setter as a member pointer, so one handler serves
    // all five.
    const std::pair<QCheckBox *, void (SendOptionsModel::*)(bool)> checks[] = {
        {chkServerRequiresSSL, &SendOptionsModel::setServerRequiresSSL},
        {chkEnableRetries, &SendOptionsModel::setEnableRetries},
        {chkEmailFailureNotification, &SendOptionsModel::setEmailFailureNotification},
        {chkEnforceLimits, &SendOptionsModel::setEnforceLimits},
        {chkVerboseAlarmDescriptions, &SendOptionsModel::setVerboseAlarmDescriptions}};
    for (const auto &[check, set] : checks) {
        connect(check, &QCheckBox::toggled, this, [this, set = set](bool on) {
            if (m_refreshing)
                return;
            (m_model.*set)(on);
            refresh();
        });
    }
    connect(cmdTestServer, &QPushButton::clicked, this, [this] {
        m_model.TestServer();
        refresh();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        m_model.Save();
        refresh();
    });
    // The refresh comes before leaving, so that after a refusal the window shows the model's state
    // and the focus it asks for. Only a granted close goes on to unload.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        const bool may = m_model.Close();
        refresh();
        if (may)
            unload();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

// Copies the model into the controls under m_refreshing and moves the focus last: a disabled
// widget cannot take it, so the enabled states must be set before.
void frmSendOptions::refresh()
{
    const SendOptionsModel::Values &v = m_model.v;
    m_refreshing = true;
    showBox(txtServerName, v.serverName, true);
    showBox(txtPortNumber, v.portNumber, v.portEnabled);
    showBox(txtSenderEmailAddress, v.senderEmailAddress, v.senderEmailAddressEnabled);
    showBox(txtSenderPassword, v.senderPassword, v.senderPasswordEnabled);
    showBox(txtEmailAddress, v.emailAddress, v.emailAddressEnabled);
    showBox(txtName, v.name, true);
    showBox(txtMaximumRetries, v.maximumRetries, v.maximumRetriesEnabled);
    showBox(txtRetryInterval, v.retryInterval, v.retryIntervalEnabled);
    showCheck(chkServerRequiresSSL, v.serverRequiresSSL);
    showCheck(chkEmailFailureNotification, v.emailFailureNotification);
    showCheck(chkEnforceLimits, v.enforceLimits);
    showCheck(chkVerboseAlarmDescriptions, v.verboseAlarmDescriptions);
    showCheck(chkEnableRetries, v.enableRetries);
    cmdTestServer->setEnabled(v.testServerEnabled);
    m_refreshing = false;
    if (QWidget *w = control(m_model.focus)) {
        w->setFocus();
        // The request is used up once served; otherwise the next keystroke in another box would
        // pull the focus back here.
        m_model.focus = SendOptionsModel::Control::None;
    }
}

// Gives null for None and for values without a control, and refresh then leaves the focus where it
// is.
QWidget *frmSendOptions::control(SendOptionsModel::Control c) const
{
    using C = SendOptionsModel::Control;
    switch (c) {
    case C::ServerName: return txtServerName;
    case C::PortNumber: return txtPortNumber;
    case C::SenderEmailAddress: return txtSenderEmailAddress;
    case C::SenderPassword: return txtSenderPassword;
    case C::EmailAddress: return txtEmailAddress;
    case C::Name: return txtName;
    case C::MaximumRetries: return txtMaximumRetries;
    case C::RetryInterval: return txtRetryInterval;
    case C::TestServer: return cmdTestServer;
    default: return nullptr;
    }
}

// Closes without another question, as the model has already agreed. The flag has to be set before
// close, which runs closeEvent at once.
void frmSendOptions::unload()
{
    m_unloading = true;
    close();
}

void frmSendOptions::closeEvent(QCloseEvent *event)
{
    // The close box asks as Close does, and a refused save keeps the window open the same way.
    if (!m_unloading) {
        const bool may = m_model.Close();
        refresh();
        if (!may) {
            event->ignore();
            return;
        }
    }
    // Cleared so that the close box asks again if the same window object is shown once more.
    m_unloading = false;
    event->accept();
    // Receivers of the signal run before the opener comes back.
    emit unloaded();
    if (showOpener)
        showOpener();
}
