// The real server on the session bus with its console module, connected to the console simulator
// over a pseudo-terminal, over TCP and through the modem simulator.
#include "BusReply.h"
#include "ConsoleFixtures.h"
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include "ZtDefinitions.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");

// A client that answers every event it gets.
struct Client {
    // Every event carries an id, and its answer sends that id back with the event's own values and
    // a last argument of 0. The proxy is also the context object of the connections, so they end
    // when it is destroyed.
    explicit Client(TrellonServerExProxy *p) : proxy(p)
    {
        // 90 seconds for each call, since a Connect that dials can run past the usual D-Bus limit
        // of 25 seconds.
        proxy->setTimeout(90000);
        QObject::connect(proxy, &TrellonServerExProxy::OnConnectStatus, proxy, [this](uint id, int status, int) {
            statuses << status;
            proxy->AnswerOnConnectStatus(id, status, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectReturn, proxy, [this](uint id, const QString &r, int size, int) {
            direct << r.toLatin1();
            proxy->AnswerOnDirectReturn(id, r, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectZtReturn, proxy, [this](uint id, const QString &r, int size, int) {
            zt << r.toLatin1();
            proxy->AnswerOnDirectZtReturn(id, r, size, 0);
        });
    }
    TrellonServerExProxy *proxy;
    QList<int> statuses;
    // Used as queues: exchange() takes each reply out, so a later wait for a non-empty list can
    // end only on a new one.
    QList<QByteArray> direct, zt;
};

class ZtConsoleBusTest : public OmbrixTest {
protected:
    ZtConsoleBusTest() { openDatabase = false; }
    // Writes the definitions and the console's canned replies, then starts the console simulator.
    // Starting the server is left to startServer(), because each test first adds device names,
    // settings or fixtures of its own.
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        QString error;
        ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
        ASSERT_TRUE(ZtDefinitions::addTypes());
        ASSERT_TRUE(ZtDefinitions::addConsoleReadRows());
        // The console-format answer to "i201": the item, the reply date and one tank number.
        ASSERT_TRUE(ZtDefinitions::addRow({"201", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
        ASSERT_TRUE(ZtDefinitions::addRow({"201", 2, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"}));
        ASSERT_TRUE(ZtDefinitions::addRow({"201", 3, "Tank", "number", 2, 0, {}, 0, 0, {}, {}, 2, {}, "1"}));
        ZtDefinitions::close();
        fixtures = env().path("console");
        ASSERT_TRUE(QDir().mkpath(fixtures));
        using namespace ReplyBuilder;
        // A fixture is named by the command without its leading 01 and closing carriage return.
        // exchange() builds the same bytes again to compare, so the two calls have to change
        // together.
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i20100", computer("i20100", "01" + dec(1234, 8))));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "A80", m2("A80", "JQX350")));
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "i50100", computer("i50100", "2612241530", kETX, "2612241530")));
        // The name holds the whole command with its time, 2701020304 for 2027-01-02 03:04, so this
        // reply serves only a SetTime() of that minute.
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "s501002701020304", computer("s50100")));
        // Port 0 lets the system pick a free port, which the tests read back with tcpPort(). The
        // record file collects the commands the console received, one per line, for record().
        ASSERT_TRUE(console.start({"--fixtures", fixtures, "--pty", "--port", "0", "--record", env().path("console.rec")}))
            << console.errorText().toStdString();
    }

    void startServer()
    {
        QString error;
        ASSERT_TRUE(server.start(kServer, 10000, &error, env().processEnvironment())) << error.toStdString();
        // The handlers are connected before Advise(), so no event can arrive with nobody to answer
        // it.
        client = std::make_unique<Client>(server.proxy());
        ASSERT_EQ(server.proxy()->Advise().value(), 0);
        server.proxy()->setSiteName("Depot 9");
        server.proxy()->setEquipmentType(oetJQXM5);
        server.proxy()->setPacketTimeOut(2);
        server.proxy()->setConnectTimeOut(10);
    }

    // Returns the server's result, 0 for a connection. The checks are EXPECTs because gtest's
    // ASSERT macros return without a value and cannot stand in a function that returns int.
    int connect(int type, const QString &resource, const QString &address, const QString &port, const QString &phone)
    {
        QDBusPendingReply<int> r = server.proxy()->Connect(type, resource, address, port, phone, 9600, optNone, 8, 1.0, "");
        EXPECT_TRUE(finish(r));
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        // value() of a failed reply would be a default 0 and read as success, so a bus error gives
        // a number that none of the tests expects.
        return r.isError() ? -1000 : r.value();
    }

    // DirectSend gives the console's raw reply; DirectZtSend a console-format reply built from the rows.
    void exchange()
    {
        TrellonServerExProxy *p = server.proxy();
        // Eight bytes: 01, the six characters of the command and the carriage return. The call's
        // own 0 is not the reply, which comes as an event, hence the wait.
        QDBusPendingReply<int> sent = p->DirectSend("\x01i20100\r", 8);
        ASSERT_TRUE(finish(sent));
        ASSERT_EQ(sent.value(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client->direct.isEmpty(); }, 20000));
        EXPECT_EQ(client->direct.takeFirst(), ReplyBuilder::computer("i20100", "01" + ReplyBuilder::dec(1234, 8)));

        QDBusPendingReply<int> zt = p->DirectZtSend("i20100", 6);
        ASSERT_TRUE(finish(zt));
        ASSERT_EQ(zt.value(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client->zt.isEmpty(); }, 20000));
        const QByteArray reply = client->zt.takeFirst();
        EXPECT_TRUE(reply.startsWith("\x01i20100")) << reply.toStdString();
        // 01, "i201", item, date, tank, "&&", checksum and ETX add up to 26 bytes. The date
        // follows the clock, so the length and the checksum are tested instead of the full text.
        EXPECT_EQ(reply.size(), 1 + 4 + 2 + 10 + 2 + 2 + 4 + 1) << reply.toStdString();
        EXPECT_TRUE(General::CheckReplyChecksum(reply, ReplyEndStrings())) << reply.toStdString();
    }

    QString record()
    {
        QFile f(env().path("console.rec"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QString fixtures;
    SimulatorProcess console{QStringLiteral("consolesim")};
    TrellonServerExClient server;
    // Declared after the server because it holds a plain pointer to the server's proxy; members
    // are destroyed in reverse order, so it goes first.
    std::unique_ptr<Client> client;
};
}

TEST_F(ZtConsoleBusTest, SerialLinkCarriesCommandsAndTheClock)
{
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console.ptyPath()));
    startServer();
    TrellonServerExProxy *p = server.proxy();
    p->setSecurityCode("314159");
    ASSERT_EQ(connect(oCOM_PORT, "1", "", "", ""), 0);
    EXPECT_TRUE(client->statuses.contains(occConnected));
    exchange();

    // A console that reports model 350 has its clock read and set in computer format.
    QDBusPendingReply<int, QString> time = p->GetTime();
    ASSERT_TRUE(finish(time));
    ASSERT_FALSE(time.isError()) << time.error().message().toStdString();
    EXPECT_EQ(time.argumentAt<0>(), 0);
    EXPECT_EQ(time.argumentAt<1>(), "2026-12-24T15:30:00");
    QDBusPendingReply<int> set = p->SetTime("2027-01-02T03:04:00");
    ASSERT_TRUE(finish(set));
    ASSERT_FALSE(set.isError()) << set.error().message().toStdString();
    EXPECT_EQ(set.value(), 0);
    // One A80 serves both clock calls: SetTime() does not ask for the model again. DirectZtSend()
    // leaves no line, since its answer is built without the console.
    EXPECT_EQ(record().split('\n', Qt::SkipEmptyParts),
              QStringList({"i20100", "A80", "i50100", "s501002701020304"}));

    // The port trace shows the exchange, never the security code.
    QDBusPendingReply<int> coded = p->DirectSend("\x01" "314159i20100\r", 14);
    ASSERT_TRUE(finish(coded));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->direct.isEmpty(); }, 20000));
    QFile trace(env().path("Log/Depot 9 ZtCom Zt.trc"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray traced = trace.readAll();
    EXPECT_TRUE(traced.contains("TX: [01]i50100[0D]")) << traced.toStdString();
    // Control bytes are traced as bracketed hex, and the six digits of the code as six asterisks.
    EXPECT_TRUE(traced.contains("TX: [01]******i20100[0D]")) << traced.toStdString();
    EXPECT_FALSE(traced.contains("314159"));

    QDBusPendingReply<int> down = p->Disconnect();
    ASSERT_TRUE(finish(down));
    EXPECT_EQ(down.value(), 0);
    ASSERT_TRUE(server.release(10000));
}

TEST_F(ZtConsoleBusTest, TcpLinkToAModel250ConsoleUsesTheM2Clock)
{
    using namespace ReplyBuilder;
    // Replaces the model 350 reply of SetUp(). The simulator is already running, so the test
    // relies on it using fixtures written after its start.
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "A80", m2("A80", "JQX250")));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "A30", m2("A30", "2611051742")));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, "5002701020304", m2("500")));
    startServer();
    TrellonServerExProxy *p = server.proxy();
    ASSERT_EQ(connect(oIP, "", "127.0.0.1", QString::number(console.tcpPort()), ""), 0);
    exchange();
    QDBusPendingReply<int, QString> time = p->GetTime();
    ASSERT_TRUE(finish(time));
    ASSERT_FALSE(time.isError()) << time.error().message().toStdString();
    EXPECT_EQ(time.argumentAt<1>(), "2026-11-05T17:42:00");
    QDBusPendingReply<int> set = p->SetTime("2027-01-02T03:04:00");
    ASSERT_TRUE(finish(set));
    EXPECT_EQ(set.value(), 0);
    // The model steers both clock calls: A30 and 500 take the place of i50100 and s50100.
    EXPECT_EQ(record().split('\n', Qt::SkipEmptyParts), QStringList({"i20100", "A80", "A30", "5002701020304"}));
    ASSERT_TRUE(server.release(10000));
}

TEST_F(ZtConsoleBusTest, ModemLinkDialsAndReportsTheLineProblems)
{
    SimulatorProcess modem(QStringLiteral("modemsim"));
    ASSERT_TRUE(modem.start({"--console-port", QString::number(console.tcpPort()), "--number", "5551234=connect",
                             "--number", "5550001=busy", "--number", "5550002=no-carrier", "--number",
                             "5550003=no-dialtone", "--record", env().path("modem.rec")}))
        << modem.errorText().toStdString();
    // The modem is found by its name: "Test Modem" is attached to COM3, and COM3 is mapped to the
    // simulator's pseudo-terminal. All of this is stored before the server starts.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "ModemCount", "1");
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "Model0", "Test Modem");
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "AttachedTo0", "COM3");
    ASSERT_TRUE(SerialPortNames::setDeviceName(3, modem.ptyPath()));
    startServer();
    server.proxy()->setInitializationString("ATZ|AT&F^M");

    const struct {
        const char *number;
        int result;
    } problems[] = {{"5550001", 102}, {"5550002", 104}, {"5550003", 105}};
    // The calls follow one another on one server, so each failed call has to leave the modem ready
    // for the next.
    for (const auto &c : problems)
        EXPECT_EQ(connect(oMODEM, "Test Modem", "", "", c.number), c.result) << c.number;
    // The number would connect, so 112 can come only from the unknown modem name.
    EXPECT_EQ(connect(oMODEM, "No Such Modem", "", "", "5551234"), 112);

    ASSERT_EQ(connect(oMODEM, "Test Modem", "", "", "5551234"), 0);
    EXPECT_TRUE(client->statuses.contains(occDialing));
    exchange();
    QFile rec(env().path("modem.rec"));
    ASSERT_TRUE(rec.open(QIODevice::ReadOnly));
    const QString modemLines = QString::fromLatin1(rec.readAll());
    // One unbroken string, so the set-up commands must come directly before this dial.
    EXPECT_TRUE(modemLines.contains("ATZ\nAT&F\nATDT5551234")) << modemLines.toStdString();
    ASSERT_TRUE(server.release(10000));
}
