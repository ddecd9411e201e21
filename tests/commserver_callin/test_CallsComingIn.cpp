// WaitForConnect over an answering modem (modemsim on a pseudo-terminal): the call is answered,
// the caller's identifier read and the module of the awaited type made; CancelWaitForConnect
// leaves the server able to connect again.
#include "ProbeComModule.h"
#include "SerialPortNames.h"
#include "ServerTestSupport.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "uCallbackSupervisor.h"
#include "uComManager.h"
#include "uLinkManager.h"
#include "ConsoleFixtures.h"
#include "ReplyBuilder.h"
#include "uQVCom.h"
#include "uZtCmdCom.h"
#include "uZtCom.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {
class CallsComingInTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ASSERT_TRUE(console.listen(QHostAddress::LocalHost));
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "ModemCount", "1");
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "Model0", "Test Modem");
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "AttachedTo0", "COM3");
        uQVCom::Register();
        uCallbackSupervisor::Register();
    }
    void TearDown() override
    {
        object->CancelWaitForConnect();
        form->Manager->DestroyComModule();
        ComModuleClasses::UnregisterClass("TQVComModule");
        CallbackSupervisors::setFactory(nullptr);
        ZtReplyBuilders::setFactory(nullptr);
        ServerTest::TearDown();
    }
    // A modem whose caller sends this identifier once the call is up.
    void startModem(const QString &callerId)
    {
        ASSERT_TRUE(modem.start({"--console-port", QString::number(console.serverPort()), "--call-after-ms", "400", "--ring-ms", "200",
                                 "--caller-id", callerId, "--caller-id-ms", "700", "--record", env().path("modem.rec")}))
            << modem.errorText().toStdString();
        ASSERT_TRUE(SerialPortNames::setDeviceName(3, modem.ptyPath()));
    }
    QTcpServer console;
    SimulatorProcess modem{QStringLiteral("modemsim")};
};
}

TEST_F(CallsComingInTest, AnsweredCallIsIdentifiedAndServedByTheAwaitedModule)
{
    startModem("QV1");
    ASSERT_EQ(object->WaitForConnect("Test Modem", owcQV), 0);
    TCallbackSupervisor *s = uCallbackSupervisor::current();
    ASSERT_NE(s, nullptr);
    QList<int> states;
    s->OnStateChange = [&](TCallbackSupervisor *, int state) { states << state; };
    EXPECT_EQ(s->State(), TCallbackSupervisor::sWaiting);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->State() == TCallbackSupervisor::sModuleReady || s->State() == TCallbackSupervisor::sFailed; }, 15000));
    EXPECT_EQ(states, QList<int>({4, 7, 8, 9}));
    EXPECT_EQ(s->CallerId, "QV1");
    EXPECT_EQ(s->CallChannel, 1);
    auto *module = qobject_cast<TQVComModule *>(GCurrentComModule);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->CalledIn);
    EXPECT_EQ(ComManager, GCurrentComModule->parent());

    // Fault mended: once the supervisor is freed, the process's manager is the main window's.
    EXPECT_EQ(object->CancelWaitForConnect(), 0);
    EXPECT_EQ(uCallbackSupervisor::current(), nullptr);
    EXPECT_EQ(ComManager, form->Manager);
    ComModuleClasses::UnregisterClass("TQVComModule");
    ProbeComModule::Register("TQVComModule");
    ProbeReplyBuilder::Install();
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    object->Advise(&sink);
    object->SetConnectTimeOut(5);
    object->SetEquipmentType(oetQV);
    EXPECT_EQ(object->Connect(oIP, "", "127.0.0.1", QString::number(peer.serverPort()), "", 0, 0, 8, 1, ""), 0)
        << readFile("Log/ErrorLog.csv").toStdString();
    ASSERT_NE(GCurrentComModule, nullptr);
    EXPECT_EQ(GCurrentComModule->parent(), form->Manager);
}

TEST_F(CallsComingInTest, TwoCharacterIdentifierFailsAfterThreeSeconds)
{
    startModem("AB");
    ASSERT_EQ(object->WaitForConnect("Test Modem", owcQV), 0);
    TCallbackSupervisor *s = uCallbackSupervisor::current();
    ASSERT_NE(s, nullptr);
    QString error;
    QElapsedTimer identifying;
    s->OnStateChange = [&](TCallbackSupervisor *, int state) {
        if (state == TCallbackSupervisor::sIdentifying)
            identifying.start();
    };
    s->OnError = [&](TCallbackSupervisor *, const Exception &e) { error = e.Message(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, 15000));
    EXPECT_GE(identifying.elapsed(), 2900);
    EXPECT_EQ(s->State(), TCallbackSupervisor::sFailed);
    EXPECT_EQ(error, "Could not negotiate a connection with the device.  [TCallbackSupervisor.Identify]\r\"\" is an incomplete device identifier.");
    EXPECT_EQ(GCurrentComModule, nullptr);
}

TEST_F(CallsComingInTest, UnknownModemFailsTheWait)
{
    EXPECT_ANY_THROW(object->WaitForConnect("No Such Modem", owcQV));
    EXPECT_EQ(uCallbackSupervisor::current(), nullptr);
    EXPECT_EQ(ComManager, form->Manager);
}

namespace {
// Stands for the outside link manager program: records the auto-answer switches.
class FakeLinkManager : public ILinkManager {
public:
    explicit FakeLinkManager(QList<bool> &switches) : m_switches(switches) {}
    void SetAutoAnswer(bool on) override { m_switches << on; }

private:
    QList<bool> &m_switches;
};
}

TEST_F(CallsComingInTest, LinkChannelSwitchesAutoAnswerAndGivesReasonTexts)
{
    QList<bool> switches;
    {
        TCallbackSupervisor s(nullptr, form->DataStore);
        s.Pause = [](int) {};
        s.Link = std::make_unique<FakeLinkManager>(switches);
        s.StartListening(TCallbackSupervisor::chLink);
        EXPECT_EQ(s.ActiveChannels, TCallbackSupervisor::chLink);
        // Status 8 without a call up starts nothing.
        s.Link->OnStatus(8, "idle");
        EXPECT_EQ(s.State(), TCallbackSupervisor::sListening);
        EXPECT_EQ(s.LinkText, "idle");
    }
    EXPECT_EQ(switches, QList<bool>({true, false}));
    EXPECT_EQ(TCallbackSupervisor::ReasonName(12), "Probe Failure");
    EXPECT_EQ(TCallbackSupervisor::ReasonName(-1), "None");
    EXPECT_EQ(ComManager, form->Manager);
}

namespace {
// A call over the link channel of `s` (status 1), its module on line and at work, then the link
// manager's status 8.
TComModule *busyCallOverTheLink(TCallbackSupervisor &s, QList<bool> &switches)
{
    s.Pause = [](int) {};
    s.StationType = oetVARROW;
    s.Link = std::make_unique<FakeLinkManager>(switches);
    s.StartListening(TCallbackSupervisor::chLink);
    s.Link->OnStatus(1, "call");
    TComModule *module = GCurrentComModule;
    if (!module) return nullptr;
    module->ConnectStatus = csOnline;
    module->TaskStatus = tsFetchingData;
    s.Link->OnStatus(8, "done");
    return module;
}
}

// A call over the link channel (status 1) has its module made; the link manager's status 8
// disconnects it only through the 500 ms watch, and a module still at work only once it is idle.
TEST_F(CallsComingInTest, LinkStatus8DisconnectsTheModuleOnceItIsIdle)
{
    uZtCom::Register();
    QList<bool> switches;
    {
        TCallbackSupervisor s(nullptr, form->DataStore);
        TComModule *module = busyCallOverTheLink(s, switches);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->ConnectStatus, csOnline); // not at once
        QTest::qWait(1200);
        EXPECT_EQ(module->ConnectStatus, csOnline); // busy: left alone
        module->TaskStatus = tsIdle;
        EXPECT_TRUE(QTest::qWaitFor([&] { return module->ConnectStatus == csOffline; }, 2000));
    }
    ComModuleClasses::UnregisterClass("TZtComModule");
}

// The watch ends with the link channel: a module that turns idle after the channel stopped is
// left connected.
TEST_F(CallsComingInTest, StoppingTheLinkChannelStopsTheWatch)
{
    uZtCom::Register();
    QList<bool> switches;
    {
        TCallbackSupervisor s(nullptr, form->DataStore);
        TComModule *module = busyCallOverTheLink(s, switches);
        ASSERT_NE(module, nullptr);
        s.StopListening(TCallbackSupervisor::chLink);
        EXPECT_FALSE(s.Link->OnStatus);
        module->TaskStatus = tsIdle;
        QTest::qWait(1200); // past two periods of the watch
        EXPECT_EQ(module->ConnectStatus, csOnline);
    }
    EXPECT_EQ(switches, QList<bool>({true, false}));
    ComModuleClasses::UnregisterClass("TZtComModule");
}

namespace {
// The TCP channel on a free loopback port, awaiting consoles; one known station "ZT1".
class TcpCallsTest : public CallsComingInTest {
protected:
    void SetUp() override
    {
        CallsComingInTest::SetUp();
        uZtCom::Register();
        s = std::make_unique<TCallbackSupervisor>(nullptr, form->DataStore);
        s->Pause = [](int) {};
        s->TcpAddress = QHostAddress::LocalHost;
        s->TcpPort = 0;
        s->IdentifyTimeoutMs = 600;
        s->StationType = oetVARROW;
        s->TcpCallers.insert("ZT1", "123456");
        s->OnError = [this](TCallbackSupervisor *, const Exception &e) { errors << e.Message(); };
        s->StartListening(TCallbackSupervisor::chTCP);
        ASSERT_NE(s->ListeningPort(), 0);
    }
    void TearDown() override
    {
        s.reset();
        ComModuleClasses::UnregisterClass("TZtComModule");
        CallsComingInTest::TearDown();
    }
    std::unique_ptr<TCallbackSupervisor> s;
    QStringList errors;
};
}

// A console that calls with a known identifier is served on its own connection, every command
// framed with its station's security code; a second caller meanwhile is dropped.
TEST_F(TcpCallsTest, KnownCallerIsServedWithItsOwnSecurityCode)
{
    QTemporaryDir fixtures;
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "A80", ReplyBuilder::m2("A80", "JQX350")));
    const QString record = fixtures.filePath("record.txt");
    SimulatorProcess caller{QStringLiteral("consolesim")};
    ASSERT_TRUE(caller.start({"--fixtures", fixtures.path(), "--record", record, "--security", "123456", "--call-in",
                              QString::number(s->ListeningPort()), "--caller-id", "ZT1"}))
        << caller.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->State() == TCallbackSupervisor::sModuleReady || !errors.isEmpty(); }, 10000));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(s->CallerId, "ZT1");
    EXPECT_EQ(s->CallChannel, 3);
    auto *module = qobject_cast<TZtComModule *>(GCurrentComModule);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->SecurityCode, "123456");

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, s->ListeningPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }, 5000));

    module->VirtualConnect();
    QString reply;
    module->CmdCom->RetryCommand(module->CmdCom->Prefix, "A80", "ID Revision Level", reply);
    EXPECT_TRUE(reply.contains("JQX350")) << reply.toStdString();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "A80\n"); // a wrong or missing code would be recorded as "!badcode"
    EXPECT_EQ(s->State(), TCallbackSupervisor::sModuleReady);
    s->StopListening(TCallbackSupervisor::chTCP);
    EXPECT_EQ(s->ListeningPort(), 0);
}

// A caller that does not identify as a known station in time is dropped, and no module is made.
TEST_F(TcpCallsTest, CallersThatDoNotIdentifyAreDropped)
{
    const struct {
        QByteArray sent;
        const char *error;
    } cases[] = {
        {"", "\"\" is an incomplete device identifier."},
        {"AB\r", "\"\" is an incomplete device identifier."},
        {"ZT1X\rZ", "\"Z\" is an incomplete device identifier."},
        {"ABCDEFG\r", "\"\" is an incomplete device identifier."},
        {"QQQ\r", "\"QQQ\" is not a known device identifier."},
    };
    for (const auto &c : cases) {
        errors.clear();
        QTcpSocket call;
        call.connectToHost(QHostAddress::LocalHost, s->ListeningPort());
        ASSERT_TRUE(call.waitForConnected(5000));
        call.write(c.sent);
        call.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000)) << c.sent.toStdString();
        EXPECT_EQ(errors.first(), QStringLiteral("Could not negotiate a connection with the device.  [TCallbackSupervisor.Identify]\r")
                                      + QString::fromLatin1(c.error));
        EXPECT_EQ(s->State(), TCallbackSupervisor::sFailed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.state() == QAbstractSocket::UnconnectedState; }, 5000)) << c.sent.toStdString();
        EXPECT_EQ(GCurrentComModule, nullptr);
    }
}
