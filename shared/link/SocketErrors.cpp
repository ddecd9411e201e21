#include "SocketErrors.h"
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace SocketErrors {
int number(QAbstractSocket::SocketError error, bool reset)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return Link::kSocketRefused;
    case QAbstractSocket::RemoteHostClosedError: return reset ? Link::kSocketReset : Link::kSocketClosedByPeer;
    // a host that cannot be found or reached is reported as one that does not answer
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError: return Link::kSocketTimeout;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::TemporaryError: return 10035;
    case QAbstractSocket::UnfinishedSocketOperationError: return 10036;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::SocketResourceError: return 10055;
    // the state does not allow it: the number a refused write shows too
    case QAbstractSocket::OperationError: return Link::kSocketNotConnected;
    // proxy and TLS errors: a plain socket without a proxy never raises them
    default: return int(error);
    }
}
}

void SocketWatch::watch(qintptr descriptor)
{
    release();
    if (descriptor >= 0) m_fd = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
}

bool SocketWatch::wasReset() const
{
    if (m_fd < 0) return false;
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
    // An orderly close leaves the connection waiting for our own close; a reset ends it at once.
    return info.tcpi_state == TCP_CLOSE;
}

void SocketWatch::release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
