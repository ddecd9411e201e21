#include "frmEmailProcessor.h"
#include "Mailvex.h"
#include "MailvexSender.h"
#include "MessageText.h"
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <memory>

// The dialogue's trace is shown when asked for (QT_LOGGING_RULES="ombrix.mailer.transport.debug=true").
Q_LOGGING_CATEGORY(lcTransport, "ombrix.mailer.transport", QtInfoMsg)

using namespace MailTransport;

namespace {
struct DataEndGate {
    QMutex mutex;
    QWaitCondition done;
    bool answered = false;
    bool marked = false;
    bool abandoned = false;
};

// How often the text's last part is looked at while the system still holds it unsent.
constexpr int kTextPollMs = 5;
// How long a connection opened for the next message waits to be taken.
constexpr int kSpareLifeMs = 5000;

}

frmEmailProcessor::frmEmailProcessor(QObject *parent) : QObject(parent)
{
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &frmEmailProcessor::onTimeout);
    m_textPoll.setInterval(kTextPollMs);
    connect(&m_textPoll, &QTimer::timeout, this, &frmEmailProcessor::onBytesWritten);
}

frmEmailProcessor::~frmEmailProcessor()
{
    dropSocket(false);
    if (m_worker) {
        m_worker->disconnect(this);
        Mailvex::abortSend(); // the wait at the end of the data may be long
        m_worker->wait();
        delete m_worker;
    }
}

bool frmEmailProcessor::parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

bool frmEmailProcessor::SendMessage(const TransportSettings &settings, const OutgoingMessage &message)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_settings = settings;
    m_message = message;
    quint16 port = 0;
    if (!parsePort(settings.PortNumber, &port)) {
        qCWarning(lcTransport) << "message" << message.MsgID << "not sent: port" << settings.PortNumber << "is no number";
        QMetaObject::invokeMethod(this, [this] { finish(resultConnection, QString()); }, Qt::QueuedConnection);
        return true;
    }
    if (settings.ServerUsesSSL)
        startLibrarySend(port);
    else
        startDialogue(port);
    return true;
}

void frmEmailProcessor::startDialogue(quint16 port)
{
    QStringList recipients;
    for (const RecipientInfo &r : m_message.recipients)
        recipients << r.EmailAddress;
    m_dialogue.start(m_settings.ReplyToEmailAddress, recipients, DataBlock(SendMessageText(m_settings, m_message)));
    m_reader.clear();
    QTcpSocket *spare = takeSpare(m_settings.ServerName, port);
    m_socket = spare ? spare : new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &frmEmailProcessor::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &frmEmailProcessor::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &frmEmailProcessor::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &frmEmailProcessor::onClosed);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &frmEmailProcessor::onBytesWritten);
    qCDebug(lcTransport) << "message" << m_message.MsgID << "to" << m_settings.ServerName << port;
    m_replyTimer.start(m_settings.replyTimeoutMs);
    if (!spare) {
        m_socket->connectToHost(m_settings.ServerName, port);
    } else if (spare->state() == QAbstractSocket::ConnectedState) {
        // Connected already, its greeting perhaps read: the dialogue goes on from the loop.
        QMetaObject::invokeMethod(this, [this, spare = QPointer<QTcpSocket>(spare)] {
            if (!spare || m_socket != spare)
                return;
            onConnected();
            if (spare->bytesAvailable() > 0)
                onReadyRead();
        }, Qt::QueuedConnection);
    }
}

void frmEmailProcessor::prepareConnection(const TransportSettings &settings)
{
    quint16 port = 0;
    if (m_spare || settings.ServerUsesSSL || !parsePort(settings.PortNumber, &port))
        return;
    m_spare = new QTcpSocket(this);
    m_spareServer = settings.ServerName;
    m_sparePort = port;
    m_spare->connectToHost(settings.ServerName, port);
    QTimer::singleShot(kSpareLifeMs, m_spare, [this, spare = m_spare] {
        if (spare && m_spare == spare)
            dropSpare();
    });
}

QTcpSocket *frmEmailProcessor::takeSpare(const QString &server, quint16 port)
{
    QTcpSocket *spare = m_spare;
    m_spare = nullptr;
    if (!spare)
        return nullptr;
    const auto state = spare->state();
    if (server == m_spareServer && port == m_sparePort
        && (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState
            || state == QAbstractSocket::ConnectedState))
        return spare;
    spare->abort();
    spare->deleteLater();
    return nullptr;
}

void frmEmailProcessor::dropSpare()
{
    if (QTcpSocket *spare = m_spare) {
        m_spare = nullptr;
        spare->disconnectFromHost();
        spare->deleteLater();
    }
}

void frmEmailProcessor::onConnected()
{
    m_replyTimer.start(m_settings.replyTimeoutMs);
    m_connected = true;
    if (m_socket) {
        // Each piece goes out as written: the final "." waits on the text being on the line, and
        // neither may wait on the server's delayed acknowledgement.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_intake.watch(m_socket->socketDescriptor());
    }
}

void frmEmailProcessor::onReadyRead()
{
    QTcpSocket *socket = m_socket;
    if (!socket)
        return;
    const QList<SmtpReply> replies = m_reader.feed(socket->readAll());
    for (const SmtpReply &reply : replies) {
        if (!m_busy || m_socket != socket)
            return;
        qCDebug(lcTransport) << "<<" << reply.code << reply.text;
        apply(m_dialogue.onReply(reply));
    }
}

void frmEmailProcessor::onClosed()
{
    QTcpSocket *socket = m_socket;
    if (!m_busy || !socket)
        return;
    if (socket->bytesAvailable() > 0)
        onReadyRead(); // the last reply may come with the close
    if (m_busy && m_socket == socket) {
        checkDotWritten();
        apply(m_dialogue.onClosed());
    }
}

void frmEmailProcessor::onTimeout()
{
    if (!m_busy || !m_socket)
        return;
    qCDebug(lcTransport) << "no reply in time, state"
                         << GetSmtpStateName(m_dialogue.state());
    checkDotWritten();
    apply(m_dialogue.onTimeout());
}

void frmEmailProcessor::onBytesWritten()
{
    if (!m_busy || !m_socket || m_socket->bytesToWrite() > 0) {
        if (m_busy && m_dialogue.dataPhase() == SmtpDialogue::DataPhase::Text)
            m_replyTimer.start(m_settings.replyTimeoutMs); // the text is moving
        return;
    }
    if (m_dialogue.dataPhase() != SmtpDialogue::DataPhase::Text)
        return;
    // The system may hold much of the text still unsent (a server that reads no more): the final
    // "." and its mark wait until the text is on the line.
    if (const int unsent = m_intake.notYetSent(); unsent > 0) {
        if (unsent != m_unsent)
            m_replyTimer.start(m_settings.replyTimeoutMs); // still moving
        m_unsent = unsent;
        if (!m_textPoll.isActive())
            m_textPoll.start();
        return;
    }
    m_textPoll.stop();
    m_unsent = -1;
    apply(m_dialogue.onTextWritten());
}

void frmEmailProcessor::checkDotWritten()
{
    if (!m_busy || !m_socket || m_dialogue.dataPhase() != SmtpDialogue::DataPhase::DotQueued)
        return;
    if (m_socket->bytesToWrite() > 0 || !m_intake.tookEverything())
        return;
    m_dialogue.onDotWritten();
    qCDebug(lcTransport) << "message" << m_message.MsgID << "the server's side took the end of the data";
}

void frmEmailProcessor::apply(const SmtpDialogue::Step &step)
{
    if (!step.send.isEmpty() && m_socket) {
        if (step.send.size() < 512)
            qCDebug(lcTransport) << ">>" << step.send.trimmed();
        else
            qCDebug(lcTransport) << ">> message text," << step.send.size() << "bytes";
        if (step.dataEnd) {
            // Marked before it goes: a sender that dies from here on does not send it again.
            emit dataEndWriting(m_message.MsgID);
            if (!m_busy || !m_socket)
                return;
            if (m_markDataEnd && !m_markDataEnd(m_message.MsgID))
                return apply(m_dialogue.onMarkRefused());
        }
        // The time limit first: the flush below may already run the next step (the final ".").
        m_replyTimer.start(step.dataEnd ? m_settings.dataEndTimeoutMs : m_settings.replyTimeoutMs);
        m_socket->write(step.send);
        // On the line now rather than at the loop's next turn: the server's answer waits on it. A
        // last QUIT is left to dropSocket, which sends it and reads its answer.
        if (!step.finished && m_socket)
            m_socket->flush();
    }
    if (step.finished)
        finish(step.result, step.errorText, step.reset);
}

void frmEmailProcessor::dropSocket(bool flush)
{
    m_replyTimer.stop();
    m_textPoll.stop();
    m_unsent = -1;
    m_intake.release();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (flush && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        // QUIT still goes out, now, and its answer is read; the socket goes once the line is
        // closed, or after a grace time. The next message need not wait for it.
        socket->flush();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); socket->deleteLater(); });
        return;
    }
    socket->abort();
    socket->deleteLater();
}

void frmEmailProcessor::finish(qint32 result, const QString &errorText, bool reset)
{
    // A QUIT after a known result still goes out; a message cut short is reset, never completed.
    dropSocket(!reset);
    if (result == resultServerError)
        m_lastError = errorText;
    // Before a connection was made the code says it all ("Unable to connect ...").
    m_detail = result == resultServerError || !m_connected ? QString() : errorText;
    m_connected = false;
    const QString text = result == resultServerError ? errorText : QString();
    m_busy = false;
    const qint32 msgId = m_message.MsgID;
    m_lastMsgId = msgId;
    // The refused recipients of a message that went out, or may have.
    m_refused = result != resultSent && result != resultOutcomeUnknown ? QStringList()
              : m_settings.ServerUsesSSL                               ? m_libraryRefused
                                                                       : m_dialogue.refusedRecipients();
    m_libraryRefused.clear();
    m_settings = TransportSettings(); // the password is not kept past the message
    qCDebug(lcTransport) << "message" << msgId << "result" << result << text;
    emit messageDone(msgId, result);
}

void frmEmailProcessor::stopSending()
{
    if (!m_busy)
        return;
    if (m_worker && m_worker->isFinished())
        return; // its result is on its way
    if (m_worker) {
        // The library ends at its next progress call; only an outcome past the data counts.
        m_worker->disconnect(this);
        Mailvex::abortSend();
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
        Mailvex::abortSend(0);
        const std::shared_ptr<LibraryOutcome> outcome = std::move(m_outcome);
        if (outcome
            && (outcome->result == resultSent || outcome->result == resultOutcomeUnknown
                || outcome->result == resultNotMarked)) {
            m_libraryRefused = outcome->refused;
            return finish(outcome->result, outcome->lastError);
        }
        return finish(resultStopped, stoppedBeforeTheEndText());
    }
    checkDotWritten();
    apply(m_dialogue.onStop());
}

void frmEmailProcessor::startLibrarySend(quint16 port)
{
    auto outcome = std::make_shared<LibraryOutcome>();
    m_outcome = outcome;
    m_connected = true;
    const TransportSettings settings = m_settings;
    const OutgoingMessage message = m_message;
    Mailvex::abortSend(0);
    // The mark of the final "." is stored on this thread while the library waits for it; a stop
    // meanwhile abandons the send there and drops the mark unstored.
    auto gate = std::make_shared<DataEndGate>();
    QPointer<frmEmailProcessor> self(this);
    auto beforeDataEnd = [gate, self, msgId = message.MsgID] {
        QMetaObject::invokeMethod(self, [gate, self, msgId] {
            QMutexLocker l(&gate->mutex);
            if (gate->abandoned || !self)
                return;
            emit self->dataEndWriting(msgId);
            gate->marked = !self->m_markDataEnd || self->m_markDataEnd(msgId);
            gate->answered = true;
            gate->done.wakeAll();
        }, Qt::QueuedConnection);
        QMutexLocker l(&gate->mutex);
        while (!gate->answered) {
            if (Mailvex::isAbortRequested()) {
                gate->abandoned = true;
                return false;
            }
            gate->done.wait(&gate->mutex, 50);
        }
        return gate->marked;
    };
    m_worker = QThread::create([outcome, settings, port, message, beforeDataEnd] {
        *outcome = SendThroughMailvex(settings, port, message, beforeDataEnd);
    });
    connect(m_worker, &QThread::finished, this, [this, outcome] {
        if (!m_worker || m_outcome != outcome)
            return; // stopped meanwhile: stopSending has taken the outcome
        m_worker->deleteLater();
        m_worker = nullptr;
        m_outcome.reset();
        m_libraryRefused = outcome->refused;
        finish(outcome->result, outcome->lastError);
    });
    qCDebug(lcTransport) << "message" << m_message.MsgID << "through the library to" << m_settings.ServerName << port;
    m_worker->start();
}

bool frmEmailProcessor::TestServer(const QString &address, qint32 port, int timeoutMs)
{
    if (port < 1 || port > 65535)
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool connected = false;
    connect(&socket, &QTcpSocket::connected, &loop, [&] { connected = true; loop.quit(); });
    connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { loop.quit(); });
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket.connectToHost(address, quint16(port));
    limit.start(timeoutMs);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    socket.abort();
    return connected;
}
