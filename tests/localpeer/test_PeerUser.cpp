// The owner of a connection's other end: rows of the kernel's socket tables, real loopback
// connections of this user and of another one, and a notice that waits for its listener's close.
#include "OmbrixFixture.h"
#include "OneNotice.h"
#include "OtherUser.h"
#include "PeerUser.h"
#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using PeerUser::Endpoint;

bool waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QByteArray readTable(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The owner of each connection's other end as a listener sees it when the connection comes (later
// the socket may have seen the end of the text and closed).
template <typename Server, typename Socket> struct Owners {
    std::vector<std::optional<uid_t>> seen;
    QString why;
    explicit Owners(Server &server)
    {
        QObject::connect(&server, &Server::newConnection, [this, &server] {
            while (Socket *s = server.nextPendingConnection()) {
                seen.push_back(PeerUser::ownerOfPeer(*s));
                PeerUser::isOwnUser(*s, &why);
                s->abort();
                s->deleteLater();
            }
        });
    }
};

// A listener's side of one connection from this process.
struct Connection {
    QTcpServer server;
    QTcpSocket client;
    QPointer<QTcpSocket> accepted;
    explicit Connection(const QHostAddress &on = QHostAddress::LocalHost)
    {
        server.listen(on, 0);
        client.connectToHost(on, server.serverPort());
        waitUntil([this] { return (accepted = server.nextPendingConnection()) != nullptr; });
    }
};
}

// Rows as this machine's kernel prints them (words of the address as numbers in memory order).
TEST(PeerUser, TheRowWhoseEndsAreTheReverseNamesTheOwner)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        GTEST_SKIP() << "the rows are written as a little-endian kernel prints them";
    const QByteArray v4 =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:115C 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5336 1 0 100 0 0 10 0\n"
        "   1: 0100007F:9C40 0100007F:115C 01 00000000:00000000 00:00000000 00000000 65534        0 8811 1 0 20 4 30 10 -1\n"
        "   2: 0100007F:115C 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 8812 1 0 20 4 30 10 -1\n"
        "   3: 0100007F:9C41 0100007F:115C 06 00000000:00000000 03:00000DA3 00000000     0        0 0 3 0\n"
        "   4: 0100007F:9C42 0100007F:115C 04 00000000:00000000 01:00000014 00000000  1000        0 0 2 0 20 4 30 10 -1\n"
        "   5: 0200007F:9C43 0100007F:115C 01 00000000:00000000 00:00000000 00000000    33        0 8813 1 0 20 4 30 10 -1\n"
        "   6: 0100007F:9C44\n";
    const QByteArray v6 =
        "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000000000000000000001000000:9C45 00000000000000000000000001000000:115C 01 00000000:00000000 00:00000000 00000000   107        0 9001 1 0\n"
        "   1: 0000000000000000FFFF00000100007F:9C46 0000000000000000FFFF00000100007F:115C 01 00000000:00000000 00:00000000 00000000   108        0 9002 1 0\n";
    const Endpoint own{QHostAddress(QStringLiteral("127.0.0.1")), 4444};
    const Endpoint own6{QHostAddress(QStringLiteral("::1")), 4444};
    const auto peer = [](const char *address, quint16 port) { return Endpoint{QHostAddress(QLatin1String(address)), port}; };
    const struct {
        const char *what;
        const QByteArray &table;
        bool v6;
        Endpoint peer, own;
        std::optional<uid_t> owner;
    } cases[] = {
        {"another user's live end", v4, false, peer("127.0.0.1", 40000), own, 65534},
        {"our own end is not the peer's", v4, false, peer("127.0.0.1", 4444), peer("127.0.0.1", 40000), 1000},
        {"a closed end (time-wait) has no owner", v4, false, peer("127.0.0.1", 40001), own, std::nullopt},
        {"a closed end still sending keeps its owner", v4, false, peer("127.0.0.1", 40002), own, 1000},
        {"another loopback address", v4, false, peer("127.0.0.2", 40003), own, 33},
        {"the same port from another address is not it", v4, false, peer("127.0.0.3", 40003), own, std::nullopt},
        {"a cut row", v4, false, peer("127.0.0.1", 40004), own, std::nullopt},
        {"no such connection", v4, false, peer("127.0.0.1", 50000), own, std::nullopt},
        {"IPv6", v6, true, peer("::1", 40005), own6, 107},
        {"IPv4 seen through a dual-stack listener", v6, true, peer("127.0.0.1", 40006), own, 108},
        {"the listening row is no connection", v4, false, peer("0.0.0.0", 0), own, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PeerUser::ownerInTable(c.table, c.v6, c.peer, c.own), c.owner);
    }
}

TEST(PeerUser, AConnectionOfThisProcessIsOursUntilItsOtherEndCloses)
{
    Connection c;
    ASSERT_TRUE(c.accepted);
    EXPECT_EQ(PeerUser::ownerOfPeer(*c.accepted), getuid());
    EXPECT_TRUE(PeerUser::isOwnUser(*c.accepted));
    // The client's end closes: the kernel keeps no owner of it, so none can be told.
    const Endpoint peer{c.accepted->peerAddress(), c.accepted->peerPort()};
    const Endpoint own{c.accepted->localAddress(), c.accepted->localPort()};
    c.client.abort();
    c.accepted->close();
    EXPECT_TRUE(waitUntil([&] { return !PeerUser::ownerInTable(readTable("/proc/net/tcp"), false, peer, own); }));
    QTcpSocket never;
    QString why;
    EXPECT_FALSE(PeerUser::isOwnUser(never, &why));
    EXPECT_TRUE(why.contains("cannot be read")) << why.toStdString();
}

TEST(PeerUser, AccountsAreNamedByNameOrNumber)
{
    QStringList unknown;
    EXPECT_EQ(PeerUser::accounts(QString()), QList<uid_t>());
    EXPECT_EQ(PeerUser::accounts(QStringLiteral("root")), QList<uid_t>{0});
    EXPECT_EQ(PeerUser::accounts(QStringLiteral(" 33, root ,no-such-account-here  1000"), &unknown), (QList<uid_t>{33, 0, 1000}));
    EXPECT_EQ(unknown, QStringList{"no-such-account-here"});
}

TEST(PeerUser, AConnectionOfAnotherUserIsTheirs)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Owners<QTcpServer, QTcpSocket> tcp(server);
    EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(server.serverPort(), "hello")), 0);
    ASSERT_EQ(tcp.seen.size(), 1u);
    EXPECT_EQ(tcp.seen[0], OtherUser::kUid);
    EXPECT_EQ(tcp.why, QStringLiteral("user %1").arg(OtherUser::kUid));

    // A local socket tells its peer's user itself.
    QLocalServer local;
    local.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    const QString name = QStringLiteral("ombrix-test-peeruser-%1").arg(getpid());
    ASSERT_TRUE(local.listen(name));
    Owners<QLocalServer, QLocalSocket> onLocal(local);
    EXPECT_EQ(OtherUser::finish(OtherUser::sendLocal(name.toLatin1(), "hello")), 0);
    ASSERT_EQ(onLocal.seen.size(), 1u);
    EXPECT_EQ(onLocal.seen[0], OtherUser::kUid);
    EXPECT_EQ(onLocal.why, QStringLiteral("user %1").arg(OtherUser::kUid));
}

// The sender keeps its end until the listener has read and closed: a listener that gets to the
// connection late can still tell whose it is.
TEST(OneNotice, TheSenderKeepsItsEndUntilTheListenerCloses)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    server.pauseAccepting(); // the kernel takes the connection; the listener comes to it later
    QPointer<QTcpSocket> sender = OneNotice::sendLater(QHostAddress::LocalHost, server.serverPort(), "VornOK");
    ASSERT_TRUE(waitUntil([&] { return sender && sender->state() == QAbstractSocket::ConnectedState; }));
    const Endpoint peer{QHostAddress::LocalHost, sender->localPort()};
    const Endpoint own{QHostAddress::LocalHost, server.serverPort()};
    waitUntil([] { return false; }, 300); // the text is out; the sender waits for the close
    ASSERT_TRUE(sender);
    EXPECT_EQ(PeerUser::ownerInTable(readTable("/proc/net/tcp"), false, peer, own), getuid());
    QByteArray text;
    bool ours = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        ours = PeerUser::isOwnUser(*s);
        // As a listener does: the text read, the connection closed.
        QObject::connect(s, &QTcpSocket::readyRead, [s, &text] {
            text += s->readAll();
            s->close();
        });
    });
    server.resumeAccepting();
    EXPECT_TRUE(waitUntil([&] { return sender.isNull(); }));
    EXPECT_TRUE(ours);
    EXPECT_EQ(text, "VornOK");
}

namespace {
// A child process that opens and closes loopback connections as fast as it can until it is killed:
// the kernel's socket tables change all the time meanwhile.
pid_t churn()
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (server < 0 || bind(server, reinterpret_cast<sockaddr *>(&at), size) != 0 || listen(server, 64) != 0
        || getsockname(server, reinterpret_cast<sockaddr *>(&at), &size) != 0)
        _exit(3);
    for (;;) {
        const int c = socket(AF_INET, SOCK_STREAM, 0);
        if (c < 0 || connect(c, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0)
            _exit(3);
        const int a = accept(server, nullptr, nullptr);
        close(c);
        if (a >= 0)
            close(a);
    }
}
}

// The owner of a live end is found every time however busy the tables are: the kernel is asked for
// that one socket, whatever number of other connections it keeps meanwhile.
TEST(PeerUser, ALiveEndIsFoundWhileOtherConnectionsComeAndGo)
{
    Connection c;
    ASSERT_TRUE(c.accepted);
    const Endpoint peer{c.accepted->peerAddress(), c.accepted->peerPort()};
    const Endpoint own{c.accepted->localAddress(), c.accepted->localPort()};
    bool answered = false;
    EXPECT_EQ(PeerUser::ownerByQuery(peer, own, &answered), getuid());
    if (!answered)
        GTEST_SKIP() << "this kernel has no socket query; its tables are walked";
    const pid_t child = churn();
    ASSERT_GT(child, 0);
    int found = 0;
    constexpr int kTries = 2000;
    for (int i = 0; i < kTries; ++i)
        found += PeerUser::ownerOfPeer(*c.accepted) == getuid() ? 1 : 0;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(found, kTries);
    // Over IPv6, and an IPv4 end seen by a listener of both families.
    struct Other {
        QHostAddress listen, connect;
    };
    for (const Other &o : {Other{QHostAddress::LocalHostIPv6, QHostAddress::LocalHostIPv6}, Other{QHostAddress::Any, QHostAddress::LocalHost}}) {
        SCOPED_TRACE(o.listen.toString().toStdString());
        QTcpServer server;
        ASSERT_TRUE(server.listen(o.listen, 0));
        QTcpSocket client;
        client.connectToHost(o.connect, server.serverPort());
        QTcpSocket *accepted = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (accepted = server.nextPendingConnection()) != nullptr; }));
        EXPECT_EQ(PeerUser::ownerByQuery({accepted->peerAddress(), accepted->peerPort()}, {accepted->localAddress(), accepted->localPort()}),
                  getuid());
        EXPECT_EQ(PeerUser::ownerOfPeer(*accepted), getuid());
    }
    // Its end closed, it has no owner any more; nor has an end that never was.
    c.client.abort();
    EXPECT_TRUE(waitUntil([&] { return !PeerUser::ownerByQuery(peer, own); }));
    EXPECT_EQ(PeerUser::ownerByQuery(Endpoint{QHostAddress::LocalHost, 1}, own), std::nullopt);
    EXPECT_EQ(PeerUser::ownerByQuery(Endpoint{QHostAddress::LocalHostIPv6, peer.port}, Endpoint{QHostAddress::LocalHostIPv6, own.port}),
              std::nullopt);
}
