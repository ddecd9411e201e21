#pragma once
#include <QString>

// The per-user settings section "Email" of the application "Ombrix": what the send options window
// writes and the e-mail sender reads. Every value is text; a switch counts as on only when it is
// exactly "True". A missing value reads as its default. SenderPassword is held here in clear (in
// memory only); at rest it is always in the protected form (UserDataProtection).
struct EmailSettings {
    static inline const QString kSection = QStringLiteral("Email");
    // The reply address used when none is set: one that delivers nowhere.
    static inline const QString kPlaceholderReplyAddress = QStringLiteral("no-reply@ombrix.invalid");

    QString ServerName;
    QString PortNumber = QStringLiteral("25");
    QString ServerUsesSSL = QStringLiteral("False");
    QString SenderEmailAddress;
    QString SenderPassword;
    QString ReplyToEmailAddress = kPlaceholderReplyAddress;
    QString ReplyToFullName = QStringLiteral("Anonymous");
    QString MessageRetriesEnabled = QStringLiteral("True");
    QString MaxRetries = QStringLiteral("3");
    QString RetryInterval = QStringLiteral("60");
    QString EnforceLimits = QStringLiteral("True");
    QString FailureNotification = QStringLiteral("True");
    QString AlarmVerboseDescriptionEnabled = QStringLiteral("True");
    QString NewAlarmsTimerDelaySecs = QStringLiteral("7");

    // False when the stored password was in clear (read as it is); the next Save protects it.
    bool passwordProtectedAtRest = true;

    // Reads the section with the defaults above; writes nothing.
    static EmailSettings Load();
    // Writes every value of the send options window (all but NewAlarmsTimerDelaySecs), the password
    // in protected form. False when a value could not be written; the password is then never
    // stored in clear.
    bool Save() const;

    static bool IsOn(const QString &value) { return value == QLatin1String("True"); }
    static QString OnOff(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
    // E-mail is off while no server is set.
    bool IsEmailEnabled() const { return !ServerName.isEmpty(); }
};
