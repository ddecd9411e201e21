/*
 * Turns the signals of a QTcpSocket into the signals and states of a Link. open() only begins the
 * connection; success, data and failure arrive later through the socket's signals, so the thread
 * needs a running event loop.
 */
#include "TcpTestLink.h"

TcpTestLink::TcpTestLink(QString host, quint16 port) : m_host(std::move(host)), m_port(port)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { emit bytesReceived(m_socket.readAll()); });
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_status = LinkStatus::Open;
        emit stateChanged(m_status);
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_status = LinkStatus::Closed;
        emit stateChanged(m_status);
    });
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        fail(int(e), m_socket.errorString());
        // A connection attempt that fails was never connected and brings no disconnected signal,
        // so Closed is announced here. The check of m_status keeps it from being announced twice.
        if (m_socket.state() == QAbstractSocket::UnconnectedState && m_status != LinkStatus::Closed) {
            m_status = LinkStatus::Closed;
            emit stateChanged(m_status);
        }
    });
}

void TcpTestLink::open()
{
    m_status = LinkStatus::Opening;
    emit stateChanged(m_status);
    m_socket.connectToHost(m_host, m_port);
}

void TcpTestLink::close()
{
    // abort() closes at once and drops bytes still waiting to be sent.
    m_socket.abort();
    m_status = LinkStatus::Closed;
}

bool TcpTestLink::write(const QByteArray &bytes)
{
    // Bytes written while the socket connects go out once it is connected.
    if (m_socket.state() == QAbstractSocket::UnconnectedState) {
        fail(Link::kLinkGone, QStringLiteral("not connected"));
        return false;
    }
    m_socket.write(bytes);
    // True means that the bytes were handed to the socket, not that the other end has them.
    return true;
}

LinkFactory tcpTestLinkFactory(const QString &host, quint16 port)
{
    // The site record is ignored: the links made here all go to the one host and port, which the
    // factory keeps as copies.
    return [host, port](const SiteSetupRecord &) { return std::unique_ptr<Link>(new TcpTestLink(host, port)); };
}
