// The status listener: the first free port of its range, one line per connection assembled from
// however many reads it takes, each line handed over once it is whole.
#include "KelmoFixture.h"
#include "StatusListener.h"
#include "modKelmo.h"
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <list>

namespace {
// `n` consecutive ports that are free now; 0 when none found.
int freeRange(int n)
{
    for (int first = 21000; first < 30000; first += n) {
        std::list<QTcpServer> probes;
        bool all = true;
        for (int p = first; p < first + n && all; ++p) all = probes.emplace_back().listen(QHostAddress::LocalHost, quint16(p));
        if (all) return first;
    }
    return 0;
}

bool sendRaw(quint16 port, const QList<QByteArray> &pieces, int gapMs)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000)) return false;
    for (const QByteArray &p : pieces) {
        s.write(p);
        s.flush();
        QTest::qWait(gapMs);
    }
    s.disconnectFromHost();
    return true;
}
}

class Listener : public KelmoTest {
protected:
    void SetUp() override
    {
        KelmoTest::SetUp();
        QObject::connect(&listener, &StatusListener::statusLine, [this](const QString &t) { got << t; });
    }
    StatusListener listener;
    QStringList got;
};

TEST_F(Listener, TakesTheFirstFreePortOfItsRangeOrNone)
{
    const int first = freeRange(4);
    ASSERT_GT(first, 0);
    QTcpServer taken1, taken2, taken3;
    ASSERT_TRUE(taken1.listen(QHostAddress::LocalHost, quint16(first)));
    ASSERT_TRUE(taken2.listen(QHostAddress::LocalHost, quint16(first + 1)));
    EXPECT_EQ(listener.ListenForStatus(first, first + 3), first + 2);
    listener.attachToKelmo();
    EXPECT_EQ(modKelmo::vars().ListenerPort, first + 2);
    EXPECT_EQ(modKelmo::vars().LocalIPText, "127.0.0.1");

    listener.close();
    ASSERT_TRUE(taken3.listen(QHostAddress::LocalHost, quint16(first + 2)));
    StatusListener other;
    ASSERT_EQ(other.ListenForStatus(first + 3, first + 3), first + 3);
    EXPECT_EQ(listener.ListenForStatus(first, first + 3), -1) << "every port of the range is taken";
}

TEST_F(Listener, AssemblesALineOverSeveralReadsAndKeepsTheOrderOfConnections)
{
    const int port = listener.ListenForStatus(freeRange(1), 29999);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(sendRaw(quint16(port), {"ALARMLOG", "DOWN", "LOADED"}, 60)); // closed by the peer
    ASSERT_TRUE(sendRaw(quint16(port), {"JQXONLINE 7 ", "10.0.0.1\r\ntrailing"}, 60)); // a line end
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 10000));
    EXPECT_EQ(got, (QStringList{"ALARMLOGDOWNLOADED", "JQXONLINE 7 10.0.0.1"}));

    // A second connection while the first is still open leaves the first as it is: each line is
    // handed over once it is whole (the second closed at once, the first after its quiet moment).
    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(first.waitForConnected(5000));
    first.write("NOALARM");
    first.flush();
    QTest::qWait(100);
    second.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(second.waitForConnected(5000));
    second.write("ALARMLOGDOWNLOADED");
    second.disconnectFromHost();
    QTest::qWait(100);
    first.write("LOGDOWNLOADED");
    first.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 4; }, 10000));
    EXPECT_EQ(got.mid(2), (QStringList{"ALARMLOGDOWNLOADED", "NOALARMLOGDOWNLOADED"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

TEST_F(Listener, TheStandInsSenderReachesTheBoxModule)
{
    const int port = listener.ListenForStatus(freeRange(1), 29999);
    ASSERT_GT(port, 0);
    listener.attachToKelmo();
    modKelmo::vars().BoxLinkState = modKelmo::BoxWaiting;
    // The sender waits for the listener, which runs here: the test's events go on meanwhile.
    QProcess sender;
    sender.start(SimulatorProcess::programPath("vornsim"), {"--send", QString::number(port), "JQXONLINE", "5", "127.0.0.1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(sender.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return modKelmo::vars().bBoxOnline; }, 10000));
    EXPECT_EQ(modKelmo::vars().BoxAddress, "127.0.0.1");
}
