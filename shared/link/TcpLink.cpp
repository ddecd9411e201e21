/*
 * Drives one TCP socket from connect to close and turns its signals into link status, error texts
 * and status-log lines. Both ways of connecting end in connectSocket(), which starts the time-out
 * and the asynchronous connect; the connected, error and time-out handlers then decide the
 * outcome. Received bytes pass through the collector before they are handed on, and bytes written
 * too early wait in m_pending. The status is kept apart from the socket's own state, and
 * m_closedHere tells a deliberate close from a lost connection.
 */
#include "TcpLink.h"
#include "ComStatusLog.h"
#include "SocketErrors.h"
#include "StringTable.h"
#include <utility>

TcpLink::TcpLink(QString address, quint16 port, int connectTimeoutSeconds, QObject *parent)
    : Link(parent), m_address(std::move(address)), m_port(port)
{
    m_connectTimer.setSingleShot(true);
    // At least one second: a setting of 0 gives 1000 ms, where an interval of 0 would expire at
    // once.
    m_connectTimer.setInterval(qMax(1, connectTimeoutSeconds) * 1000);
    connect(&m_connectTimer, &QTimer::timeout, this, &TcpLink::connectTimedOut);
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
        const QByteArray piece = m_collector.add(m_socket.readAll());
        if (!piece.isEmpty()) emit bytesReceived(piece);
        // What is held past the bound of a reply goes on as it is (the engine cuts it).
        if (m_collector.overflowing()) emit bytesReceived(m_collector.flush());
    });
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_connectTimer.stop();
        // Must happen while the socket still has its descriptor; socketError() later asks the
        // watch whether the peer reset the connection.
        m_watch.watch(m_socket.socketDescriptor());
        m_reconnecting = false;
        // Goes out before Open is announced, so bytes written by a stateChanged handler follow the
        // earlier ones.
        if (!m_pending.isEmpty()) m_socket.write(std::exchange(m_pending, QByteArray()));
        setStatus(LinkStatus::Open);
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_watch.release();
        setStatus(LinkStatus::Closed);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TcpLink::socketError);
}

void TcpLink::setStatus(LinkStatus status)
{
    if (m_status == status) return;
    m_status = status;
    emit stateChanged(status);
}

void TcpLink::connectSocket(const QString &tag, const QString &what)
{
    // The result is dropped on purpose: a partial reply of the previous connection must not run
    // into the next one.
    m_collector.flush();
    if (statusLog())
        statusLog()->write(tag, QStringLiteral("wskTCPComm %1 to [%2] via port [%3]").arg(what, m_address).arg(m_port));
    setStatus(LinkStatus::Opening);
    m_closedHere = false;
    m_pending.clear();
    // Started before connectToHost(), so that an error raised during that call finds the timer
    // running and stops it.
    m_connectTimer.start();
    m_socket.connectToHost(m_address, m_port);
}

void TcpLink::open()
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState) {
        setLastError(kLinkGone, QStringLiteral("socket not closed"));
        return;
    }
    m_reconnecting = false;
    connectSocket(QStringLiteral("ConnectWithWinsock:"), QStringLiteral("Connecting"));
}

void TcpLink::reopen()
{
    // A socket the peer closed, or one in the error state, is not closed yet in the control's terms.
    if (m_socket.state() != QAbstractSocket::UnconnectedState || !m_closedHere) {
        if (statusLog()) statusLog()->write(QStringLiteral("ConnectToSiteNative:"), QStringLiteral("wskTCPComm closing due to error"));
        m_watch.release();
        m_socket.abort();
    }
    // Set directly, so that the Opening in connectSocket() counts as a change and is emitted even
    // if the link was already Opening.
    m_status = LinkStatus::Closed;
    m_reconnecting = true;
    connectSocket(QStringLiteral("ConnectToSiteNative:"), QStringLiteral("Attempting Re-Connect"));
}

void TcpLink::close()
{
    // Left running, the timer would later report a time-out on a closed link.
    m_connectTimer.stop();
    m_watch.release();
    m_socket.abort();
    m_collector.flush();
    // Closing during a connect emits no stateChanged; for a connected socket, abort() has already
    // announced it through the disconnected handler.
    m_status = LinkStatus::Closed;
    m_closedHere = true;
    m_pending.clear();
}

bool TcpLink::write(const QByteArray &bytes)
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState) {
        setLastError(kSocketNotConnected,
                     QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
        return false;
    }
    // Bytes written while the socket connects go out once it is connected (dropped when it fails).
    if (m_socket.state() == QAbstractSocket::ConnectedState) m_socket.write(bytes);
    else m_pending += bytes;
    // True means the bytes were accepted, not that they were sent.
    return true;
}

void TcpLink::setReplyEnds(const QList<QByteArray> &ends, bool passThrough) { m_collector.setEnds(ends, passThrough); }

void TcpLink::connectTimedOut()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState) return;
    m_socket.abort();
    // Recorded before connectFailed(), so the error is in place when Closed is emitted.
    fail(kSocketTimeout, StringTable::text(6009) + QStringLiteral("[") + m_address + QStringLiteral("]"));
    if (statusLog()) statusLog()->write(QStringLiteral("wskTCPComm_Error:"), lastErrorText() + QStringLiteral("  #10060"));
    connectFailed();
}

void TcpLink::connectFailed()
{
    // A re-connect that ended in the error state says so in the status log.
    if (m_reconnecting && statusLog())
        statusLog()->write(QStringLiteral("ReConnectWithWinsock:"), QStringLiteral("wskTCPComm: Socket Error"));
    m_reconnecting = false;
    setStatus(LinkStatus::Closed);
}

void TcpLink::socketError(QAbstractSocket::SocketError error)
{
    // The watch has to be read before it is released below.
    const int number = SocketErrors::number(error, error == QAbstractSocket::RemoteHostClosedError && m_watch.wasReset());
    QString text;
    if (number == kSocketRefused) {
        text = StringTable::text(6008) + QStringLiteral("[") + QString::number(m_port) + QStringLiteral("]");
    } else if (number == kSocketTimeout) {
        text = StringTable::text(6009) + QStringLiteral("[") + m_address + QStringLiteral("]");
    } else {
        // Qt describes a reset as a close by the peer
        const QString description = number == kSocketReset ? QStringLiteral("The remote host reset the connection")
                                                            : m_socket.errorString();
        text = description + QStringLiteral("  #") + QString::number(number);
    }
    m_connectTimer.stop();
    fail(number, text);
    // Only the refused and time-out texts still lack their number; the others already end like "
    // #10054".
    if (statusLog())
        statusLog()->write(QStringLiteral("wskTCPComm_Error:"),
                           number == kSocketRefused || number == kSocketTimeout ? text + QStringLiteral("  #") + QString::number(number)
                                                                                : text);
    // After a close by the peer the socket is still connected here; the disconnected handler then
    // releases the watch and sets Closed.
    if (m_socket.state() != QAbstractSocket::UnconnectedState) return;
    m_watch.release();
    if (m_status == LinkStatus::Opening) connectFailed();
    else setStatus(LinkStatus::Closed);
}
