/*
 * Turns every way of reaching the console (an accepted TCP connection, a pseudo-terminal, an
 * outgoing call) into a SimChannel and hands it to attach(), the common path. There the channel
 * gets a ConsoleSession as its child, so the session ends when the closed channel is deleted. The
 * sessions work on the record and ask counts held here, and on the set-up state when that option
 * is on, so these outlast a single line.
 */
#include "ConsoleSimulator.h"
#include "ConsoleSession.h"
#include "PtyPort.h"
#include "SimChannel.h"
#include <QTcpSocket>
#include <QTextStream>

ConsoleSimulator::ConsoleSimulator(const ConsoleOptions &options, std::function<void(const QByteArray &)> announce,
                                   QObject *parent)
    : QObject(parent), m_options(options), m_announce(std::move(announce))
{
    // Takes connections until none is left, as several may be waiting by the time this runs.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) attach(new TcpChannel(socket, this));
    });
}

bool ConsoleSimulator::listenTcp(quint16 port, QString *error)
{
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        if (error) *error = m_server.errorString();
        return false;
    }
    // The port is read back from the server, so that asking for port 0 announces the one really
    // taken.
    m_announce("tcp 127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    return true;
}

bool ConsoleSimulator::openPty(QString *error)
{
    auto *port = new PtyPort;
    if (!port->open(error)) {
        // The port has no parent until a PtyChannel adopts it, so a failed open must delete it
        // here.
        delete port;
        return false;
    }
    auto *channel = new PtyChannel(port, this);
    attach(channel);
    // The replacement goes through openPty() again and so gets this same connection, which keeps
    // the chain going after each hang-up.
    connect(channel, &SimChannel::closed, this, [this] {
        QString err;
        if (!openPty(&err)) QTextStream(stderr) << "consolesim: " << err << Qt::endl;
    });
    m_announce("pty " + port->slaveName().toLocal8Bit());
    return true;
}

void ConsoleSimulator::attach(SimChannel *channel)
{
    new ConsoleSession(channel, m_options, &m_record, &m_askCounts, channel,
                       m_options.setupState ? &m_setupState : nullptr);
    connect(channel, &SimChannel::closed, channel, &QObject::deleteLater);
}

void ConsoleSimulator::callIn(quint16 port)
{
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // From here the channel owns the socket. Without this the error handler below would also
        // run when the remote side closes, delete the socket and report the call as failed.
        socket->disconnect(this);
        // Written before the session exists, so the identifier precedes anything the session
        // sends.
        if (!m_options.callerId.isEmpty()) socket->write(m_options.callerId + '\r');
        auto *channel = new TcpChannel(socket, this);
        attach(channel);
        connect(channel, &SimChannel::closed, this, [this] {
            m_announce("closed");
            emit callEnded(true);
        });
        m_announce("connected");
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        QTextStream(stderr) << "consolesim: call-in: " << socket->errorString() << Qt::endl;
        socket->disconnect(this);
        socket->deleteLater();
        emit callEnded(false);
    });
    // A failed bind is only reported; the call still goes out, from an address the system picks.
    if (!m_options.callFrom.isEmpty() && !socket->bind(QHostAddress(m_options.callFrom)))
        QTextStream(stderr) << "consolesim: call-from: " << socket->errorString() << Qt::endl;
    socket->connectToHost(QHostAddress::LocalHost, port);
}
