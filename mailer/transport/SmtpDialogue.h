#pragma once
#include "SmtpReplyReader.h"
#include "TransportTypes.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// The own SMTP dialogue of one message (HELO, MAIL FROM, RCPT TO per recipient, DATA, the data
// block, QUIT) as a state machine without a socket: each event gives the next step.
namespace MailTransport {

enum EmailState : qint32 {
    emState_Greeting = 0,
    emState_ConnectServer = 1,
    emState_AddSender = 2,
    emState_AddReceipt = 3,
    emState_OpenData = 4,
    emState_CloseData = 5,
    emState_Done = 6,
};

QString GetSmtpStateName(qint32 state);

class SmtpDialogue {
public:
    struct Step {
        QByteArray send;        // to write now (may be empty)
        bool finished = false;  // the result is known: report it and drop the connection
        qint32 result = 0;
        QString errorText;      // the server's reply, for result 4
    };

    // A new message: the reply address (for HELO and MAIL FROM), the recipients' addresses in
    // order and the data block (ending in CR LF "." CR LF). Waits for the greeting.
    void start(const QString &replyAddress, const QStringList &recipients, const QByteArray &dataBlock);

    Step onReply(const SmtpReply &reply);
    // The server closed, the socket failed, or a reply did not come in time.
    Step onClosed();
    Step onTimeout();

    EmailState state() const { return m_state; }
    // QUIT has been sent and the result is known; only the server's close is awaited.
    bool awaitingClose() const { return m_state == emState_Done && m_active; }
    // The data has gone out and its acceptance is awaited (the long wait of RFC 5321).
    bool awaitingDataEnd() const { return m_state == emState_CloseData && m_active; }
    // The recipients the server refused in this message, each as "address (reply)".
    const QStringList &refusedRecipients() const { return m_refused; }

private:
    Step send(const QString &command, EmailState next);
    Step quitAndWait(qint32 result);
    Step quitAndFinish(qint32 result, const QString &errorText);
    Step finish(qint32 result, const QString &errorText = QString());

    EmailState m_state = emState_Done;
    bool m_active = false; // a message is under way
    QString m_replyAddress;
    QStringList m_recipients;
    QByteArray m_dataBlock;
    int m_recipientIndex = 1;
    int m_accepted = 0;
    QStringList m_refused;
    qint32 m_resultKind = 0; // the result reported at the server's close after QUIT
};

} // namespace MailTransport
