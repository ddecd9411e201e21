/*
 * Asks the Linux TCP stack, through a duplicate of the socket's descriptor, how far the written
 * bytes have got.
 */
#include "PeerIntake.h"
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

void PeerIntake::watch(qintptr descriptor)
{
    release();
    // The duplicate is closed on exec, so a started program cannot hold the line open; a failed
    // call leaves -1, meaning nothing is watched.
    if (descriptor >= 0)
        m_descriptor = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
}

void PeerIntake::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

bool PeerIntake::tookEverything() const { return tookEverything(m_descriptor); }

int PeerIntake::notYetSent() const
{
    int unsent = 0;
    if (m_descriptor < 0 || ::ioctl(m_descriptor, SIOCOUTQNSD, &unsent) != 0)
        return -1;
    return unsent;
}

bool PeerIntake::isOpen(int descriptor)
{
    tcp_info info = {};
    socklen_t size = sizeof info;
    if (descriptor < 0 || ::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    // In CLOSE_WAIT only the peer has closed; it can still acknowledge our bytes.
    return info.tcpi_state == TCP_ESTABLISHED || info.tcpi_state == TCP_CLOSE_WAIT;
}

bool PeerIntake::tookEverything(int descriptor)
{
    // A reset empties the send queue without the peer having taken it.
    if (!isOpen(descriptor))
        return false;
    int pending = 0;
    // SIOCOUTQ also counts bytes sent but not yet acknowledged, unlike SIOCOUTQNSD above.
    return ::ioctl(descriptor, SIOCOUTQ, &pending) == 0 && pending == 0;
}
