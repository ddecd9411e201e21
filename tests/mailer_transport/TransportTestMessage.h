#pragma once
#include "TransportTypes.h"
#include "frmEmailProcessor.h"
#include <QString>

// A message of three recipients and two alarms, and the settings that point at a local server.
MailTransport::OutgoingMessage threeRecipientMessage(qint32 msgId = 41);
// The same with as many more alarms as make its text about `bytes` long.
MailTransport::OutgoingMessage largeMessage(qint32 msgId, int bytes);
MailTransport::TransportSettings localSettings(quint16 port);

struct SendResult {
    bool accepted = false; // SendMessage took it
    bool reported = false; // messageDone came in time
    qint32 msgId = -1;
    qint32 code = -1;
};
// Sends one message and waits for its result, letting events run.
SendResult sendAndWait(frmEmailProcessor &processor, const MailTransport::TransportSettings &settings,
                       const MailTransport::OutgoingMessage &message, int timeoutMs = 30000);
