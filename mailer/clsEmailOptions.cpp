/*
 * Keeps the process's one copy of the e-mail settings, which LoadData replaces as a whole.
 */
#include "clsEmailOptions.h"

void clsEmailOptions::LoadData() { m_values = EmailSettings::Load(); }

EmailSettings clsEmailOptions::emptyValues()
{
    EmailSettings e;
    // Cleared one by one; a field missing from this list would keep the value EmailSettings gives
    // it.
    for (QString *v : {&e.ServerName, &e.PortNumber, &e.ServerUsesSSL, &e.SenderEmailAddress, &e.SenderPassword,
                       &e.ReplyToEmailAddress, &e.ReplyToFullName, &e.MessageRetriesEnabled, &e.MaxRetries,
                       &e.RetryInterval, &e.EnforceLimits, &e.FailureNotification, &e.AlarmVerboseDescriptionEnabled,
                       &e.NewAlarmsTimerDelaySecs})
        v->clear();
    return e;
}

clsEmailOptions &gEmailOptions()
{
    static clsEmailOptions options;
    return options;
}
