/*
 * Holds the state behind the send options window: field values, which fields are enabled, and
 * flags for unsaved changes. Edits go through setters that ignore equal values and otherwise mark
 * the change and update dependent fields. Open() fills the fields from the stored settings with
 * Loading set, which holds those dependent updates back. Save() validates, then writes under the
 * sender's configuration lock; Close() offers that same save when something is unsaved. A refused
 * check shows a message and leaves the control concerned in `focus`.
 */
#include "SendOptionsModel.h"
#include "EmailConfigLock.h"
#include "EmailEngine.h"
#include "EmailSettings.h"
#include "MailDocuments.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QRegularExpression>

namespace {
constexpr int kStop = 16; // the 2599 box of the send options: OK with the stop icon
const QString kOmbrix = QStringLiteral("Ombrix");
QString T(int n) { return StringTable::text(n); }
int say(int text, int style, const QString &title) { return modModelessMsgBox::ModelessMsgBox(T(text), style, title); }

// The value of the leading digits ("" and "x" are 0), capped far above any limit checked here.
qint64 leadingValue(const QString &text)
{
    qint64 n = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        // "12ab3" gives 1, then 12, and stops at the letter. Capping at each step keeps n * 10 far
        // inside 64 bits however many digits are typed.
        n = qMin<qint64>(n * 10 + c.digitValue(), 1000000000);
    }
    return n;
}
}

QString *SendOptionsModel::box(Control c)
{
    switch (c) {
    case Control::ServerName: return &v.serverName;
    case Control::PortNumber: return &v.portNumber;
    case Control::SenderEmailAddress: return &v.senderEmailAddress;
    case Control::SenderPassword: return &v.senderPassword;
    case Control::EmailAddress: return &v.emailAddress;
    case Control::Name: return &v.name;
    case Control::MaximumRetries: return &v.maximumRetries;
    case Control::RetryInterval: return &v.retryInterval;
    // Controls without a text, such as the Test Server button, have no box; text() then gives an
    // empty string and setText() does nothing.
    default: return nullptr;
    }
}

QString SendOptionsModel::text(Control c) const
{
    // The cast only lets the const method share the lookup; nothing is written through the
    // pointer.
    const QString *b = const_cast<SendOptionsModel *>(this)->box(c);
    return b ? *b : QString();
}

void SendOptionsModel::setText(Control c, const QString &text)
{
    QString *b = box(c);
    // Leaving on equal text keeps a repeated value from counting as a change and from setting off
    // the dependent updates again.
    if (!b || *b == text)
        return;
    *b = text;
    changed(c);
}

void SendOptionsModel::changed(Control c)
{
    switch (c) {
    case Control::ServerName:
    case Control::PortNumber:
        Changed = ServerChanged = ServerChecked = !Loading;
        if (!Loading)
            v.testServerEnabled = true;
        break;
    case Control::SenderEmailAddress:
        Changed = !Loading;
        // The reply address follows the sender address as it is edited. This does not happen
        // during a load, where LoadOptions() sets both itself.
        if (!Loading)
            setText(Control::EmailAddress, v.senderEmailAddress);
        break;
    default:
        Changed = !Loading;
        break;
    }
}

void SendOptionsModel::setServerRequiresSSL(bool on)
{
    if (v.serverRequiresSSL == on)
        return;
    v.serverRequiresSSL = on;
    Changed = ServerChanged = !Loading;
    // While loading, the defaults that go with this switch are held back, since they would replace
    // the reply address already read from the settings.
    if (!Loading)
        ApplyAuthenticationSetting();
}

void SendOptionsModel::setEnableRetries(bool on)
{
    if (v.enableRetries == on)
        return;
    v.enableRetries = on;
    v.maximumRetriesEnabled = v.retryIntervalEnabled = on;
    if (on) {
        // Switching retries on starts from 3 and 60, replacing what the boxes held. LoadOptions()
        // therefore sets its stored values after calling this.
        setText(Control::MaximumRetries, QStringLiteral("3"));
        setText(Control::RetryInterval, QStringLiteral("60"));
    }
    Changed = true;
}

void SendOptionsModel::setEmailFailureNotification(bool on) { clicked(v.emailFailureNotification, on); }
void SendOptionsModel::setEnforceLimits(bool on) { clicked(v.enforceLimits, on); }
void SendOptionsModel::setVerboseAlarmDescriptions(bool on) { clicked(v.verboseAlarmDescriptions, on); }

void SendOptionsModel::clicked(bool &value, bool on)
{
    // These three count as a change also while loading (opening clears it afterwards).
    if (value != on) {
        value = on;
        Changed = true;
    }
}

void SendOptionsModel::Open()
{
    Loading = false;
    v.portEnabled = true;
    LoadOptions();
    // The flags are cleared after the load because setEnableRetries() and clicked() set Changed
    // even while Loading is on.
    Changed = ServerChecked = ServerChanged = false;
}

void SendOptionsModel::LoadOptions()
{
    Loading = true;
    const EmailSettings s = EmailSettings::Load();
    setText(Control::EmailAddress, s.ReplyToEmailAddress);
    setText(Control::Name, s.ReplyToFullName);
    if (!EmailSettings::IsOn(s.MessageRetriesEnabled)) {
        setEnableRetries(false);
        // The setter returns early when retries are already off, so both boxes are disabled here
        // directly.
        v.maximumRetriesEnabled = v.retryIntervalEnabled = false;
    } else {
        setEnableRetries(true);
        setText(Control::MaximumRetries, s.MaxRetries);
        setText(Control::RetryInterval, s.RetryInterval);
    }
    setEmailFailureNotification(EmailSettings::IsOn(s.FailureNotification));
    setServerRequiresSSL(EmailSettings::IsOn(s.ServerUsesSSL));
    setText(Control::ServerName, s.ServerName);
    setText(Control::PortNumber, s.PortNumber);
    // With SSL on, the sender address also serves as the reply address and wins over a different
    // stored one. With SSL off, the stored sender address and password are not shown, and the next
    // save writes them back empty.
    if (v.serverRequiresSSL) {
        setText(Control::SenderEmailAddress, s.SenderEmailAddress);
        if (v.emailAddress != v.senderEmailAddress)
            setText(Control::EmailAddress, v.senderEmailAddress);
        setText(Control::SenderPassword, s.SenderPassword);
    } else {
        setText(Control::SenderEmailAddress, QString());
        setText(Control::SenderPassword, QString());
    }
    setEnforceLimits(EmailSettings::IsOn(s.EnforceLimits));
    setVerboseAlarmDescriptions(EmailSettings::IsOn(s.AlarmVerboseDescriptionEnabled));
    Loading = false;
}

void SendOptionsModel::ApplyAuthenticationSetting()
{
    const bool on = v.serverRequiresSSL;
    v.portEnabled = !on;
    // The port goes to 587 with SSL on and 25 with it off, whatever was typed before.
    setText(Control::PortNumber, on ? QStringLiteral("587") : QStringLiteral("25"));
    setText(Control::SenderEmailAddress, QString());
    setText(Control::SenderPassword, QString());
    v.senderEmailAddressEnabled = v.senderPasswordEnabled = on;
    // This has to come after the sender address is cleared above, because that change is copied to
    // the reply address and would wipe the placeholder.
    setText(Control::EmailAddress, on ? QString() : EmailSettings::kPlaceholderReplyAddress);
    v.emailAddressEnabled = !on;
}

bool SendOptionsModel::refuse(int text, Control where, const QString &title)
{
    // The result is false in every case, so a check can show its message, record the control and
    // fail in one return statement.
    say(text, 0, title);
    focus = where;
    return false;
}

bool SendOptionsModel::addressOk(const QString &address) const
{
    static const QRegularExpression pattern(QStringLiteral("^.+@.+\\..+$"), QRegularExpression::DotMatchesEverythingOption);
    return address.contains(QLatin1Char('@')) && pattern.match(address).hasMatch();
}

bool SendOptionsModel::ValidateOptions()
{
    focus = Control::None;
    if (ServerChanged) {
        if (v.serverName.isEmpty() && v.portNumber.isEmpty()) {
            say(2607, 0, kOmbrix);
            ServerChecked = true;
        } else if (!ServerChecked) {
            v.testServerEnabled = true; // so that the focus can go there
            return refuse(2608, Control::TestServer, kOmbrix);
        }
    }
    // A port the sender could never use is refused as Test Server refuses it; with no server
    // (e-mail off) an empty port may stay.
    int port = 0;
    const bool portEmpty = v.portNumber.trimmed().isEmpty();
    // An empty port is refused only when a server name is given. A port that is not empty must
    // parse to 1 or more, even without a server.
    if (portEmpty ? !v.serverName.isEmpty() : !MailDocuments::TestServerPortNumber(v.portNumber, port) || port < 1)
        return refuse(6017, Control::PortNumber, T(1006));
    if (!v.senderEmailAddress.isEmpty() && !addressOk(v.senderEmailAddress))
        return refuse(2514, Control::SenderEmailAddress, T(1006));
    if (!v.emailAddress.isEmpty() && !addressOk(v.emailAddress))
        return refuse(2514, Control::EmailAddress, T(1006));
    // With retries off, SaveOptions() writes 0 for both retry values, so what their boxes hold
    // does not matter.
    if (!v.enableRetries)
        return true;
    if (v.maximumRetries.isEmpty())
        return refuse(2512, Control::MaximumRetries, T(1006));
    const qint64 interval = leadingValue(v.retryInterval);
    // The interval is limited to 1 to 180: "0", "x" and "181" are refused, while "180" is
    // accepted.
    if (v.retryInterval.isEmpty() || interval < 1 || interval > 180)
        return refuse(2513, Control::RetryInterval, T(1006));
    return true;
}

bool SendOptionsModel::SaveOptions()
{
    EmailSettings s;
    s.ServerUsesSSL = EmailSettings::OnOff(v.serverRequiresSSL);
    s.SenderEmailAddress = v.senderEmailAddress;
    s.SenderPassword = v.senderPassword;
    // Empty reply fields are replaced only in the stored settings; the boxes themselves stay
    // empty.
    s.ReplyToEmailAddress = v.emailAddress.isEmpty() ? EmailSettings::kPlaceholderReplyAddress : v.emailAddress;
    s.ReplyToFullName = v.name.isEmpty() ? QStringLiteral("Anonymous") : v.name;
    s.MessageRetriesEnabled = EmailSettings::OnOff(v.enableRetries);
    s.MaxRetries = v.enableRetries ? v.maximumRetries : QStringLiteral("0");
    s.RetryInterval = v.enableRetries ? v.retryInterval : QStringLiteral("0");
    s.ServerName = v.serverName;
    s.PortNumber = v.portNumber;
    s.EnforceLimits = EmailSettings::OnOff(v.enforceLimits);
    s.FailureNotification = EmailSettings::OnOff(v.emailFailureNotification);
    s.AlarmVerboseDescriptionEnabled = EmailSettings::OnOff(v.verboseAlarmDescriptions);
    return EmailConfigLock::Run([&s] { return s.Save(); }, kStop) == EmailConfigLock::Outcome::Done;
}

void SendOptionsModel::Save()
{
    if (!Changed)
        return;
    if (!ValidateOptions()) {
        // Save() lowers SaveSucceeded but never raises it, so a caller that wants the result must
        // set it to true first, as Close() does.
        SaveSucceeded = false;
        return;
    }
    // Nothing written (lock prompt cancelled, no sender, a failure): the changes are still unsaved.
    if (SaveOptions())
        Changed = false;
    else
        SaveSucceeded = false;
}

void SendOptionsModel::TestServer()
{
    focus = Control::None;
    // Trimming goes through setText(), so removing a stray space counts as an edit like typing
    // does.
    setText(Control::ServerName, v.serverName.trimmed());
    setText(Control::PortNumber, v.portNumber.trimmed());
    // No server and no port means e-mail is off, which leaves nothing to test and counts as
    // checked.
    if (v.serverName.isEmpty() && v.portNumber.isEmpty()) {
        say(2607, 0, kOmbrix);
        ServerChecked = true;
        return;
    }
    if (v.serverName.isEmpty()) {
        refuse(2511, Control::ServerName, T(1006));
        return;
    }
    int port = 0;
    if (!MailDocuments::TestServerPortNumber(v.portNumber, port) || port < 1) {
        refuse(6017, Control::PortNumber, T(1006));
        return;
    }
    ISenderApi *engine = EmailEngine::object();
    if (!engine)
        return;
    const QString xml = MailDocuments::WriteTestServer(v.serverName, v.portNumber);
    // The busy callback is optional. It is switched off right after the call, before a result box
    // appears.
    if (setBusy)
        setBusy(true);
    const ISenderApi::Answer answer = engine->TestServer(xml);
    if (setBusy)
        setBusy(false);
    // A failed call says nothing about the mail server, so it gets its own message and leaves
    // ServerChecked as it was.
    if (answer.failed) {
        say(2600, 0, T(1006));
        return;
    }
    if (answer.value == EmailEngine::EmailRetStatOK()) {
        say(2595, 64, kOmbrix);
        ServerChecked = true;
    } else {
        say(2596, 16, kOmbrix);
    }
}

bool SendOptionsModel::Close()
{
    // Answering other than Yes closes without saving. After Yes, a refused check or a failed write
    // returns false, and Changed stays set so the edits can still be saved.
    if (Changed && say(4818, 36, T(4819)) == modModelessMsgBox::vbYes) {
        SaveSucceeded = true;
        Save();
        if (!SaveSucceeded)
            return false;
    }
    return true;
}
