#pragma once
#include "Link.h"
#include <QAbstractSocket>

// The numbers a socket error is shown and logged with: the familiar ones of a socket layer
// (10061 refused, 10060 timed out, 10054 reset, 10101 closed by the peer, ...), never Qt's own
// enumeration. Pure.
namespace SocketErrors {
// `reset`: the peer reset the connection (Qt reports a reset as a close by the peer).
int number(QAbstractSocket::SocketError error, bool reset = false);
}

// Tells a connection the peer reset from one it closed: a second descriptor of the connected
// socket keeps the connection's state readable after Qt has closed its own descriptor.
class SocketWatch {
public:
    SocketWatch() = default;
    SocketWatch(const SocketWatch &) = delete;
    SocketWatch &operator=(const SocketWatch &) = delete;
    ~SocketWatch() { release(); }
    void watch(qintptr descriptor);
    // The connection ended by a reset (not by the peer's orderly close).
    bool wasReset() const;
    // The connection goes (the second descriptor is closed).
    void release();

private:
    int m_fd = -1;
};
