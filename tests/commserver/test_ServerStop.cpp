// SIGTERM to the real server while a task runs: the task ends as it would have (its reply
// delivered, its events answered), then the link closes while the client hears it, and the
// server ends with exit code 0. Peers: consolesim (raw console replies) and nrvsim (a station
// whose answers the server turns into console-format replies), each with a slow answer.
#include "BusReply.h"
#include "ConsoleFixtures.h"
#include "DataStore.h"
#include "NrvDefinitions.h"
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "SimulatorProcess.h"
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <iostream>

namespace {
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");
constexpr int kSite = 12;

// A client that answers every event with 0 (the data-store events through Kestore) and keeps
// the events in the order they came: "status 8", "direct <reply>", "zt <reply>", "write Name".
struct Client {
    Client(TrellonServerExProxy *p) : proxy(p)
    {
        clock.start();
        proxy->setTimeout(90000);
        QObject::connect(proxy, &TrellonServerExProxy::OnConnectStatus, proxy, [this](uint id, int status, int) {
            add(QStringLiteral("status %1").arg(status));
            proxy->AnswerOnConnectStatus(id, status, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectReturn, proxy, [this](uint id, const QString &r, int size, int) {
            add(QStringLiteral("direct ") + r);
            proxy->AnswerOnDirectReturn(id, r, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectZtReturn, proxy, [this](uint id, const QString &r, int size, int) {
            add(QStringLiteral("zt ") + r);
            proxy->AnswerOnDirectZtReturn(id, r, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::WriteConfigDataStore, proxy,
                         [this](uint id, const QString &n, const QString &i, const QString &p, const QString &v, int) {
                             add(QStringLiteral("write ") + p);
                             proxy->AnswerWriteConfigDataStore(id, n, i, p, v, store.WriteDataStoreConfig(kSite, n, i, p, v));
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ReadConfigDataStore, proxy,
                         [this](uint id, const QString &n, const QString &i, const QString &p, const QString &, int) {
                             QString value;
                             const int rc = store.ReadDataStoreConfig(kSite, n, i, p, value);
                             proxy->AnswerReadConfigDataStore(id, n, i, p, value, rc);
                         });
    }
    void add(const QString &event)
    {
        events << event;
        at << clock.elapsed();
    }
    QStringList after(qsizetype from) const { return events.mid(from); }
    TrellonServerExProxy *proxy;
    DataStore store;
    QStringList events;
    QList<qint64> at; // ms on `clock` when each event came
    QElapsedTimer clock;
};

class ServerStopTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
        ASSERT_TRUE(NrvDefinitions::addStationRows());
        ASSERT_TRUE(NrvDefinitions::addConsoleRows());
        ZtDefinitions::close();
        fixtures = env().path("peer");
        ASSERT_TRUE(QDir().mkpath(fixtures));
    }

    void startServer(int equipmentType, int packetTimeOut)
    {
        QString error;
        ASSERT_TRUE(server.start(kServer, 10000, &error, env().processEnvironment())) << error.toStdString();
        client = std::make_unique<Client>(server.proxy());
        ASSERT_EQ(client->store.OpenDataStore("TrellonDataStore"), 0);
        ASSERT_EQ(server.proxy()->Advise().value(), 0);
        server.proxy()->setSiteName("Depot 12");
        server.proxy()->setPacketTimeOut(packetTimeOut);
        server.proxy()->setConnectTimeOut(10);
        server.proxy()->setEquipmentType(equipmentType);
    }

    QDBusPendingReply<int> connectTcp(const SimulatorProcess &peer)
    {
        return server.proxy()->Connect(oIP, "", "127.0.0.1", QString::number(peer.tcpPort()), "", 9600, optNone, 8, 1.0, "");
    }

    void startPeer(SimulatorProcess &peer)
    {
        ASSERT_TRUE(peer.start({"--fixtures", fixtures, "--port", "0", "--record", env().path("peer.rec")}))
            << peer.errorText().toStdString();
    }

    // The peer and the server, connected to it over TCP.
    void connectTo(SimulatorProcess &peer, int equipmentType, int packetTimeOut)
    {
        ASSERT_NO_FATAL_FAILURE(startPeer(peer));
        ASSERT_NO_FATAL_FAILURE(startServer(equipmentType, packetTimeOut));
        QDBusPendingReply<int> connected = connectTcp(peer);
        ASSERT_TRUE(finish(connected));
        ASSERT_EQ(connected.value(), 0);
    }

    // Hands a packet to DirectSend or DirectZtSend; the reply event comes later.
    void send(bool raw, const QString &packet)
    {
        QDBusPendingReply<int> sent = raw ? server.proxy()->DirectSend(packet, int(packet.size()))
                                          : server.proxy()->DirectZtSend(packet, int(packet.size()));
        ASSERT_TRUE(finish(sent));
        ASSERT_EQ(sent.value(), 0);
    }

    bool recorded(const QString &line)
    {
        QFile f(env().path("peer.rec"));
        return f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).split('\n').contains(line);
    }

    QString errorLog()
    {
        QFile f(env().path("Log/ErrorLog.csv"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Sends SIGTERM once the peer has the request, then checks that a new task is refused
    // meanwhile; returns the milliseconds from the signal to the server's end.
    qint64 stopWhenRecorded(const QString &line)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorded(line); }, 20000)) << line.toStdString();
        QProcess &process = server.process();
        QElapsedTimer since;
        since.start();
        EXPECT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
        // A call refused either way (a bad type) tells when the server has taken the stop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QDBusPendingReply<int> probe = server.proxy()->WaitForConnect("1", 2);
            return finish(probe) && probe.error().message().contains("The server is stopping");
        }, 5000));
        QDBusPendingReply<int> late = server.proxy()->DirectZtSend("i20100", 6);
        EXPECT_TRUE(finish(late));
        EXPECT_TRUE(late.isError());
        EXPECT_TRUE(late.error().message().contains("The server is stopping: no new task starts.")) << late.error().message().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000));
        const qint64 ms = since.elapsed();
        if (client->events.size() >= 2)
            report("  from the task's last event to the end", client->clock.elapsed() - client->at.at(client->at.size() - 2));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        return ms;
    }

    // Connect to nrvsim, whose version answer behaves as given, stopped once the station has the
    // version command; gives the milliseconds from the signal to the server's end and Connect's result.
    void stopDuringConnect(const QByteArray &versionBehaviour, int packetTimeOut, qint64 &ms, int &result)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "0100", "02"));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "0200", "1.23"));
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "0200", versionBehaviour));
        ASSERT_NO_FATAL_FAILURE(startPeer(station));
        ASSERT_NO_FATAL_FAILURE(startServer(oetNRV5000, packetTimeOut));
        QDBusPendingReply<int> connected = connectTcp(station);
        ms = stopWhenRecorded("0200");
        ASSERT_TRUE(connected.isFinished());
        ASSERT_FALSE(connected.isError()) << connected.error().message().toStdString();
        result = connected.value();
    }

    void expectNoUnansweredEvent()
    {
        const QString log = errorLog();
        EXPECT_FALSE(log.contains("could not be told")) << log.toStdString();
        EXPECT_FALSE(log.contains("ReturnCode not zero")) << log.toStdString();
        EXPECT_FALSE(log.contains("iReturnCode = -1")) << log.toStdString();
    }

    static void report(const char *what, qint64 ms) { std::cout << "[ measured ] " << what << ": " << ms << " ms\n"; }

    QString fixtures;
    SimulatorProcess station{QStringLiteral("nrvsim")};
    TrellonServerExClient server;
    std::unique_ptr<Client> client;
};
}

// A console's raw reply that comes 3 s after the command: it reaches the client as OnDirectReturn,
// then the client hears the disconnect.
TEST_F(ServerStopTest, ASlowDirectSendIsAnsweredBeforeTheLinkCloses)
{
    const QByteArray reply = ReplyBuilder::computer("i20100", "01" + ReplyBuilder::dec(1234, 8));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i20100", reply));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i20100", "delay-ms 3000\n"));
    SimulatorProcess console{QStringLiteral("consolesim")};
    ASSERT_NO_FATAL_FAILURE(connectTo(console, oetJQXM5, 6));
    const qsizetype from = client->events.size();
    ASSERT_NO_FATAL_FAILURE(send(true, "\x01i20100\r"));
    QElapsedTimer sinceSend;
    sinceSend.start();
    const qint64 ms = stopWhenRecorded("i20100");
    EXPECT_EQ(client->after(from), QStringList({"direct " + QString::fromLatin1(reply), QStringLiteral("status %1").arg(occDisconnected)}));
    EXPECT_GE(sinceSend.elapsed(), 2900);
    expectNoUnansweredEvent();
    report("SIGTERM to end, slow DirectSend (reply 3 s after the command)", ms);
}

// A station whose inventory answer is slow: the console-format reply of DirectZtSend arrives.
TEST_F(ServerStopTest, ASlowDirectZtSendToAStationIsAnsweredBeforeTheLinkCloses)
{
    const QList<std::pair<QByteArray, QByteArray>> answers = {
        {"0100", "02"}, {"0200", "1.23"}, {"0510", "REGULAR"}, {"0520", "DIESEL"}, {"0710", "96.0"}, {"0720", "120.0"},
        {"2010", "12000.00" "11900.00" "03000.00" "00120.50" "00001.50" "00015.50" "00040.00"},
        {"2020", "05000.00" "04950.00" "10000.00" "00080.00" "00000.00" "00014.00" "00000.00"}};
    for (const auto &[command, answer] : answers)
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, command, answer));
    ASSERT_NO_FATAL_FAILURE(connectTo(station, oetNRV5000, 6));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "2010", "delay-ms 3000\n"));
    const qsizetype from = client->events.size();
    ASSERT_NO_FATAL_FAILURE(send(false, "i20100"));
    const qint64 ms = stopWhenRecorded("2010");
    const QStringList events = client->after(from);
    ASSERT_EQ(events.size(), 2) << events.join(" / ").toStdString();
    EXPECT_TRUE(events.at(0).startsWith("zt \x01i20100")) << events.at(0).toStdString();
    EXPECT_EQ(events.at(1), QStringLiteral("status %1").arg(occDisconnected));
    expectNoUnansweredEvent();
    report("SIGTERM to end, slow DirectZtSend to a station", ms);
}

// A station that answers its version slowly while Connect runs: Connect returns 0 after its
// status and data-store events were answered, then the link closes.
TEST_F(ServerStopTest, AConnectUnderWaySucceedsThenTheLinkCloses)
{
    qint64 ms = 0;
    int result = -1000;
    ASSERT_NO_FATAL_FAILURE(stopDuringConnect("delay-ms 3000\n", 6, ms, result));
    EXPECT_EQ(result, 0);
    const QStringList events = client->events;
    const qsizetype up = events.indexOf(QStringLiteral("status %1").arg(occConnected));
    ASSERT_GE(up, 0) << events.join(" / ").toStdString();
    EXPECT_EQ(events.last(), QStringLiteral("status %1").arg(occDisconnected)) << events.join(" / ").toStdString();
    EXPECT_TRUE(events.contains("write LastCalled")) << events.join(" / ").toStdString();
    QString version;
    EXPECT_EQ(client->store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", version), 0);
    EXPECT_EQ(version, "5000");
    expectNoUnansweredEvent();
    EXPECT_FALSE(errorLog().contains("Connect failed.")) << errorLog().toStdString();
    report("SIGTERM to end, Connect with a version answer 3 s late", ms);
}

// A reply that never comes within the limit: the stop gives the send up with the reason (no
// reply event, as for any failed send), still closes the link in order and ends with 0.
TEST_F(ServerStopTest, ASendThatOutlastsTheLimitIsGivenUpWithTheReason)
{
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures, "i20100", "silence\n"));
    SimulatorProcess console{QStringLiteral("consolesim")};
    ASSERT_NO_FATAL_FAILURE(connectTo(console, oetJQXM5, 120));
    const qsizetype from = client->events.size();
    ASSERT_NO_FATAL_FAILURE(send(true, "\x01i20100\r"));
    const qint64 ms = stopWhenRecorded("i20100");
    EXPECT_GE(ms, 9500);
    EXPECT_LT(ms, 15000);
    // Heart-beats while the reply was awaited, then the disconnect; no reply event.
    const QStringList events = client->after(from);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), QStringLiteral("status %1").arg(occDisconnected));
    EXPECT_EQ(events.filter("direct").size(), 0) << events.join(" / ").toStdString();
    const QString log = errorLog();
    EXPECT_EQ(log.count("The task under way did not end within 10 s of the stop."), 1) << log.toStdString();
    // The send's own failure names the stop as its reason.
    EXPECT_TRUE(QRegularExpression("The command was not answered\\.,\"[^\"]*The server is stopping: the task under way is given up\\.")
                    .match(log).hasMatch()) << log.toStdString();
    expectNoUnansweredEvent();
    report("SIGTERM to end, a send with no reply (given up at the limit)", ms);
}

// A Connect still waiting for its station at the limit is given up: it returns its failure value.
TEST_F(ServerStopTest, AConnectThatOutlastsTheLimitIsGivenUpWithItsFailureValue)
{
    qint64 ms = 0;
    int result = 0;
    ASSERT_NO_FATAL_FAILURE(stopDuringConnect("silence\n", 120, ms, result));
    EXPECT_LT(ms, 15000);
    EXPECT_NE(result, 0);
    const QString log = errorLog();
    EXPECT_EQ(log.count("The task under way did not end within 10 s of the stop."), 1) << log.toStdString();
    // Its failure value, and one line of its own (the module's text: the station's command failed).
    EXPECT_EQ(log.count("Connect failed."), 1) << log.toStdString();
    EXPECT_EQ(client->events.last(), QStringLiteral("status %1").arg(occDisconnected)) << client->events.join(" / ").toStdString();
    expectNoUnansweredEvent();
    report("SIGTERM to end, Connect with no version answer (given up at the limit)", ms);
}
