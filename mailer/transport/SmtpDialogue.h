#pragma once
#include "SmtpReplyReader.h"
#include "TransportTypes.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

// The own SMTP dialogue of one message (HELO, MAIL FROM, RCPT TO per recipient, DATA, the text,
// the final ".", QUIT) as a state machine without a socket: each event gives the next step. The
// final "." goes out only once the text is written, and only a "." written is awaited as such.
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
    // Where the data of emState_CloseData stands.
    enum class DataPhase { None, Text, DotQueued, DotWritten };

    struct Step {
        QByteArray send;        // to write now (may be empty)
        bool dataEnd = false;   // `send` is the final ".": mark the message before writing it
        bool finished = false;  // the result is known: report it and drop the connection
        bool reset = false;     // the message was cut inside its data: drop the line unflushed
        qint32 result = 0;
        QString errorText;      // the server's reply, for result 4
    };

    // A new message: the reply address (for HELO and MAIL FROM), the recipients' addresses in
    // order and the data block (ending in CR LF "." CR LF). Waits for the greeting.
    void start(const QString &replyAddress, const QStringList &recipients, const QByteArray &dataBlock);

    Step onReply(const SmtpReply &reply);
    // The text has left the program: the final "." follows.
    Step onTextWritten();
    // The final "." has reached the server's side of the line.
    void onDotWritten();
    // The server closed, the socket failed, or a reply did not come in time.
    Step onClosed();
    Step onTimeout();
    // A stop: the message is ended now, as far as it got (see frmEmailProcessor::stopSending).
    Step onStop();
    // The message could not be marked: the queued final "." does not go, the line is reset.
    Step onMarkRefused();

    EmailState state() const { return m_state; }
    DataPhase dataPhase() const { return m_state == emState_CloseData ? m_phase : DataPhase::None; }
    // QUIT has been sent and the result is known; only the server's close is awaited.
    bool awaitingClose() const { return m_state == emState_Done && m_active; }
    // The final "." has gone out and its acceptance is awaited (the long wait of RFC 5321).
    bool awaitingDataEnd() const { return m_state == emState_CloseData && m_active && m_phase >= DataPhase::DotQueued; }
    // The recipients the server refused in this message, each as "address (reply)".
    const QStringList &refusedRecipients() const { return m_refused; }

private:
    Step send(const QString &command, EmailState next);
    Step quitAndWait(qint32 result);
    Step quitAndFinish(qint32 result, const QString &errorText);
    Step finish(qint32 result, const QString &errorText = QString());
    Step onDataEndReply(const SmtpReply &reply);
    Step endEarly(qint32 notDelivered, const QString &afterDot, const QString &inData, const QString &beforeData);

    EmailState m_state = emState_Done;
    DataPhase m_phase = DataPhase::None;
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
