// The QV module in process (no bus) against qvsim over loopback TCP, with Kestore's data store
// and the real definition tables: archive rules and limits, a lost table signature, the live
// snapshot's rows and alarm items, and connects that are refused.
#include "OmbrixFixture.h"
#include "QvDataStore.h"
#include "QvStationData.h"
#include "ModemList.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "uComManager.h"
#include "uQVCom.h"
#include <QDir>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Store reads and writes made directly by the tests use this station number, the same one that ds
// is bound to, so they see what the module stored.
constexpr int kSite = 11;

// Each test gets one data store, one manager and at most one module at a time. The manager owns
// the module and the fixture keeps a plain pointer to it, so a test that connects more than once
// must call DestroyComModule and set module to nullptr before the next connect.
class QVArchives : public OmbrixTest {
protected:
    // Set in the constructor because googletest runs that before SetUp, where the base class does
    // its work.
    QVArchives() { openDatabase = false; }
    void SetUp() override
    {
        // The order matters: the base set-up comes first, then the station's rows go into the
        // definition tables, which are closed again. Tests that change those tables therefore open
        // them on their own and close them before the module goes on working.
        OmbrixTest::SetUp();
        QString error;
        ASSERT_TRUE(QvStationData::addStationRows(&error)) << error.toStdString();
        ZtDefinitions::close();
        ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
        ds = QvDataStore::over(store, kSite);
        uQVCom::Register();
        dir = env().path("station");
        ASSERT_TRUE(QDir().mkpath(dir));
        using namespace QvStationData;
        // The 60 rounds give 120 records, two from each call. That is more than the 98 one
        // retrieval takes, so the record limit can be seen.
        QByteArray alarms;
        for (int i = 0; i < 60; ++i)
            alarms += alarmRecords();
        // One file per station table, under the names that tableArgs() puts in its paths. There is
        // a reconciliation record for tank 1 alone, and the two leak rates, 0.06 and 0.04, lie on
        // either side of the 0.05 limit that the leak test checks.
        const QList<std::pair<QString, QByteArray>> files = {
            {"config", image()},        {"tables", tableDefinitions()}, {"inloc", inlocRecord()},
            {"alarms", alarms},         {"recon", reconRecord(1, 5000, 1000, 800)}, {"deliv", deliveryRecord()},
            {"deliv2", delivery2Record()}, {"leaks", leakRecord(1, 0.06) + leakRecord(2, 0.04)}};
        for (const auto &[name, bytes] : files)
            ASSERT_TRUE(writeFile(dir + '/' + name, bytes));
    }
    void TearDown() override
    {
        // The pointer is also set after a refused connect, so Disconnect may throw here. The
        // exception is dropped so that the module is still destroyed, and that has to happen
        // before the store it writes to is closed.
        if (module) {
            try {
                module->Disconnect(true);
            } catch (...) {
            }
            manager.DestroyComModule();
        }
        store.CloseDataStore();
        OmbrixTest::TearDown();
    }
    // Each --table argument starts with the table number and its signature and ends with the file
    // of its records. Only table 3 can be given another signature; the default is the one the
    // downloaded definitions carry. With 50 records a reply, the 98 alarm records of one retrieval
    // need more than one reply.
    QStringList tableArgs(int recon = QvStationData::signature(3))
    {
        using QvStationData::signature;
        return {"--table", QString("1:%1:68=%2/inloc").arg(signature(1)).arg(dir), "--table", QString("2:%1:6=%2/alarms").arg(signature(2)).arg(dir),
                "--table", QString("3:%1:49=%2/recon").arg(recon).arg(dir),     "--table", QString("5:%1:29=%2/deliv").arg(signature(5)).arg(dir),
                "--table", QString("6:%1:13=%2/deliv2").arg(signature(6)).arg(dir), "--table", QString("7:%1:21=%2/leaks").arg(signature(7)).arg(dir),
                "--records-per-reply", "50"};
    }
    // Starts the station and connects a module to it; the failure value, 0 when connected.
    int connect(const QStringList &extra = {}, const QByteArray &securityCode = "4321", QString *message = nullptr,
                const std::function<TAddress(const SimulatorProcess &)> &address = {})
    {
        // Assigning a new simulator destroys the one from an earlier connect. The station listens
        // on port 0, so the system picks a free port that is asked for later. The extra arguments
        // come last because tests repeat options such as --config-file and --security there and
        // count on the later value.
        sim = std::make_unique<SimulatorProcess>(QStringLiteral("qvsim"));
        if (!sim->start(QStringList{"--port", "0", "--security", "4321", "--config-file", dir + "/config", "--tables-file", dir + "/tables",
                                    "--memory", "82=02", "--memory", "1301=0a05", "--record", env().path("station.rec")}
                        + extra)) {
            ADD_FAILURE() << sim->errorText().toStdString();
            return -1000;
        }
        manager.CreateComModuleByStatType(0, QStringLiteral("Depot 5"), nullptr, ds);
        // The manager does not hand the module back here; it is picked up from the global. The
        // cast gives null if that is anything but a QV module.
        module = qobject_cast<TQVComModule *>(GCurrentComModule);
        if (!module) {
            ADD_FAILURE() << "no QV module";
            return -1000;
        }
        module->SecurityCode = securityCode;
        module->ConnectTimeOut = 10;
        module->PacketTimeOut = 1;
        // Loopback TCP is the default. The address callback is called only now, with the station
        // running, because it may need the port the station was given.
        TAddress a;
        a.ConnectionType = 1;
        a.IPAddress = {"127.0.0.1", QByteArray::number(sim->tcpPort())};
        if (address)
            a = address(*sim);
        try {
            module->Connect(a, TCommSettings{9600, 0, 8, 1});
            return 0;
        } catch (Exception &e) {
            if (message)
                *message = e.Message();
            return module->GetFailureValue();
        }
    }
    QString item(const char *table, const char *field, int recordNo, int subRecordNo = 1)
    {
        const TArchiveItem *i = module->ArchiveLookup.Find(table, field, recordNo, subRecordNo);
        return i ? i->Value.toString() : QStringLiteral("<none>");
    }
    // How far the retrieval of a table has come, as kept in the data store. It outlives
    // ClearObjectList, which empties only the items in memory. The other values of the table
    // definition are read and dropped.
    int lastRecord(int table)
    {
        QString name;
        int32_t size = 0, time = 0, sig = 0, last = -1;
        float a = 0, b = 0;
        store.ReadDataStoreTableDef(kSite, table, name, size, time, a, b, sig, last);
        return last;
    }
    // Counts a text in the station's recording and gives 0 if the recording cannot be opened.
    // Connecting leaves entries too, so tests compare two counts. The blank at the end of "type=5
    // " keeps types such as 50 out of the count.
    int recorded(const QString &text)
    {
        QFile f(env().path("station.rec"));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count(text.toLatin1())) : 0;
    }

    QString dir;
    // Members are destroyed in reverse order, so the store goes after ds, which works over it, and
    // after the manager.
    DataStore store;
    TDataStore ds;
    TComManager manager;
    TQVComModule *module = nullptr;
    std::unique_ptr<SimulatorProcess> sim;
};
}

TEST_F(QVArchives, ArchiveRulesAndTheRecordLimit)
{
    ASSERT_EQ(connect(tableArgs()), 0);
    // Deliveries: the station's own net values where its table has them.
    module->RetrieveArchives(QStringList{"Delivery"});
    EXPECT_EQ(item("Delivery", "GrossDelivered", 1), "2000");
    EXPECT_EQ(item("Delivery", "NetDelivered", 1), "1960");
    EXPECT_EQ(item("Delivery", "NetDelivered", 2), "1000");
    EXPECT_EQ(item("Delivery", "StartTime", 1), "2026-03-02 10:00:00");
    EXPECT_EQ(item("Delivery", "StartWaterHeight", 1), "0");
    // Emptied between retrievals so that a later check cannot find an item left by an earlier one.
    module->ArchiveLookup.ClearObjectList();

    // Leak tests with a cut-off of 0.1: half of it is the limit.
    module->RetrieveArchives(QStringList{"Tank Leaks"});
    // The limit is 0.1 / 2 = 0.05: record 1 with 0.06 is above it and gives 99, record 2 with 0.04
    // is below it and gives 01.
    EXPECT_EQ(item("TankLeak", "ATLLeakReportType", 1), "99");
    EXPECT_EQ(item("TankLeak", "ATLLeakReportType", 2), "01");
    EXPECT_EQ(item("TankLeak", "ATLLeakTestDurInHrs", 1), "2");
    EXPECT_EQ(item("TankLeak", "ATLLeakTestPOfFVol", 2), "50");
    EXPECT_EQ(item("TankLeak", "EndGrossVol", 1), "5000");
    module->ArchiveLookup.ClearObjectList();

    // 120 alarm records: 98 a retrieval, the rest the next time.
    module->RetrieveArchives(QStringList{"Alarm"});
    EXPECT_EQ(lastRecord(2), 98);
    EXPECT_NE(item("Alarms", "CodePriAlarmCat", 98), "<none>");
    EXPECT_EQ(item("Alarms", "CodePriAlarmCat", 99), "<none>");
    EXPECT_EQ(item("Alarms", "CodeDeviceNumber", 2), "302");
    EXPECT_EQ(item("Alarms", "ATLCodeAlarmState", 1), "269");
    // Without this, items 23 to 98 of the first retrieval would still be there and the check for
    // no item 23 would fail.
    module->ArchiveLookup.ClearObjectList();
    module->RetrieveArchives(QStringList{"Alarm"});
    // The second retrieval goes on after record 98 and takes the other 120 - 98 = 22. The stored
    // progress counts the station's records, while the items are numbered from 1 again in each
    // retrieval.
    EXPECT_EQ(lastRecord(2), 120);
    EXPECT_NE(item("Alarms", "CodePriAlarmCat", 22), "<none>");
    EXPECT_EQ(item("Alarms", "CodePriAlarmCat", 23), "<none>");

    // Fetching the configuration again downloads image and definitions; the progress stays.
    const int images = recorded("type=5 "), definitions = recorded("type=14 ");
    module->VirtualFetchConfiguration();
    EXPECT_EQ(recorded("type=5 ") - images, 1);
    EXPECT_EQ(recorded("type=14 ") - definitions, 1);
    // The definitions were written anew, yet the progress is still 120. Starting from 0 would
    // fetch all the alarms a second time.
    EXPECT_EQ(lastRecord(2), 120);
    QString version;
    ASSERT_EQ(store.ReadDataStoreConfig(kSite, "StationQVSetup", "0", "SIBVersion", version), 0);
    EXPECT_EQ(version, "V1.2/SIB-2.03X");
}

TEST_F(QVArchives, LostSignatureFetchesTheDefinitionsTwiceThenGivesUp)
{
    // Flipping the lowest bit makes the station answer for table 3 with a signature that its own
    // definitions do not have. Downloading them again cannot cure that, so the retries must come
    // to an end.
    ASSERT_EQ(connect(tableArgs(QvStationData::signature(3) ^ 1)), 0);
    const int downloads = recorded("type=14 ");
    module->RetrieveArchives(QStringList{"Reconciliation"});
    EXPECT_EQ(recorded("type=14 ") - downloads, 2);
    // At least three requests for records: the first one and another after each of the two
    // downloads.
    EXPECT_EQ(recorded("type=9 trans") >= 3, true);
    // The counter is back at 0, so a later retrieval has its full number of tries. Giving up on
    // the table raises no exception and leaves the connection online.
    EXPECT_EQ(module->TableRetries, 0);
    // The tanks without records still answer with their object number.
    EXPECT_EQ(item("Reconciliation", "ObjNo", 1), "1");
    EXPECT_EQ(item("Reconciliation", "ObjNo", 2), "2");
    EXPECT_TRUE(module->ConnectStatus == csOnline);
}

TEST_F(QVArchives, SnapshotRowsAndAlarmItems)
{
    ASSERT_EQ(connect(tableArgs()), 0);
    // ZtCommand takes the code as a variable that it can change, as "C07" turning into "C0701"
    // shows below. The second snapshot passes this string as the first call left it.
    QString code = "201";
    module->ZtCommand(code, "00");
    const struct {
        const char *table, *field;
        int recordNo;
        const char *value;
    } rows[] = {
        {"TankSnapshot", "GrossVol", 2, "9500"},      {"TankSnapshot", "Height", 1, "40"},       {"TankSnapshot", "Ullage", 1, "8000"},
        {"TankSnapshot", "OverfillAlarm", 1, "0"},    {"TankSnapshot", "OverfillAlarm", 2, "2"}, {"TankSnapshot", "HighWaterAlarm", 2, "2"},
        {"TankSnapshot", "ProductLowAlarm", 1, "0"},  {"TankSnapshot", "WaterVol", 2, "0"},      {"TankSnapshot", "Temp", 2, "16"},
        {"LiquidSensorStatus", "ObjNo", 1, "1"},      {"LiquidSensorStatus", "Status", 1, "7"},  {"VaporSensorStatus", "ObjNo", 1, "2"},
        {"VaporSensorStatus", "Status", 1, "0"},      {"TankConfiguration", "Config", 2, "1"},   {"TankConfiguration", "Config", 3, "0"},
        {"TankDiameter", "Diameter", 1, "96"},        {"Alarms", "CodePriAlarmCat", 1, "501"},   {"Alarms", "Data", 1, "9500"},
        {"Alarms", "CodePriAlarmCat", 2, "502"},      {"Alarms", "CodeDeviceNumber", 2, "302"},  {"Alarms", "CodePriAlarmCat", 3, "503"},
        {"Alarms", "CodeDeviceNumber", 3, "301"},     {"Alarms", "CurrentAlarm", 3, "TRUE"},     {"Alarms", "CodePriAlarmCat", 4, "<none>"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(item(r.table, r.field, r.recordNo), r.value) << r.table << "." << r.field << " " << r.recordNo;
    // Labels keep their trailing blanks up to 20 characters: the 11 of this one are followed by 9
    // blanks.
    EXPECT_EQ(item("ProductLabel", "Label", 1), QStringLiteral("Uleaded Reg").leftJustified(20));
    EXPECT_EQ(item("PrintHeader", "Header2", 1), QStringLiteral("MAIN ROAD").leftJustified(20));
    EXPECT_EQ(item("Alarms", "TimeRecorded", 1), "2026-03-04 05:00:00"); // in March: no daylight saving

    // No active tank: no tank rows, the sensors all the same.
    module->ArchiveLookup.ClearObjectList();
    // The setting is changed in the store while the module is connected, so the snapshot has to
    // read it for each command and not keep the value from the connect.
    ASSERT_EQ(store.WriteDataStoreConfig(kSite, "StationQVSetup", "0", "TankActive", "0"), 0);
    module->ZtCommand(code, "00");
    EXPECT_EQ(item("TankSnapshot", "ObjNo", 1), "<none>");
    EXPECT_EQ(item("LiquidSensorStatus", "Status", 1), "7");

    QString reconciliation = "C07";
    module->ArchiveLookup.ClearObjectList();
    module->ZtCommand(reconciliation, "01");
    EXPECT_EQ(reconciliation, "C0701");
    EXPECT_EQ(item("Reconciliation", "StartVolNet", 1), "4990");
    EXPECT_EQ(item("Reconciliation", "ARProductNumber", 1), "01");
    EXPECT_EQ(item("Reconciliation", "ARVarianceOverPeriod", 1), "0");
}

TEST_F(QVArchives, ConnectsThatAreRefused)
{
    // Byte 2 of the image holds the version. With 11 there, the connect ends with 121 although the
    // rest of the image is unchanged.
    QByteArray old = QvStationData::image();
    old[2] = char(11);
    ASSERT_TRUE(QvStationData::writeFile(dir + "/old", old));
    // One byte less than the image's 203, which the connect reports as 119 with both sizes.
    ASSERT_TRUE(QvStationData::writeFile(dir + "/short", QvStationData::image().chopped(1)));
    const struct {
        QString config;
        QByteArray code;
        int failure;
        const char *text;
    } cases[] = {
        {dir + "/old", "4321", 121, "Version 11 is not supported.  Contact Brightwell for an upgrade."},
        {dir + "/short", "4321", 119, "Expected 203 but received 202 bytes of configuration data from the QV."},
        {dir + "/config", "1234", 117, "Connection attempt was unsuccessful!"},
    };
    for (const auto &c : cases) {
        QString message;
        EXPECT_EQ(connect({"--config-file", c.config}, c.code, &message), c.failure) << c.text;
        EXPECT_TRUE(message.contains(c.text)) << message.toStdString();
        // There is no connection to close after a refusal. The store is emptied as well, so that
        // what one case stored, such as a version, cannot affect the next.
        manager.DestroyComModule();
        module = nullptr;
        store.ClearDataStore(kSite);
    }
}

// The configured code read as four digits; a code that is no number falls back on the setting
// System/QVDefaultSecurityCode (5172 unless set).
TEST_F(QVArchives, SecurityCodeGuessesAndTheDefaultSetting)
{
    // The order counts: a saved setting stays for the cases after it, so the one that expects the
    // built-in default comes before the one that saves 777. Eleven nines do not fit a 32-bit
    // integer, which is why that code falls back on the setting, while "4-3-2-1" only loses its
    // dashes.
    const struct {
        QByteArray configured;
        int stationCode;
        const char *setting; // nullptr: not set
    } cases[] = {{"12", 12, nullptr}, {"4-3-2-1", 4321, nullptr}, {"99999999999", 5172, nullptr}, {"99999999999", 777, "777"}};
    for (const auto &c : cases) {
        if (c.setting)
            ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "QVDefaultSecurityCode", c.setting));
        QStringList args{"--security", QString::number(c.stationCode)};
        // The station is started with the code the module is expected to work out. Since a wrong
        // code is refused with 117, a result of 0 shows that the right one was sent.
        EXPECT_EQ(connect(args, c.configured), 0) << c.configured.constData();
        EXPECT_EQ(module->SecurityCodeValue, c.stationCode);
        module->Disconnect(true);
        manager.DestroyComModule();
        module = nullptr;
    }
}

// Over a modem: only the speeds of the 300, 1200 and 9600 classes are accepted.
TEST_F(QVArchives, ModemSpeedsOutsideTheBaudClassesAreRefused)
{
    ModemList::Register();
    // One modem at index 0. Its name has to equal the CommResource of the address below, and its
    // port, COM3, is the number that setDeviceName ties to the simulated device.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "ModemCount", "1");
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "Model0", "Test Modem");
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "AttachedTo0", "COM3");
    const struct {
        int speed, failure;
    } cases[] = {{2400, 116}, {14400, 116}, {9600, 0}};
    for (const auto &c : cases) {
        // Declared outside the callback so that the simulated modem is still running during the
        // checks and the Disconnect, and inside the loop so that each speed has its own.
        std::unique_ptr<SimulatorProcess> modem;
        QString message;
        // Runs within connect(), after the station has started, because the modem simulator needs
        // the station's port. Failures use EXPECT_, as the lambda returns an address and ASSERT_
        // would not compile.
        const int failure = connect({}, "4321", &message, [&](const SimulatorProcess &station) {
            modem = std::make_unique<SimulatorProcess>(QStringLiteral("modemsim"));
            EXPECT_TRUE(modem->start({"--console-port", QString::number(station.tcpPort()), "--speed", QString::number(c.speed)}))
                << modem->errorText().toStdString();
            EXPECT_TRUE(SerialPortNames::setDeviceName(3, modem->ptyPath()));
            TAddress a;
            a.ConnectionType = 2;
            a.CommResource = "Test Modem";
            a.PhoneNumber = "5551234";
            return a;
        });
        EXPECT_EQ(failure, c.failure) << c.speed << " " << message.toStdString();
        if (c.failure)
            EXPECT_TRUE(message.contains(QString("Cannot connect to an QV at %1 baud.").arg(c.speed))) << message.toStdString();
        else
            EXPECT_EQ(module->LineSpeedInUse, 9600);
        // After a refused speed Disconnect may throw; that is not what is tested here, and the
        // module must be destroyed before the next speed.
        try {
            module->Disconnect(true);
        } catch (...) {
        }
        manager.DestroyComModule();
        module = nullptr;
    }
}

// A station clock more than a day away from the computer's gets the advice to set it.
TEST_F(QVArchives, ClockFarFromTheComputersGetsAWarning)
{
    // The limit of 24 hours is tried from both sides, 23 and 25, and with a station clock that is
    // behind as well as one that is ahead.
    const struct {
        int hours;
        bool warned;
    } cases[] = {{23, false}, {25, true}, {-25, true}};
    for (const auto &c : cases) {
        // qvsim keeps its clock on UTC; the station's own is local time.
        const int offset = c.hours * 3600 + QDateTime::currentDateTime().offsetFromUtc();
        // The offset adds the computer's own distance from UTC. In a zone two hours ahead of UTC,
        // 25 hours become 90000 + 7200 = 97200 seconds.
        ASSERT_EQ(connect({"--clock-offset", QString::number(offset), "--memory", "82=00"}), 0);
        QFile log(module->StatusLogFileName());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().contains("You may want to adjust the clock at the QV."), c.warned) << c.hours;
        // The 60 seconds allow for the time that passes between the connect and this line.
        EXPECT_LE(qAbs(module->StationClockAtConnect.secsTo(QDateTime::currentDateTime().addSecs(c.hours * 3600))), 60);
        module->Disconnect(true);
        manager.DestroyComModule();
        module = nullptr;
    }
}

// Faults mended: a warning while the connect reads the station still stores the call time.
TEST_F(QVArchives, WarningAfterTheConnectStillStoresLastCalled)
{
    // The client's data store answers the station version's write with a warning.
    bool warned = false;
    // The original function is kept before it is replaced, and the new one calls this copy;
    // calling through ds would make it call itself. It has to be in place before connect(), which
    // hands ds to the module.
    const auto write = ds.WriteConfigDataStore;
    ds.WriteConfigDataStore = [&, write](const QString &o, const QString &i, const QString &p, const QString &v) {
        // Only the first write of the version fails; writes after it reach the store, so the call
        // time can be stored.
        if (!warned && p == QLatin1String("Version")) {
            warned = true;
            throw ENonFatalError(QStringLiteral("The data store is busy."));
        }
        write(o, i, p, v);
    };
    ASSERT_EQ(connect(tableArgs()), 0);
    EXPECT_TRUE(warned);
    QString lastCalled;
    EXPECT_EQ(store.ReadDataStoreConfig(kSite, "Stations", "0", "LastCalled", lastCalled), 0);
    EXPECT_FALSE(lastCalled.isEmpty());
}

// Alarm items made from station codes: one per record, under the record's own row, so a later
// record does not overwrite an earlier one's item.
TEST_F(QVArchives, AlarmItemsFromCodesKeepOneRowPerRecord)
{
    QString error;
    ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
    // Makes the vGROSS field of a leak record a station code, and the next row turns code 5000
    // into definition 601. Both leak records carry 5000 there, so each one yields an alarm item.
    ASSERT_TRUE(ZtDefinitions::exec("INSERT INTO [ArchiveFieldDef] ([ArchiveDefNo], [DataName], [DataField], [ArchiveField],"
                                    " [StructureNo]) VALUES (205, 'LEAKS', 'vGROSS', 'CodeDefNo', 0)", {}));
    ASSERT_TRUE(ZtDefinitions::exec("INSERT INTO [CodeDef] ([ArchiveTable], [QVCode], [CodeString], [CodeDefNo], [Alarm])"
                                    " VALUES ('TankLeak', 5000, 'Leak Alarm', 601, -1)", {}));
    ZtDefinitions::close();
    ASSERT_EQ(connect(tableArgs()), 0);
    module->RetrieveArchives(QStringList{"Tank Leaks"});
    for (int record : {1, 2}) {
        SCOPED_TRACE(record);
        // Both items have record number 205, the ArchiveDefNo inserted above. Only the sub-record
        // number, 1 or 2, keeps them apart.
        EXPECT_EQ(item("Alarms", "CodeDefNo", 205, record), "601");
        EXPECT_EQ(item("Alarms", "TimeRecorded", 205, record), "2026-03-03 00:00:00");
    }
}

// An abort during a retrieval names the record where it stopped, not record 0.
TEST_F(QVArchives, AbortNamesTheRecordWhereTheRetrievalStopped)
{
    ASSERT_EQ(connect(tableArgs()), 0);
    QTimer watch;
    // Written with QObject:: because a plain connect would mean the fixture's own method. An
    // interval of 0 fires whenever events are processed, so the check runs while RetrieveArchives
    // waits for the station, and asks for the abort once the third alarm item is there.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (item("Alarms", "CodePriAlarmCat", 3) != "<none>")
            module->SetRequestAbort(true);
    });
    watch.start(0);
    QString message;
    try {
        module->RetrieveArchives(QStringList{"Alarm"});
    } catch (Exception &e) {
        message = e.Message();
    }
    watch.stop();
    const QRegularExpressionMatch m = QRegularExpression("aborted at record (\\d+)\\.").match(message);
    ASSERT_TRUE(m.hasMatch()) << message.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 3) << message.toStdString();
    // The record in the message is also the stored progress, so the next retrieval goes on from
    // the place the user was told.
    EXPECT_EQ(m.captured(1).toInt(), lastRecord(2)) << message.toStdString();
}

// A definition database without the station's configuration layout says so and names the
// command that loads one, in place of a size that cannot match.
TEST_F(QVArchives, StationWithoutDefinitionRowsSaysSoAndNamesTheImport)
{
    QString error;
    ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
    ASSERT_TRUE(ZtDefinitions::exec("DELETE FROM [QVColumnsDef]", {}));
    ZtDefinitions::close();
    QString message;
    // The same failure value as an image of the wrong size, so only the message tells the two
    // apart; the last check makes sure that the size text is not used.
    EXPECT_EQ(connect(tableArgs(), "4321", &message), 119);
    EXPECT_TRUE(message.contains("holds no configuration layout (QVColumnsDef) for QV version 12")) << message.toStdString();
    EXPECT_TRUE(message.contains("ombrix_setupdb --import-definitions FILE.sql")) << message.toStdString();
    EXPECT_FALSE(message.contains("Expected 0")) << message.toStdString();
}

// An archive type without definition rows for the station's version names the import too.
TEST_F(QVArchives, ArchiveTypeWithoutDefinitionRowsNamesTheImport)
{
    // The connect comes first, with all rows in place. The rows are deleted only afterwards, so it
    // is the retrieval that finds none.
    ASSERT_EQ(connect(tableArgs()), 0);
    QString error;
    ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
    ASSERT_TRUE(ZtDefinitions::exec("DELETE FROM [ArchiveDef] WHERE [ArchiveType] = 'Alarm'", {}));
    ZtDefinitions::close();
    EXPECT_THROW(module->RetrieveArchives(QStringList{"Alarm"}), Exception);
    // The advice is looked for in the status log, not in the exception's message.
    QFile log(module->StatusLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString status = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(status.contains("holds no archive definition (ArchiveDef) for \"Alarm\" of QV version 12")) << status.toStdString();
    EXPECT_TRUE(status.contains("ombrix_setupdb --import-definitions FILE.sql")) << status.toStdString();
}
