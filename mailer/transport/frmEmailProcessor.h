#pragma once
#include "PeerIntake.h"
#include "SmtpDialogue.h"
#include "SmtpReplyReader.h"
#include "TransportTypes.h"
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QTcpSocket;
class QThread;
namespace MailTransport {
struct LibraryOutcome;
}

// Sends one message at a time and reports its result with messageDone(message id, result code):
// by its own SMTP dialogue over a socket, or, with ServerUsesSSL, through the library path on a
// worker thread (STARTTLS and login). Results always arrive after SendMessage has returned, on the
// thread that owns this object. No window: it never shows itself.
//
// Result codes: 0 sent (the final "." was accepted; recipients the server refused are in
// GetRefusedRecipients); 1 no recipient accepted, or 221 before the data; 2 no connection, a bad
// port, a drop or a silence before the final "." was written; 3 a stop before the final "." was
// written; 4 a server or library refusal, its text in GetLastESMTPErrorMsg(); 5 the final "." was
// written and no answer to it came (in TransportSettings::dataEndTimeoutMs, or the line closed
// first, or the answer was neither acceptance nor refusal): the outcome is unknown, and the
// message may arrive twice when it is sent again.
// Right before the final "." goes out, dataEndWriting(message id) is emitted and the mark function
// runs, on the thread that owns this object, so that the message is marked as possibly delivered
// before the answer is awaited; when the mark function answers false the "." is held back and the
// result is 6 (not delivered, nothing to record).
class frmEmailProcessor : public QObject {
    Q_OBJECT
public:
    explicit frmEmailProcessor(QObject *parent = nullptr);
    ~frmEmailProcessor() override;

    void setDataEndMark(std::function<bool(qint32 msgId)> mark) { m_markDataEnd = std::move(mark); }
    // Starts one message; false (nothing done, no result later) while another is under way.
    bool SendMessage(const MailTransport::TransportSettings &settings, const MailTransport::OutgoingMessage &message);
    // Another message follows: a connection to its server (own dialogue only) is opened now and
    // taken by the next SendMessage to the same server and port; dropped unused after a while.
    void prepareConnection(const MailTransport::TransportSettings &settings);
    // True when a TCP connection to the address and port could be made within the time limit.
    // No command is sent. Runs a local event loop while it waits.
    bool TestServer(const QString &address, qint32 port, int timeoutMs = 10000);
    // The last refusal text (the server's reply or the library's text), kept until the next one.
    QString GetLastESMTPErrorMsg() const { return m_lastError; }
    // The recipients the server refused in the message of that id (results 0 and 5), when it was
    // the last one.
    QStringList GetRefusedRecipients(qint32 msgId) const { return msgId == m_lastMsgId ? m_refused : QStringList(); }
    // Why the message of that id failed (results 2, 3 and 5), when it was the last one; may be empty.
    QString GetFailureDetail(qint32 msgId) const { return msgId == m_lastMsgId ? m_detail : QString(); }

    MailTransport::EmailState emailState() const { return m_dialogue.state(); }
    bool isBusy() const { return m_busy; }
    // Ends the message under way now, with its result reported at once: the known one, 5 when its
    // final "." went out unanswered, 3 (not delivered) when it was cut before that.
    void stopSending();

    // The port of a PortNumber text; false when it is no port number.
    static bool parsePort(const QString &text, quint16 *port);

signals:
    void messageDone(qint32 msgId, qint32 resultCode);
    // The final "." of the message is about to be written (emitted on the transport's thread).
    void dataEndWriting(qint32 msgId);

private:
    void startDialogue(quint16 port);
    void startLibrarySend(quint16 port);
    void onConnected();
    void onReadyRead();
    void onClosed();
    void onTimeout();
    void onBytesWritten();
    // Notes the final "." as written once it has left the program and the server's side took
    // every byte (looked at when the line closes, times out or is stopped).
    void checkDotWritten();
    void apply(const MailTransport::SmtpDialogue::Step &step);
    void finish(qint32 result, const QString &errorText, bool reset = false);
    void dropSocket(bool flush);
    // The prepared connection when it goes to this server and port and is not closed; else none.
    QTcpSocket *takeSpare(const QString &server, quint16 port);
    void dropSpare();

    MailTransport::TransportSettings m_settings;
    MailTransport::OutgoingMessage m_message;
    MailTransport::SmtpDialogue m_dialogue;
    MailTransport::SmtpReplyReader m_reader;
    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpSocket> m_spare; // opened for the next message
    QString m_spareServer;
    quint16 m_sparePort = 0;
    QTimer m_replyTimer;
    PeerIntake m_intake; // whether the server's side took the final "."
    QTimer m_textPoll;   // while the system holds the text's last part unsent
    int m_unsent = -1;
    QThread *m_worker = nullptr;
    std::shared_ptr<MailTransport::LibraryOutcome> m_outcome; // of the library send under way
    bool m_busy = false;
    bool m_connected = false; // the message under way reached the server
    QString m_lastError;
    qint32 m_lastMsgId = 0;
    QStringList m_refused;
    QStringList m_libraryRefused; // of the library send just ended
    QString m_detail;
    std::function<bool(qint32 msgId)> m_markDataEnd;
};
