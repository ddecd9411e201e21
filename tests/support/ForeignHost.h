#pragma once
#include <QString>
#include <QStringList>

// A second host for a test, reached over a real interface: a network namespace of its own, joined
// to this one by a veth pair, one address of the benchmark range 198.18.0.0/15 on each end (made
// with `ip`, removed with the object; only a test that runs as root can make one). It accepts TCP
// connections on tcpPort() and counts every TCP connection attempt and UDP datagram that arrives
// from here, on any port. The constructor checks that a connection and a datagram get there.
class ForeignHost {
public:
    ForeignHost();
    ~ForeignHost();
    ForeignHost(const ForeignHost &) = delete;
    ForeignHost &operator=(const ForeignHost &) = delete;

    // Why the host could not be made or reached; empty when it is up.
    QString unavailable() const { return m_why; }
    QString address() const { return m_foreign; }
    quint16 tcpPort() const { return m_tcpPort; }
    // What arrived since the last forget(), one line a packet: "tcp 198.18.0.6:443", "udp 198.18.0.6:3478".
    QStringList arrived();
    void forget();

private:
    bool ip(const QStringList &arguments);
    bool setUp();
    bool reachable();
    void tearDown();

    QString m_why, m_ip, m_namespace, m_here, m_there, m_local, m_foreign;
    quint16 m_tcpPort = 0;
    int m_listener = -1, m_capture = -1;
    QStringList m_arrived;
};
