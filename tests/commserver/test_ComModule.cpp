/*
 * Drives a communications module inside the test process, with a probe class registered under the
 * two class names the manager looks for. The tests create the module through the form's manager,
 * reach it through the global GCurrentComModule, and judge it by its state, by the events in the
 * recording sink and by the log files of the test's world. Fake port and modem objects take the
 * settings a real line would get. The module has to be destroyed before its classes are
 * unregistered and the form goes away.
 */
#include "ProbeComModule.h"
#include "ServerTestSupport.h"
#include "StringTable.h"
#include "uComManager.h"
#include "uDeviceSetup.h"
#include "uErrorLog.h"
#include <QFileInfo>

namespace {
// Records the settings and throws on values out of range, which is how the tests bring out the
// module's fallback to defaults. Data bits may be 5 to 8, parity 0 to 4 and stop bits 1 or 2.
class FakePort : public IComPortSetup {
public:
    void setDataBits(int b) override { if (b < 5 || b > 8) throw Exception("bad data bits"); m_data = b; }
    int dataBits() const override { return m_data; }
    void setParity(quint8 p) override { if (p > 4) throw Exception("bad parity"); m_parity = p; }
    quint8 parity() const override { return m_parity; }
    void setStopBits(int b) override { if (b < 1 || b > 2) throw Exception("bad stop bits"); m_stop = b; }
    int stopBits() const override { return m_stop; }
    void useSocketLayer(const QByteArray &a, const QByteArray &p) override { layer = "socket " + a + ":" + p; }
    void useSerialLayer() override { layer = "serial"; }
    QByteArray layer;

private:
    int m_data = 0, m_stop = 0;
    quint8 m_parity = 0;
};

// Adds the probe classes and an advised sink to the server objects, so status changes of a module
// made by create() end up as recorded events.
class ComModuleTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ProbeComModule::Register("TQVComModule");
        ProbeComModule::Register("TZtComModule");
        object->Advise(&sink);
    }
    void TearDown() override
    {
        // The module goes first: its class is still registered then, and the form that its status
        // callback uses still exists.
        form->Manager->DestroyComModule();
        ComModuleClasses::UnregisterClass("TQVComModule");
        ComModuleClasses::UnregisterClass("TZtComModule");
        ServerTest::TearDown();
    }
    // Takes the module from the global and not from the manager's result, which is null when a
    // module of the same class is kept. An exception from the manager leaves before the cast, so
    // messageOf() can catch it.
    ProbeComModule *create(quint8 type = 0)
    {
        form->Manager->CreateComModuleByStatType(type, "Site A", nullptr, form->DataStore);
        auto *m = qobject_cast<ProbeComModule *>(GCurrentComModule);
        // Routes the module's status through the form, from where it reaches the sink as an
        // evOnConnectStatus event.
        m->OnConnectStatus = [this](TClientConnectStatus s) { form->ConnectStatus(s); };
        return m;
    }
    QString statusLog() { return readFile("Log/Site A ZtCom ComStatus.log"); }
};

// Returns a marker text when nothing is thrown, so a missing exception shows up as a readable
// mismatch. Exceptions not derived from Exception pass through.
QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}
}

TEST_F(ComModuleTest, ModulesMustBeOwnedByTheManagerAndGetEveryDataStoreRoutine)
{
    QObject stranger;
    EXPECT_TRUE(messageOf([&] { ProbeComModule m(&stranger, 0, "S", nullptr, form->DataStore); })
                    .endsWith("Error creating communications module.  [TComModule.Create]\rCom modules must be owned by the ComManager."));
    // Works on a copy with one routine removed; the form's own set stays complete for the
    // teardown.
    TDataStore partial = form->DataStore;
    partial.WriteFieldDefDataStore = nullptr;
    EXPECT_TRUE(messageOf([&] { ProbeComModule m(form->Manager, 0, "S", nullptr, partial); })
                    .contains("DS.WriteFieldDefDataStore not assigned. [ComModule.Create]"));
}

TEST_F(ComModuleTest, ManagerMapsEquipmentTypesToClasses)
{
    // These two types are refused with the bare message, unlike type 2 below, whose error carries
    // the manager's prefix.
    EXPECT_EQ(messageOf([&] { create(4); }), "Invalid equipment type.");
    EXPECT_EQ(messageOf([&] { create(10); }), "Invalid equipment type.");
    // A type whose module is not part of this server.
    const QString missing = messageOf([&] { create(2); });
    EXPECT_TRUE(missing.startsWith("Error creating communications module.  [ComManager.CreateComModuleByStatType]\r")) << missing.toStdString();
    EXPECT_EQ(GCurrentComModule, nullptr);

    ProbeComModule *first = create(1);
    EXPECT_EQ(form->Manager->CreateComModuleByStatType(7, "Site A", nullptr, form->DataStore), nullptr)
        << "same class: the module is kept";
    EXPECT_EQ(GCurrentComModule, first);
    create(0);
    EXPECT_NE(GCurrentComModule, nullptr);
    EXPECT_EQ(GCurrentComModule->RegisteredName, "TQVComModule");
    form->Manager->DestroyComModule();
    EXPECT_TRUE(statusLog().contains("AddStatus('Destroying com module...', stNormal)"));
    EXPECT_EQ(GCurrentComModule, nullptr);
    form->Manager->DestroyComModule(); // nothing to destroy
    // Covers the whole test: neither the refused types nor the second destroy may have created an
    // error log.
    EXPECT_FALSE(QFile::exists(env().path("Log/ErrorLog.csv")));
}

TEST_F(ComModuleTest, ConnectRunsTheSequenceAroundVirtualConnect)
{
    ProbeComModule *m = create();
    // An empty step makes the virtual connect succeed at once, leaving just the sequence around it
    // to be tested.
    m->connectStep = [](ProbeComModule &) {};
    TAddress a;
    a.ConnectionType = 1;
    a.IPAddress = {"127.0.0.1", "1"};
    m->Connect(a, {});
    EXPECT_EQ(m->ConnectStatus, csOnline);
    EXPECT_EQ(m->TaskStatus, tsIdle);
    EXPECT_EQ(sink.connectStatuses(), (QList<int>{ccConnecting, ccConnected}));
    const QString log = statusLog();
    EXPECT_TRUE(log.contains("SetConnectStatus(csConnecting)\n  SetTaskStatus(tsInitializing)"));
    EXPECT_TRUE(log.contains("  AddStatus('Connecting to \"Site A\"...', stConnect)"));
    EXPECT_TRUE(log.contains("  AddStatus('Connected to \"Site A\".', stConnect)"));
    // The two status events are all the client hears; no data store event is raised by a plain
    // connect.
    EXPECT_EQ(sink.events.size(), 2);

    // Connecting again while online: 113.
    EXPECT_TRUE(messageOf([&] { m->Connect(a, {}); }).contains(StringTable::text(65223)));
    EXPECT_EQ(m->GetFailureValue(), 113);
    // The refused second attempt also ends the session that was already online.
    EXPECT_EQ(m->ConnectStatus, csOffline) << "a failed connect disconnects";
    EXPECT_EQ(sink.connectStatuses().last(), ccDisconnected);
    EXPECT_TRUE(readFile("Log/ErrorLog.csv").contains("Logging Value: 113"));
}

TEST_F(ComModuleTest, NonFatalVirtualConnectStaysOnlineFatalOneDisconnects)
{
    ProbeComModule *m = create();
    m->connectStep = [](ProbeComModule &) { throw ENonFatalError("a warning"); };
    TAddress a;
    a.ConnectionType = 1;
    // Caught by its exact type because the kind of error has to survive the wrapping, not just its
    // text.
    try {
        m->Connect(a, {});
        ADD_FAILURE() << "no exception";
    } catch (const ENonFatalError &e) {
        EXPECT_TRUE(e.Message().startsWith("Error on connection attempt.  [TComModule.Connect]\r\na warning"));
    }
    EXPECT_EQ(m->ConnectStatus, csOnline);
    EXPECT_FALSE(sink.connectStatuses().contains(ccConnected));
    EXPECT_TRUE(statusLog().contains("a warning', stWarning)"));
    // The module is still online after the warning, and another Connect would be refused with 113.
    m->Disconnect(true);

    m->connectStep = [](ProbeComModule &) { throw EFatalError("station gone"); };
    const QString msg = messageOf([&] { m->Connect(a, {}); });
    EXPECT_TRUE(msg.contains("Error with ProbeComModule's virtual connect.\r\nstation gone")) << msg.toStdString();
    EXPECT_EQ(m->ConnectStatus, csOffline);
    EXPECT_EQ(m->disconnects.last(), "force");
}

TEST_F(ComModuleTest, ProgressPercentagesAndBusyDisconnect)
{
    ProbeComModule *m = create();
    m->SetTaskStatus(tsFetchingData);
    // Step, count and expected percentage: 3 of 7 is 42.86 and rounds to 43, 9 of 7 is held at
    // 100, and a count of 0 gives 0 without a division.
    const std::tuple<int, int, int> cases[] = {{3, 7, 43}, {7, 7, 100}, {9, 7, 100}, {2, 0, 0}};
    for (const auto &[step, count, percent] : cases) {
        m->SetTaskStepCount(count);
        m->SetTaskStepNo(step);
        EXPECT_EQ(m->TaskPercentage, percent) << step << "/" << count;
    }
    m->SetTaskStatus(tsIdle);
    EXPECT_THROW(m->SetTaskPercentage(5), EFatalError);

    // Set directly, which puts the module into a busy online state without running a connect. A
    // plain disconnect is then refused and a forced one goes through.
    m->ConnectStatus = csOnline;
    m->TaskStatus = tsFetchingArchive;
    EXPECT_EQ(messageOf([&] { m->Disconnect(false); }), "Cannot disconnect, com-module is busy \"tsFetchingArchive\"");
    m->Disconnect(true);
    EXPECT_EQ(m->ConnectStatus, csOffline);
    EXPECT_EQ(sink.connectStatuses().last(), ccDisconnected);
}

TEST_F(ComModuleTest, SetupCommunicationsConfiguresThePort)
{
    ProbeComModule *m = create();
    FakePort port;
    m->DeviceKind = 1;
    m->ComPortNumber = 3;
    m->BaudRate = 9600;
    // The fake port throws on 9, which makes the module fall back to 8.
    m->DataBits = 9;
    m->Parity = 2;
    m->StopBits = 1.5f;
    m->SetupCommunications(&port, nullptr);
    EXPECT_EQ(port.dataBits(), 8) << "invalid data bits fall back to 8";
    EXPECT_EQ(port.stopBits(), 2) << "1.5 rounds to 2";
    EXPECT_EQ(port.layer, "serial");
    const QString log = statusLog();
    EXPECT_TRUE(log.contains("Invalid data bits specified for station \"Site A\" ...using default data bits: 8"));
    EXPECT_TRUE(log.contains("Connection Device:  COM3"));
    EXPECT_TRUE(log.contains("Configuring port... (9600-8-E-2)"));

    m->DeviceKind = 4;
    m->IPAddress = "10.0.0.1";
    m->IPPort = "10001";
    // A tie goes to the even number: 1.5 gave 2 above and 2.5 gives 2 here. Rounding up to 3 would
    // be refused by the port.
    m->StopBits = 2.5f;
    m->DataBits = 7;
    m->SetupCommunications(&port, nullptr);
    EXPECT_EQ(port.layer, "socket 10.0.0.1:10001");
    EXPECT_EQ(port.stopBits(), 2) << "halves round to the even neighbour";
    EXPECT_TRUE(statusLog().contains("Connection via TCP/IP:  10.0.0.1:10001"));
}

TEST_F(ComModuleTest, UnknownModemFailsWith112)
{
    ProbeComModule *m = create();
    // The failure starts inside the virtual connect, so the message that leaves Connect holds the
    // modem's reason and the text of SetupCommunications together.
    m->connectStep = [](ProbeComModule &self) {
        FakePort port;
        self.SetupCommunications(&port, nullptr);
    };
    TAddress a;
    a.ConnectionType = 2;
    a.CommResource = "No Such Modem";
    a.PhoneNumber = "5551234";
    const QString msg = messageOf([&] { m->Connect(a, {}); });
    EXPECT_TRUE(msg.contains("\"No Such Modem\" is an invalid modem!")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("Could not setup communications!  [TComModule.SetupCommunications]"));
    EXPECT_EQ(m->GetFailureValue(), 112);
    EXPECT_TRUE(sink.connectStatuses().contains(ccInitializingModem));
}

TEST_F(ComModuleTest, SiteNameCannotMoveTheStatusLogOutOfTheLogFolder)
{
    form->Manager->CreateComModuleByStatType(0, "../../etc/evil", nullptr, form->DataStore);
    const QString name = GCurrentComModule->StatusLogFileName();
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(env().path("Log")).absoluteFilePath());
    // Slashes become underscores and the dots stay, so "../../etc/evil" turns into
    // ".._.._etc_evil" within one file name.
    EXPECT_TRUE(QFile::exists(env().path("Log/.._.._etc_evil ZtCom ComStatus.log")));
}

TEST_F(ComModuleTest, ASiteNameTooLongForAFileNameIsCutToFit)
{
    form->Manager->CreateComModuleByStatType(0, QString(20000, QLatin1Char('n')), nullptr, form->DataStore);
    const QString name = GCurrentComModule->StatusLogFileName();
    ASSERT_FALSE(name.isEmpty()) << "the status log opened";
    EXPECT_TRUE(QFile::exists(name));
    // The suffix has 20 characters, so 235 of the 20000 letters remain and the name comes to 255,
    // the usual Linux limit for a file name.
    EXPECT_EQ(QFileInfo(name).fileName(), QString(255 - int(strlen(" ZtCom ComStatus.log")), QLatin1Char('n')) + " ZtCom ComStatus.log");
}

namespace {
// The timeout starts at -1 to tell "not set" from a timeout of 0.
class FakeModem : public IModemSetup {
public:
    void setDialTimeout(int s) override { dialTimeout = s; }
    void setConfigCommand(const QByteArray &c) override { command = c; }
    int dialTimeout = -1;
    QByteArray command;
};
}

TEST_F(ComModuleTest, ModemLinksTakeThePortOfTheNamedModemAndTheInitString)
{
    // The finder is shared by the whole process, which is why it is cleared again after the setup;
    // other tests would find this modem otherwise.
    ModemLookup::setFinder([](const QString &model) -> std::optional<int> {
        if (model == "Office Modem")
            return 4;
        return std::nullopt;
    });
    ProbeComModule *m = create();
    m->DeviceKind = 0;
    m->ModemName = "Office Modem";
    m->ConnectTimeOut = 45;
    m->InitializationString = QByteArray(300, 'Z');
    FakePort port;
    FakeModem modem;
    m->SetupCommunications(&port, &modem);
    ModemLookup::setFinder(nullptr);
    // The port number was not set by the test: it comes from the finder's answer for the model
    // name.
    EXPECT_EQ(m->ComPortNumber, 4);
    EXPECT_EQ(modem.dialTimeout, 45);
    EXPECT_EQ(modem.command, QByteArray(255, 'Z')) << "at most 255 characters";
    EXPECT_TRUE(statusLog().contains("Connection Device:  Office Modem"));
}

TEST_F(ComModuleTest, FailureValuesAreLoggedAndCanReportAStatus)
{
    ProbeComModule *m = create();
    // 99 is the value before any failure has been logged.
    EXPECT_EQ(m->GetFailureValue(), 99);
    m->FailureManager->LogValueAndSendStatus(ccBusy, 102, "busy");
    EXPECT_EQ(m->GetFailureValue(), 102);
    EXPECT_EQ(sink.connectStatuses(), QList<int>{ccBusy});
    EXPECT_TRUE(readFile("Log/ErrorLog.csv").contains("TFailureManagement.FPrint,Logging Action:,Logging Value: 102 => busy,"));
}
