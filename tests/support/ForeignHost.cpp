/*
 * Builds a second network host inside this machine from a network namespace and a veth pair, and
 * reports which packets reach it. The constructor derives names and addresses from the process id,
 * clears leftovers, makes the interfaces and sockets, proves the path with a probe connection and
 * datagram, and then forgets those probes. After that, arrived() drains a packet socket into a
 * list that grows until forget() empties it. When any step fails, what was made is removed and
 * m_why keeps the reason.
 */
#include "ForeignHost.h"
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
// A /30 of 198.18.0.0/15 for this process: its first host address here, the second there.
quint32 blockOf(qint64 pid) { return (quint32(198) << 24 | quint32(18) << 16) + quint32(pid % 32768) * 4; }

QString dotted(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4").arg(address >> 24).arg((address >> 16) & 0xff).arg((address >> 8) & 0xff).arg(address & 0xff);
}

// The port comes in host byte order and is converted here; inet_pton() already writes the address
// in network order.
sockaddr_in endpoint(const QString &address, quint16 port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &a.sin_addr);
    return a;
}
}

ForeignHost::ForeignHost()
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("making a network namespace needs root");
        return;
    }
    m_ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                  QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (m_ip.isEmpty()) {
        m_why = QStringLiteral("no ip program (iproute2)");
        return;
    }
    const qint64 pid = QCoreApplication::applicationPid();
    m_namespace = QStringLiteral("ombrix-test-%1").arg(pid);
    // Linux allows 15 characters in an interface name, so the prefix is short: a process id of
    // seven digits gives 11.
    m_here = QStringLiteral("obx%1h").arg(pid);
    m_there = QStringLiteral("obx%1f").arg(pid);
    const quint32 block = blockOf(pid);
    m_local = dotted(block + 1);
    m_foreign = dotted(block + 2);
    tearDown(); // what a test that died left behind
    if (!setUp() || !reachable()) {
        tearDown();
        return;
    }
    // The probes sent by reachable() must not show up as arrivals in the test.
    forget();
}

ForeignHost::~ForeignHost() { tearDown(); }

// Succeeds only when the program ends normally with exit code 0 within ten seconds. A reason
// already in m_why is kept, so a later failure does not hide the first.
bool ForeignHost::ip(const QStringList &arguments)
{
    QProcess p;
    p.start(m_ip, arguments);
    if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    if (m_why.isEmpty())
        m_why = QStringLiteral("ip %1: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return false;
}

bool ForeignHost::setUp()
{
    const QString ns = m_namespace;
    // The order matters: the far interface must be inside the namespace before "-n" can give it an
    // address there. The chain stops at the first command that fails.
    if (!ip({"netns", "add", ns}) || !ip({"link", "add", m_here, "type", "veth", "peer", "name", m_there})
        || !ip({"link", "set", m_there, "netns", ns}) || !ip({"addr", "add", m_local + "/30", "dev", m_here})
        || !ip({"link", "set", m_here, "up"}) || !ip({"-n", ns, "addr", "add", m_foreign + "/30", "dev", m_there})
        || !ip({"-n", ns, "link", "set", m_there, "up"}))
        return false;

    // The sockets of the foreign end are made by a thread that joins its namespace.
    QString failure;
    // setns() moves only the calling thread, so the rest of the test stays in its own namespace. A
    // socket keeps the namespace it was made in, so both remain usable here after the thread ends.
    // The join comes before the members are read, so they need no lock.
    std::thread maker([&] {
        const int nsFd = ::open(("/run/netns/" + ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (nsFd < 0 || ::setns(nsFd, CLONE_NEWNET) != 0) {
            failure = QStringLiteral("cannot join the namespace: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            if (nsFd >= 0) ::close(nsFd);
            return;
        }
        ::close(nsFd);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel choose a free port, which getsockname() then reads back.
        sockaddr_in any = {};
        any.sin_family = AF_INET;
        socklen_t size = sizeof any;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0 || ::listen(m_listener, 64) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&any), &size) != 0) {
            failure = QStringLiteral("no listener there");
            return;
        }
        m_tcpPort = ntohs(any.sin_port);
        // SOCK_DGRAM strips the link-layer header, so a packet starts at its IP header, as
        // arrived() expects. Non-blocking mode lets arrived() return once the queue is empty.
        m_capture = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP));
        sockaddr_ll link = {};
        link.sll_family = AF_PACKET;
        link.sll_protocol = htons(ETH_P_IP);
        link.sll_ifindex = int(::if_nametoindex(m_there.toLocal8Bit().constData()));
        if (m_capture < 0 || link.sll_ifindex == 0 || ::bind(m_capture, reinterpret_cast<sockaddr *>(&link), sizeof link) != 0)
            failure = QStringLiteral("no packet capture there: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    });
    maker.join();
    if (!failure.isEmpty()) m_why = failure;
    return failure.isEmpty();
}

// A connection and a datagram from here both arrive there.
bool ForeignHost::reachable()
{
    const sockaddr_in listener = endpoint(m_foreign, m_tcpPort), discard = endpoint(m_foreign, 9);
    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The kernel completes the handshake for a listening socket, so connect() succeeds without an
    // accept() call.
    const bool connected = tcp >= 0 && ::connect(tcp, reinterpret_cast<const sockaddr *>(&listener), sizeof listener) == 0;
    // Nothing has to listen on port 9, since the packet socket sees the datagram anyway.
    if (udp >= 0) ::sendto(udp, "probe", 5, 0, reinterpret_cast<const sockaddr *>(&discard), sizeof discard);
    const bool both = QTest::qWaitFor([this] {
        const QStringList seen = arrived();
        return !seen.filter(QStringLiteral("tcp ")).isEmpty() && !seen.filter(QStringLiteral("udp ")).isEmpty();
    }, 5000);
    if (tcp >= 0) ::close(tcp);
    if (udp >= 0) ::close(udp);
    if (connected && both) return true;
    m_why = QStringLiteral("the foreign host %1 cannot be reached from here (connected: %2; seen: %3)")
                .arg(m_foreign, connected ? "yes" : "no", m_arrived.join(QStringLiteral(", ")));
    return false;
}

// Returns the whole list since the last forget(), not just what is new in this call.
QStringList ForeignHost::arrived()
{
    unsigned char packet[2048];
    sockaddr_ll from = {};
    socklen_t size = sizeof from;
    ssize_t n;
    while (m_capture >= 0 && (n = ::recvfrom(m_capture, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&from), &size)) > 0) {
        // recvfrom() overwrites the size, so it is set again for the next packet.
        size = sizeof from;
        // Skips what the foreign host sends itself, such as its handshake replies, and anything
        // too short for an IPv4 header.
        if (from.sll_pkttype == PACKET_OUTGOING || n < 20 || (packet[0] >> 4) != 4) continue;
        // The low four bits count 32-bit words: a first byte of 0x45 means 5 * 4 = 20 bytes.
        const int header = (packet[0] & 0x0f) * 4;
        // TCP needs 14 bytes to reach its flags, UDP has an 8-byte header. After a 20-byte IP
        // header the minimum is 34 or 28 bytes.
        if (n < header + 14 && !(packet[9] == IPPROTO_UDP && n >= header + 8)) continue;
        // TCP and UDP both keep the destination port in bytes 2 and 3 of their header; 0x01 0xbb
        // is 443.
        const QString to = dotted(quint32(packet[16]) << 24 | quint32(packet[17]) << 16 | quint32(packet[18]) << 8 | packet[19])
                           + QLatin1Char(':') + QString::number(quint16(packet[header + 2] << 8 | packet[header + 3]));
        if (packet[9] == IPPROTO_UDP)
            m_arrived << QStringLiteral("udp ") + to;
        else if (packet[9] == IPPROTO_TCP && (packet[header + 13] & 0x12) == 0x02) // SYN without ACK: a connection attempt
            m_arrived << QStringLiteral("tcp ") + to;
    }
    return m_arrived;
}

void ForeignHost::forget()
{
    // Packets still queued in the socket would otherwise appear after the list was cleared.
    arrived();
    m_arrived.clear();
}

void ForeignHost::tearDown()
{
    if (m_listener >= 0) ::close(m_listener);
    if (m_capture >= 0) ::close(m_capture);
    // Marks both as closed, because the destructor runs this again after a failed construction.
    m_listener = m_capture = -1;
    if (m_ip.isEmpty()) return;
    // Deleting what does not exist fails and would be recorded by ip(), so the earlier reason is
    // put back afterwards.
    const QString why = m_why;
    ip({"netns", "del", m_namespace}); // takes the pair with it
    // Needed when set-up stopped before the far end was moved into the namespace.
    ip({"link", "del", m_here});
    m_why = why;
}
