/*
 * Puts a TCP socket and a pseudo-terminal behind the same signals and calls. Each channel owns its
 * transport and forwards what it receives. They differ in how a line ends: a TCP disconnect
 * reports both peerLeft() and closed(), while a pseudo-terminal outlives its client and is closed
 * only by hangUp().
 */
#include "SimChannel.h"
#include "PtyPort.h"
#include <QTcpSocket>

TcpChannel::TcpChannel(QTcpSocket *socket, QObject *parent) : SimChannel(parent), m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { emit received(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        emit peerLeft();
        emit closed();
    });
}

void TcpChannel::write(const QByteArray &bytes)
{
    // Once a hang-up has begun the socket is no longer in this state, and further bytes are
    // dropped.
    if (m_socket->state() == QAbstractSocket::ConnectedState) m_socket->write(bytes);
}

bool TcpChannel::backlogged() const { return m_socket->bytesToWrite() > 64 * 1024; }

void TcpChannel::hangUp()
{
    // Writes what is pending, then closes; "disconnected" follows.
    m_socket->disconnectFromHost();
}

PtyChannel::PtyChannel(PtyPort *port, QObject *parent) : SimChannel(parent), m_port(port)
{
    m_port->setParent(this);
    connect(m_port, &PtyPort::received, this, &SimChannel::received);
    connect(m_port, &PtyPort::peerClosed, this, &SimChannel::peerLeft);
}

void PtyChannel::write(const QByteArray &bytes) { m_port->write(bytes); }

// Counts only bytes the terminal has not accepted; those waiting in the client's input queue are
// not included.
bool PtyChannel::backlogged() const { return m_port->pendingBytes() > 64 * 1024; }

void PtyChannel::hangUp()
{
    // Closing the master drops what the client has not read yet, so wait for it first.
    m_port->waitDrained(2000);
    // The port is shut before closed() is emitted, because listeners react to that signal by
    // opening a replacement and deleting this channel.
    m_port->close();
    emit closed();
}
