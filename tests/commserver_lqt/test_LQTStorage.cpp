// Storing what an LQT conversation read: the 4000 command set over a station's printed reports,
// then the data module into the real station tables, for two stations of their own numbers.
#include "LqtReports.h"
#include "LqtWorld.h"
#include "OmbrixFixture.h"
#include "dm_LQTCom.h"
#include "uLQTCmdCom.h"
#include "TrellonServerExTypes.h"
#include <gtest/gtest.h>

namespace {
class LQTStorageTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        ASSERT_EQ(store.OpenDataStore("TrellonDataStore"), 0);
    }
    void TearDown() override
    {
        closeLqtScalars();
        store.CloseDataStore();
        OmbrixTest::TearDown();
    }

    // A command set whose station answers every "S" with this report (and counts them).
    std::unique_ptr<TLQTCmdCom> commandSet(TLQTComModule &m, const LqtReports::Status &s, int *sent = nullptr)
    {
        const QByteArray status = LqtReports::statusReport(s);
        auto sender = [status, sent](const QByteArray &line, QByteArray &reply) {
            if (sent)
                ++*sent;
            reply = line == "S\r" ? status : LqtReports::programmingReport();
        };
        if (s.model == 2000)
            return std::make_unique<TLQT2000CmdCom>(&m, sender);
        if (s.model == 3000)
            return std::make_unique<TLQT3000CmdCom>(&m, sender);
        return std::make_unique<TLQT4000CmdCom>(&m, sender);
    }

    QVariant trellon2(const QString &sql, const QVariantList &v = {}) { return lqtScalar("Trellon2", sql, v); }
    QVariant settings(const QString &sql, const QVariantList &v = {}) { return lqtScalar("Trellon2LQT", sql, v); }
    QVariant history(const QString &sql, const QVariantList &v = {}) { return lqtScalar("Trellon2Archives", sql, v); }

    DataStore store;
};
}

TEST_F(LQTStorageTest, A4000WithTwoPumpsStoredTwiceUnderItsOwnNumber)
{
    LqtStation a(store, 11, "4000"), b(store, 12, "2000");
    TdmLQTCom data(a.module.get());
    LqtReports::Status s;
    s.alarms[0][1] = "2"; // prior liquid on sensor 2: marked, no row
    auto set = commandSet(*a.module, s);
    TLQT4000Config config;
    set->GetConfig(config);
    EXPECT_EQ(config.NumPumps, 2);
    EXPECT_EQ(config.Location, "DEPOT FIVE");
    for (int round = 0; round < 2; ++round) {
        data.SaveConfig(config);
        TLQT4000Archives archives;
        archives.Clear();
        set->GetArchives(archives);
        data.SaveArchives(config, archives);
    }
    const int statNo = data.StationNumber();
    EXPECT_GT(statNo, 0);

    // Sensors 1 to 6 with targets, 7 and 8 absent; line sensors 1 and 2; the auto dialler.
    EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE StatNo = ? AND Enabled <> 0", {statNo}).toInt(), 6 + 2 + 1);
    EXPECT_EQ(trellon2("SELECT count(*) FROM Nodes WHERE StatNo = ?", {statNo}).toInt(), 2);
    EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE ReconLink <> ObjNo").toInt(), 0);
    EXPECT_EQ(trellon2("SELECT ObjName FROM Objects WHERE StatNo = ? AND Channel = 0", {statNo}).toString(), "LQT Auto Dial");
    const int sensor3 = trellon2("SELECT ObjNo FROM Objects WHERE ObjName = 'Sensor #3' AND StatNo = ?", {statNo}).toInt();
    EXPECT_EQ(settings("SELECT ProbeTarget FROM LQTProbeTarget WHERE StatNo = ? AND ObjNo = ?", {statNo, sensor3}).toInt(), -1);
    EXPECT_EQ(settings("SELECT count(*) FROM LQTProbeTarget WHERE StatNo = ?", {statNo}).toInt(), 6);
    EXPECT_EQ(settings("SELECT PhoneNumber FROM LQTCallBack WHERE StatNo = ?", {statNo}).toString(), "555-0123456");
    EXPECT_EQ(settings("SELECT PumpShutdownMinutes || '/' || PumpShutdownMode FROM PumpConfig WHERE StatNo = ?", {statNo}).toString(), "30/1");

    // Each save appends: current liquid 1 and 2 (7), vapor 4 (13), air in line 2 (15), pumps 1 and 2
    // current, 2 prior (156); the first save's rows are no longer current.
    const QString codes = "SELECT group_concat(CodeDefNo || ':' || CurrentAlarm, ' ') FROM (SELECT CodeDefNo, CurrentAlarm FROM Alarms"
                          " WHERE StatNo = ? AND ID > (SELECT max(ID) / 2 FROM Alarms) ORDER BY CodeDefNo, CurrentAlarm)";
    EXPECT_EQ(history(codes, {statNo}).toString(), "7:-1 7:-1 13:-1 15:-1 156:-1 156:-1 156:0");
    EXPECT_EQ(history("SELECT count(*) FROM Alarms WHERE StatNo = ?", {statNo}).toInt(), 14);
    EXPECT_EQ(history("SELECT count(*) FROM Alarms WHERE CurrentAlarm <> 0 AND ID <= 7").toInt(), 0);
    EXPECT_EQ(trellon2("SELECT AlarmStatus FROM Objects WHERE ObjName = 'Sensor #2' AND StatNo = ?", {statNo}).toInt(), 1);
    // Leak tests of lines 1 and 2: standard 1 dated (153), 2 NA (34); precision 1 NA, 2 dated (151).
    EXPECT_EQ(history("SELECT group_concat(CodeDefNo, ' ') FROM (SELECT CodeDefNo FROM LineLeaks WHERE ID <= 4 ORDER BY ID)").toString(),
              "153 34 34 151");
    EXPECT_EQ(history("SELECT EndTime FROM LineLeaks WHERE ID = 1").toDateTime(), QDateTime(QDate(2003, 1, 14), QTime(9, 0)));
    EXPECT_TRUE(history("SELECT EndTime FROM LineLeaks WHERE ID = 2").isNull());

    // Fault mended: another station's rows carry another number.
    TdmLQTCom other(b.module.get());
    auto set2000 = commandSet(*b.module, LqtReports::Status{2000});
    TLQT2000Config c2000;
    set2000->GetConfig(c2000);
    other.SaveConfig(c2000);
    EXPECT_EQ(other.StationNumber(), statNo + 1);
    EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE StatNo = ?", {statNo + 1}).toInt(), 4 + 1);
    EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE StatNo = ?", {statNo}).toInt(), 6 + 2 + 1);
    // The number is the station's own from now on.
    TdmLQTCom again(a.module.get());
    EXPECT_EQ(again.StationNumber(), statNo);
}

TEST_F(LQTStorageTest, PumpCountsAndModels)
{
    LqtStation a(store, 11, "9000");
    TdmLQTCom data(a.module.get());
    for (const auto &[pumps, sensors, lines] : {std::tuple{0, 8, 0}, std::tuple{4, 4, 4}}) {
        TLQT4000Config config;
        config.NumPumps = pumps;
        data.SaveConfig(config);
        EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE Enabled <> 0 AND ObjName LIKE 'Sensor #%'").toInt(), sensors) << pumps;
        EXPECT_EQ(trellon2("SELECT count(*) FROM Objects WHERE Enabled <> 0 AND ObjName LIKE 'Line Sensor #%'").toInt(), lines) << pumps;
    }
    // Fault mended: a count outside 0 to 4 is refused before any channel is addressed.
    const int objects = trellon2("SELECT count(*) FROM Objects").toInt();
    TLQT4000Config bad;
    bad.NumPumps = 5;
    EXPECT_THROW(data.SaveConfig(bad), ENonFatalError);
    TLQT4000Archives archives;
    archives.Clear();
    EXPECT_THROW(data.SaveArchives(bad, archives), ENonFatalError);
    EXPECT_EQ(trellon2("SELECT count(*) FROM Objects").toInt(), objects);
    EXPECT_THROW(data.SetVersion(5000), EFatalError);
    data.SetVersion(3000);
    EXPECT_EQ(data.Version(), 3000);
}

TEST_F(LQTStorageTest, CommandSetRetries)
{
    LqtStation a(store, 11, "4000");
    // A 4000 whose pump count cannot be read: ten attempts, each sends "S" again but the items
    // already read stay read; the error carries the last attempt's message.
    LqtReports::Status s;
    s.pumps = "?";
    int sent = 0;
    auto set = commandSet(*a.module, s, &sent);
    TLQT4000Config config;
    try {
        set->GetConfig(config);
        ADD_FAILURE() << "no failure";
    } catch (const ENonFatalError &e) {
        EXPECT_TRUE(e.Message().startsWith("Could not get LQT Configuration.  [LQT4000CmdCom.GetConfig]\r\n")) << e.Message().toStdString();
        EXPECT_EQ(e.Message().count("Error extracting number of pumps."), 1);
    }
    EXPECT_EQ(sent, 10);
    EXPECT_TRUE(config.Extracted4000[0] && !config.Extracted4000[1] && config.Extracted4000[2]);

    // A station that never answers with a readable clock or "ALARM RESET".
    auto silent = std::make_unique<TLQT4000CmdCom>(a.module.get(), [&](const QByteArray &, QByteArray &reply) {
        ++sent;
        reply = "?\r\n";
    });
    sent = 0;
    EXPECT_THROW(silent->GetClock(), ENonFatalError);
    EXPECT_EQ(sent, 10);
    sent = 0;
    try {
        silent->ResetAlarms();
    } catch (const ENonFatalError &e) {
        EXPECT_EQ(e.Message(), "Could not reset LQT Alarms.  [LQTCmdCom.ResetAlarms]");
    }
    EXPECT_EQ(sent, 10);
    try {
        silent->GetVersion();
    } catch (const ENonFatalError &e) {
        EXPECT_EQ(e.Message(), "Could not get LQT Clock.  [LQTCmdCom.GetVersion]");
    }
    TLQT2000Config wrong;
    try {
        silent->GetConfig(wrong);
    } catch (const ENonFatalError &e) {
        EXPECT_EQ(e.Message(), "Bad LQTConfig Class. [LQT4000CmdCom.GetConfig]");
    }
}

// The stand-alone module is made by its class name only: no equipment type selects it.
TEST_F(LQTStorageTest, ModuleByClassNameAndModelChoice)
{
    uLQTCom::Register();
    EXPECT_TRUE(ComModuleClasses::ClassNameForEquipmentType(oetLQT).isEmpty());
    TComManager manager;
    TComModule *made = manager.CreateComModuleByClassType("TLQTComModule", oetLQT, "Depot 5", nullptr, QvDataStore::over(store, 11));
    auto *module = qobject_cast<TLQTComModule *>(made);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->StatDefNo, 4);
    const struct {
        const char *version;
        const char *message;
    } cases[] = {{"5000", "Unknown LQT model. [LQTComModule.Connect]"}, {"", "'' is not a valid integer value"}};
    for (const auto &c : cases) {
        module->SetStoredVersion(c.version);
        try {
            module->VirtualConnect();
            ADD_FAILURE() << c.version;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(module->CmdCom, nullptr) << "no record or line before the model is known";
    }
    manager.DestroyComModule();
    ComModuleClasses::UnregisterClass("TLQTComModule");
}
