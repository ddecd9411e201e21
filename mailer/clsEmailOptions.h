#pragma once
#include "EmailSettings.h"
#include <QString>

// The sender's copy of the "Email" settings. Every property holds the text as read; users convert
// at the point of use. SenderPassword is the clear password, in memory only.
class clsEmailOptions {
public:
    // Reads the thirteen settings with their defaults; nothing is written back.
    void LoadData();

#define OMBRIX_OPTION(Name) \
    QString Name() const { return m_values.Name; } \
    void set##Name(const QString &v) { m_values.Name = v; }
    OMBRIX_OPTION(AlarmVerboseDescriptionEnabled)
    OMBRIX_OPTION(ServerName)
    OMBRIX_OPTION(RetryInterval)
    OMBRIX_OPTION(ReplyToFullName)
    OMBRIX_OPTION(ReplyToEmailAddress)
    OMBRIX_OPTION(PortNumber)
    OMBRIX_OPTION(MessageRetriesEnabled)
    OMBRIX_OPTION(MaxRetries)
    OMBRIX_OPTION(FailureNotification)
    OMBRIX_OPTION(EnforceLimits)
    OMBRIX_OPTION(ServerUsesSSL)
    OMBRIX_OPTION(SenderEmailAddress)
    OMBRIX_OPTION(SenderPassword)
#undef OMBRIX_OPTION

    // All values at once (a snapshot for a message in flight).
    const EmailSettings &values() const { return m_values; }

private:
    // Empty until the first LoadData.
    EmailSettings m_values = emptyValues();
    static EmailSettings emptyValues();
};

// The process's one options object.
clsEmailOptions &gEmailOptions();
