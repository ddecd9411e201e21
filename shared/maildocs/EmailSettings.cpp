/*
 * Moves the e-mail settings between the settings store and an EmailSettings value. get and put fix
 * the application and section, so Load and Save meet at the same keys. The password alone takes a
 * detour, through Unprotect on the way in and Protect on the way out.
 */
#include "EmailSettings.h"
#include "SettingsStore.h"
#include "UserDataProtection.h"

namespace {
QString get(const QString &key, const QString &fallback)
{
    return SettingsStore::GetSetting(SettingsStore::kApp, EmailSettings::kSection, key, fallback);
}
bool put(const QString &key, const QString &value)
{
    return SettingsStore::SaveSetting(SettingsStore::kApp, EmailSettings::kSection, key, value);
}
}

EmailSettings EmailSettings::Load()
{
    EmailSettings s;
    // A default-built object supplies the fallbacks, so a default changed in the header takes
    // effect here too.
    const EmailSettings d;
    s.EnforceLimits = get(QStringLiteral("EnforceLimits"), d.EnforceLimits);
    s.FailureNotification = get(QStringLiteral("FailureNotification"), d.FailureNotification);
    s.MaxRetries = get(QStringLiteral("MaxRetries"), d.MaxRetries);
    s.MessageRetriesEnabled = get(QStringLiteral("MessageRetriesEnabled"), d.MessageRetriesEnabled);
    s.PortNumber = get(QStringLiteral("PortNumber"), d.PortNumber);
    s.ReplyToEmailAddress = get(QStringLiteral("ReplyToEmailAddress"), d.ReplyToEmailAddress);
    s.ReplyToFullName = get(QStringLiteral("ReplyToFullName"), d.ReplyToFullName);
    s.RetryInterval = get(QStringLiteral("RetryInterval"), d.RetryInterval);
    s.ServerName = get(QStringLiteral("ServerName"), d.ServerName);
    s.AlarmVerboseDescriptionEnabled = get(QStringLiteral("AlarmVerboseDescriptionEnabled"), d.AlarmVerboseDescriptionEnabled);
    s.ServerUsesSSL = get(QStringLiteral("ServerUsesSSL"), d.ServerUsesSSL);
    s.SenderEmailAddress = get(QStringLiteral("SenderEmailAddress"), d.SenderEmailAddress);
    const QString stored = get(QStringLiteral("SenderPassword"), QString());
    bool wasProtected = false;
    s.SenderPassword = UserDataProtection::Unprotect(stored, &wasProtected);
    // An empty stored text leaves nothing in clear and so counts as protected. Only a non-empty
    // text that Unprotect did not find protected gives false.
    s.passwordProtectedAtRest = stored.isEmpty() || wasProtected;
    s.NewAlarmsTimerDelaySecs = get(QStringLiteral("NewAlarmsTimerDelaySecs"), d.NewAlarmsTimerDelaySecs);
    return s;
}

bool EmailSettings::Save() const
{
    bool ok = true;
    // The entries point at the members. A new setting needs its line in Load and an entry here
    // under the same key, or it is read but not written.
    const std::pair<const char *, const QString *> values[] = {
        {"ServerName", &ServerName},
        {"PortNumber", &PortNumber},
        {"ServerUsesSSL", &ServerUsesSSL},
        {"SenderEmailAddress", &SenderEmailAddress},
        {"ReplyToEmailAddress", &ReplyToEmailAddress},
        {"ReplyToFullName", &ReplyToFullName},
        {"MessageRetriesEnabled", &MessageRetriesEnabled},
        {"MaxRetries", &MaxRetries},
        {"RetryInterval", &RetryInterval},
        {"EnforceLimits", &EnforceLimits},
        {"FailureNotification", &FailureNotification},
        {"AlarmVerboseDescriptionEnabled", &AlarmVerboseDescriptionEnabled}};
    // put stands before ok so that it runs every time: written the other way round, the first
    // failed write would skip all later ones.
    for (const auto &[key, value] : values)
        ok = put(QLatin1String(key), *value) && ok;
    // An empty result counts as a failure only when there was a password to protect; an empty
    // password is stored as usual.
    const QString protectedText = UserDataProtection::Protect(SenderPassword);
    if (!SenderPassword.isEmpty() && protectedText.isEmpty()) {
        // No key: drop the stored password rather than keep it in clear.
        put(QStringLiteral("SenderPassword"), QString());
        // The other values are already written and stay so; the result is false even if clearing
        // the password worked.
        return false;
    }
    return put(QStringLiteral("SenderPassword"), protectedText) && ok;
}
