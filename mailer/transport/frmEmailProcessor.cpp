#include "frmEmailProcessor.h"
#include "Mailvex.h"
#include "MailvexSender.h"
#include "MessageText.h"
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QThread>
#include <memory>

// The SMTP dialogue is logged at debug level: off unless QT_LOGGING_RULES enables it.
Q_LOGGING_CATEGORY(lcTransport, "ombrix.mailer.transport", QtInfoMsg)

using namespace MailTransport;

frmEmailProcessor::frmEmailProcessor(QObject *parent) : QObject(parent)
{
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &frmEmailProcessor::onTimeout);
}

frmEmailProcessor::~frmEmailProcessor()
{
    dropSocket();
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
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &frmEmailProcessor::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &frmEmailProcessor::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &frmEmailProcessor::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &frmEmailProcessor::onClosed);
    qCDebug(lcTransport) << "message" << m_message.MsgID << "to" << m_settings.ServerName << port;
    m_replyTimer.start(m_settings.replyTimeoutMs);
    m_socket->connectToHost(m_settings.ServerName, port);
}

void frmEmailProcessor::onConnected() { m_replyTimer.start(m_settings.replyTimeoutMs); }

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
    if (m_busy && m_socket == socket)
        apply(m_dialogue.onClosed());
}

void frmEmailProcessor::onTimeout()
{
    if (!m_busy || !m_socket)
        return;
    qCDebug(lcTransport) << "no reply in time, state"
                         << GetSmtpStateName(m_dialogue.state());
    apply(m_dialogue.onTimeout());
}

void frmEmailProcessor::apply(const SmtpDialogue::Step &step)
{
    if (!step.send.isEmpty() && m_socket) {
        if (step.send.size() < 512)
            qCDebug(lcTransport) << ">>" << step.send.trimmed();
        else
            qCDebug(lcTransport) << ">> message text," << step.send.size() << "bytes";
        m_socket->write(step.send);
        m_replyTimer.start(m_dialogue.awaitingDataEnd() ? m_settings.dataEndTimeoutMs : m_settings.replyTimeoutMs);
    }
    if (step.finished)
        finish(step.result, step.errorText);
}

void frmEmailProcessor::dropSocket()
{
    m_replyTimer.stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        // QUIT still goes out; the socket goes once the line is closed, or after a grace time.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); socket->deleteLater(); });
        socket->disconnectFromHost();
        return;
    }
    socket->abort();
    socket->deleteLater();
}

void frmEmailProcessor::finish(qint32 result, const QString &errorText)
{
    dropSocket();
    if (result == resultServerError)
        m_lastError = errorText;
    const QString text = result == resultServerError ? errorText : QString();
    m_busy = false;
    const qint32 msgId = m_message.MsgID;
    m_lastMsgId = msgId;
    m_refused = !m_settings.ServerUsesSSL && result == resultSent ? m_dialogue.refusedRecipients() : QStringList();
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
        if (outcome && (outcome->result == resultSent || outcome->result == resultOutcomeUnknown))
            return finish(outcome->result, outcome->lastError);
    } else if (m_dialogue.awaitingDataEnd() || m_dialogue.awaitingClose()) {
        // As a line closed now: result 5 after the data, the known result after QUIT.
        return apply(m_dialogue.onClosed());
    }
    qCDebug(lcTransport) << "message" << m_message.MsgID << "stopped before its data went out";
    dropSocket();
    m_busy = false;
    m_settings = TransportSettings();
}

void frmEmailProcessor::startLibrarySend(quint16 port)
{
    auto outcome = std::make_shared<LibraryOutcome>();
    m_outcome = outcome;
    const TransportSettings settings = m_settings;
    const OutgoingMessage message = m_message;
    Mailvex::abortSend(0);
    m_worker = QThread::create([outcome, settings, port, message] {
        *outcome = SendThroughMailvex(settings, port, message);
    });
    connect(m_worker, &QThread::finished, this, [this, outcome] {
        if (!m_worker || m_outcome != outcome)
            return; // stopped meanwhile: stopSending has taken the outcome
        m_worker->deleteLater();
        m_worker = nullptr;
        m_outcome.reset();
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
