/*
 * Takes lines from loopback TCP or a pseudo-terminal and hands each to attach(), which gives it a
 * session of its own. The sessions share the options, the command record and the ask counts kept
 * here, so these outlast a single connection.
 */
#include "NrvSimulator.h"
#include "NrvSession.h"
#include "PtyPort.h"
#include "SimChannel.h"
#include <QTcpSocket>
#include <QTextStream>

NrvSimulator::NrvSimulator(const NrvOptions &options, std::function<void(const QByteArray &)> announce, QObject *parent)
    : QObject(parent), m_options(options), m_announce(std::move(announce))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            attach(new TcpChannel(socket, this));
    });
}

bool NrvSimulator::listenTcp(quint16 port, QString *error)
{
    if (!m_server.listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = m_server.errorString();
        return false;
    }
    m_announce("tcp 127.0.0.1:" + QByteArray::number(m_server.serverPort()));
    return true;
}

bool NrvSimulator::openPty(QString *error)
{
    auto *port = new PtyPort;
    if (!port->open(error)) {
        delete port;
        return false;
    }
    auto *channel = new PtyChannel(port, this);
    attach(channel);
    // Each replacement goes through openPty() again and gets this handler too, so a client can
    // hang up repeatedly.
    connect(channel, &SimChannel::closed, this, [this] {
        QString err;
        if (!openPty(&err))
            QTextStream(stderr) << "nrvsim: " << err << Qt::endl;
    });
    m_announce("pty " + port->slaveName().toLocal8Bit());
    return true;
}

void NrvSimulator::attach(SimChannel *channel)
{
    // The session is a child of its channel, so the deleteLater() below frees both.
    new NrvSession(channel, m_options, &m_record, &m_askCounts, channel);
    connect(channel, &SimChannel::closed, channel, &QObject::deleteLater);
}
