// The console reply layouts that "Trellon" ships: for each console command a station module
// answers, the archive values the module writes give a reply that passes the reply check and
// that the suite's own decoders store with the right values.
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "ReplyRoadState.h"
#include "SiteSetupRecord.h"
#include "uTempDataStore.h"
#include "unt_CommandParser.h"
#include <QSqlDatabase>
#include <functional>

namespace {
// Some check queries below repeat this number as a literal 21, so both must change together.
constexpr int kSite = 21;
const QString kWhen = QStringLiteral("2026-12-17 06:30:00");
// The stored alarms as category/type/tank, by tank.
const char *kAlarms = "SELECT group_concat(c, ' ') FROM (SELECT a.[Alarm Category] || '/' || a.[Alarm Type] || '/' || t.[Tank Number] AS c"
                      " FROM [Alarm Data] a JOIN [Tank Setup Information] t ON t.[Tank ID] = a.[Device ID] ORDER BY t.[Tank Number])";

// The archive values a station module writes for one command.
class Archive {
public:
    // The parser is given the address of this list and the test expects it to be empty after the
    // reply is built, so an Archive serves for one command only.
    TMTblArchiveData list;
    // Every value travels as text, numbers and times included. The record number ties together the
    // fields that belong to one tank, alarm or sensor.
    void add(const QString &table, const QString &field, const QString &value, int record = 1, int sub = 1)
    {
        list.Add({table, field, record, sub, value});
    }
    // Writes one tank's inventory under a record number equal to the tank number. Net volume and
    // ullage follow from the gross volume: 5000 gives 4980 net and 4000 ullage, as for a tank that
    // holds 9000.
    void snapshot(int tank, double gross)
    {
        const QString t = QString::number(tank);
        add("TankSnapshot", "ObjNo", t, tank);
        add("TankSnapshot", "TimeRecorded", kWhen, tank);
        for (const auto &[field, value] : QList<std::pair<QString, double>>{{"GrossVol", gross}, {"NetVol", gross - 20},
                 {"Ullage", 9000 - gross}, {"Height", 40.5}, {"Water", 0.5}, {"Temp", 15}, {"WaterVol", 0}})
            add("TankSnapshot", field, QString::number(value), tank);
    }
    // An alarm as the QV module writes it: its code number, the device's code number.
    void alarm(int row, int code, int device)
    {
        // The same code is written as category and as type, and the decoders are expected to split
        // it. Code 502 on device 1 goes in as 502, 502 and 601, and is read back from the database
        // as 02/05/1.
        add("Alarms", "CodePriAlarmCat", QString::number(code), row);
        add("Alarms", "CodePriAlarmType", QString::number(code), row);
        add("Alarms", "CodeDeviceNumber", QString::number(600 + device), row);
        add("Alarms", "TimeRecorded", kWhen, row);
    }
    void headers()
    {
        // Header lines are padded with spaces to 20 characters, as the product labels are further
        // down; the check queries trim them again.
        for (int h = 1; h <= 4; ++h)
            add("PrintHeader", QString("Header%1").arg(h), QString("HEADER LINE %1").arg(h).leftJustified(20));
    }
    void values(const QString &table, int record, int sub, const QList<std::pair<QString, QString>> &fields)
    {
        for (const auto &[field, value] : fields)
            add(table, field, value, record, sub);
    }
};

// One command's round trip: fill writes the archive values, the reply is built and dispatched, and
// then check is run on the database. The expected value and the query result are both turned into
// text before they are compared, so the number 2 and the text "2" count as equal.
struct Case {
    const char *command; // the code the module leaves (code + item for C07 and 503)
    std::function<void(Archive &)> fill;
    const char *check;   // SQL whose first value is the expected one
    QVariant expected;
    // Handed on to the dispatch unchanged. It is set for the cases whose check reads the tank or
    // site setup tables for new values, and left false for those that look at collected data.
    bool display = false;
};

// The fill functions are only stored here and run later inside the test, so building this list
// needs neither a database nor a parser.
QList<Case> cases()
{
    return {
        {"201", [](Archive &a) { a.snapshot(1, 5000); a.snapshot(2, 6000); },
         "SELECT count(*) || ':' || CAST(sum([Volume]) AS INTEGER) FROM [Inventory Data]", "2:11000"},
        {"113", [](Archive &a) { a.headers(); a.alarm(1, 502, 1); a.alarm(2, 504, 2); },
         kAlarms, "02/05/1 02/04/2"},
        {"111", [](Archive &a) { a.alarm(1, 502, 1); a.alarm(2, 503, 3); },
         kAlarms, "02/05/1 02/03/3"},
        {"112", [](Archive &a) { a.alarm(1, 504, 2); },
         kAlarms, "02/04/2"},
        {"202",
         [](Archive &a) {
             // Tank 1 is named without any delivery fields, and its record must not be stored
             // ahead of tank 2's. The delivery of tank 2 is 6000 - 2000 = 4000, hence the expected
             // 2:4000.
             a.add("Delivery", "ObjNo", "1", 1);
             a.values("Delivery", 2, 1, {{"ObjNo", "2"}, {"StartTime", "2026-12-17 07:00:00"}, {"EndTime", "2026-12-17 07:40:00"},
                                         {"StartGrossVol", "2000"}, {"StartNetVol", "1990"}, {"StartWaterHeight", "0"},
                                         {"StartTemp", "15"}, {"EndGrossVol", "6000"}, {"EndNetVol", "5970"},
                                         {"EndWaterHeight", "0"}, {"EndTemp", "16"}, {"StartHeight", "17"}, {"EndHeight", "50.25"}});
         },
         "SELECT t.[Tank Number] || ':' || CAST(d.[Ending Volume] - d.[Starting Volume] AS INTEGER) FROM [Delivery Data] d"
         " JOIN [Tank Setup Information] t ON t.[Tank ID] = d.[Tank ID]", "2:4000"},
        {"20B",
         [](Archive &a) {
             // The delivered volume agrees with the start and end volumes, 6000 - 2000 = 4000. The
             // check only counts rows, so it shows that one was stored but not what it holds.
             a.values("Delivery", 1, 1, {{"ObjNo", "1"}, {"StartTime", "2026-12-17 07:00:00"}, {"EndTime", "2026-12-17 07:40:00"},
                                         {"StartGrossVol", "2000"}, {"EndGrossVol", "6000"}, {"GrossDelivered", "4000"},
                                         {"NetDelivered", "3980"}});
         },
         "SELECT count(*) FROM [Adjusted Delivery Data]", 1},
        {"207",
         [](Archive &a) {
             // Tank 1 has a complete test result while tank 2 below has nothing but its number.
             // The volume expected in the first row, 5000, is the EndGrossVol given here.
             a.values("TankLeak", 1, 1, {{"ObjNo", "1"}, {"ATLLeakReportType", "01"}, {"StartTime", "2026-12-17 01:00:00"},
                                         {"ATLLeakTestDurInHrs", "2"}, {"EndGrossVol", "5000"}, {"ATLLeakTestPOfFVol", "50"}});
             a.add("TankLeak", "ObjNo", "2", 2);
         },
         "SELECT t.[Tank Number] || ':' || CAST(l.[Volume] AS INTEGER) FROM [Tank Leak Test Compliance Data] l"
         " JOIN [Tank Setup Information] t ON t.[Tank ID] = l.[Tank ID]", "1:5000"},
        {"301",
         [](Archive &a) {
             // A sensor with status 0 is stored just like one with status 7, so two rows are
             // expected and not one.
             a.values("LiquidSensorStatus", 1, 1, {{"ObjNo", "1"}, {"Status", "0"}});
             a.values("LiquidSensorStatus", 2, 1, {{"ObjNo", "2"}, {"Status", "7"}});
         },
         "SELECT count(*) FROM [Sensor Test Compliance Data]", 2},
        {"306", [](Archive &a) { a.values("VaporSensorStatus", 1, 1, {{"ObjNo", "1"}, {"Status", "5"}}); },
         "SELECT count(*) FROM [Sensor Test Compliance Data]", 1},
        {"311", [](Archive &a) { a.values("GWSensorStatus", 1, 1, {{"ObjNo", "2"}, {"Status", "6"}}); },
         "SELECT [Sensor Status] FROM [Sensor Test Compliance Data]", "0006"},
        {"341", [](Archive &a) { a.values("TypeASensorStatus", 1, 1, {{"ObjNo", "1"}, {"Status", "0"}}); },
         "SELECT count(*) FROM [Sensor Test Compliance Data]", 1},
        {"346", [](Archive &a) { a.values("TypeBSensorStatus", 1, 1, {{"ObjNo", "2"}, {"Status", "7"}}); },
         "SELECT [Sensor Status] FROM [Sensor Test Compliance Data]", "0007"},
        {"373",
         [](Archive &a) { a.values("LineLeaks", 1, 1, {{"ObjNo", "1"}, {"EndTime", "2026-12-17 05:10:00"}}); },
         "SELECT count(*) FROM [Line Leak Test Compliance Data]", 1},
        {"C0701",
         [](Archive &a) {
             // The figures balance: 5580 opening + 3980 delivered - 4580 dispensed = 4980, which
             // is both the calculated and the ending volume, so the variance is 0.
             a.values("Reconciliation", 1, 1, {{"ObjNo", "1"}, {"StartTime", "2026-12-16 00:00:00"}, {"EndTime", "2026-12-17 00:00:00"},
                                               {"StartVolNet", "5580"}, {"DeliveredNet", "3980"}, {"DispensedNet", "4580"},
                                               {"ARManualAdjustments", "0"}, {"ARCalculatedInventoryVol", "4980"},
                                               {"EndVolNet", "4980"}, {"EndWater", "0.5"}, {"ARVarianceOverPeriod", "0"}});
         },
         "SELECT CAST([Opening Volume] AS INTEGER) || ':' || CAST([Deliveries] AS INTEGER) FROM [DPX Data]", "5580:3980"},
        {"C0700",
         [](Archive &a) {
             // Here the balance is off on purpose: 3000 - 500 = 2500 is calculated but the tank
             // ends at 2490. The variance of -10 shows that a negative number survives the way
             // through the reply.
             a.values("Reconciliation", 1, 1, {{"ObjNo", "2"}, {"StartTime", "2026-12-16 00:00:00"}, {"EndTime", "2026-12-17 00:00:00"},
                                               {"StartVolNet", "3000"}, {"DeliveredNet", "0"}, {"DispensedNet", "500"},
                                               {"ARManualAdjustments", "0"}, {"ARCalculatedInventoryVol", "2500"},
                                               {"EndVolNet", "2490"}, {"EndWater", "0"}, {"ARVarianceOverPeriod", "-10"}});
         },
         "SELECT CAST([Metered Sales] AS INTEGER) || ':' || CAST([variance] AS INTEGER) FROM [DPX Data]", "500:-10"},
        {"601",
         [](Archive &a) {
             // Eight tanks are written although SetUp creates only four rows, so tanks 5 to 8 must
             // not add any. Config 1 is stored as flag 2 and config 0 as flag 1, which makes 2211
             // for tanks 1 to 4.
             for (int t = 1; t <= 8; ++t)
                 a.values("TankConfiguration", t, 1, {{"ObjNo", QString::number(t)}, {"Config", t <= 2 ? "1" : "0"}});
         },
         "SELECT group_concat([Active Flag], '') FROM (SELECT * FROM [Tank Setup Information] WHERE [Site ID] = 21 "
         "ORDER BY [Tank Number])", "2211", true},
        {"602",
         [](Archive &a) {
             a.values("ProductLabel", 1, 1, {{"ObjNo", "1"}, {"Label", QString("Uleaded Reg").leftJustified(20)}});
             a.values("ProductLabel", 2, 1, {{"ObjNo", "2"}, {"Label", QString("Unleaded Plus").leftJustified(20)}});
         },
         "SELECT trim([Label]) FROM [Tank Setup Information] WHERE [Site ID] = 21 AND [Tank Number] = 2", "Unleaded Plus", true},
        {"607",
         [](Archive &a) {
             // The two diameters differ and the second is the one checked, so storing the first
             // value for both tanks would show up as 96 instead of 120.
             a.values("TankDiameter", 1, 1, {{"ObjNo", "1"}, {"Diameter", "96"}});
             a.values("TankDiameter", 2, 1, {{"ObjNo", "2"}, {"Diameter", "120"}});
         },
         "SELECT CAST([Diameter] AS INTEGER) FROM [Tank Setup Information] WHERE [Site ID] = 21 AND [Tank Number] = 2", 120, true},
        {"50302", [](Archive &a) { a.headers(); },
         "SELECT trim([Header2]) FROM [Site Setup] WHERE [Site ID] = 21", "HEADER LINE 2", true},
        {"50304", [](Archive &a) { a.headers(); },
         "SELECT trim([Header4]) FROM [Site Setup] WHERE [Site ID] = 21", "HEADER LINE 4", true},
    };
}

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it a Case would be shown as raw bytes, because it has no stream operator.
void PrintTo(const Case &c, std::ostream *os) { *os << c.command; }

// Gives each case a site with four tanks, two sensors of each of five types and one line, so that
// the device numbers in the replies have setup rows to belong to. The current site is global,
// which is why the state is reset both before and after a case.
class ShippedLayouts : public OmbrixTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type]) VALUES (?, 'Depot', '6')", {kSite}));
        // All four tanks start with flag 2. The 601 case therefore proves a change for tanks 3 and
        // 4, which must end at 1.
        for (int t = 1; t <= 4; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)",
                             {kSite, t}));
        // Five types with two numbers each make ten rows, and the sensor cases use no ObjNo other
        // than 1 and 2.
        for (int type : {3, 4, 7, 8, 12})
            for (int s = 1; s <= 2; ++s)
                ASSERT_TRUE(exec("INSERT INTO [Sensor Setup Information] ([Site ID], [Sensor Number], [Type]) VALUES (?, ?, ?)",
                                 {kSite, s, type}));
        ASSERT_TRUE(exec("INSERT INTO [Line Setup Information] ([Site ID], [Line Leak Number], [Type]) VALUES (?, 1, 21)", {kSite}));
        // Clears what an earlier case may have left behind before this case's own site values go
        // in.
        replies::ResetState();
        // Site and equipment type repeat the values of the inserted Site Setup row, so that the
        // global record and the database agree.
        CurrentSite().SiteID = kSite;
        CurrentSite().EquipmentType = QStringLiteral("6");
        CurrentSite().Units = QStringLiteral("1");
        CurrentSite().CollectSensorTest = 1;
    }
    void TearDown() override
    {
        // The reply state is cleared while the base fixture is still standing; the base class is
        // taken down last.
        replies::ResetState();
        OmbrixTest::TearDown();
    }
};
}

TEST_P(ShippedLayouts, ReplyIsCheckedDecodedAndStored)
{
    const Case &c = GetParam();
    Archive archive;
    c.fill(archive);
    QString reply;
    {
        // The builder reads the shipped rows of the template's "Trellon".
        TCommandParser parser(&archive.list);
        parser.BuildZtResponse(QString::fromLatin1(c.command), 2, reply);
    }
    // The reply has to repeat the command after the control character 1 and an i. The hex escape
    // ends before the i because i is not a hex digit; a command starting with a digit could not
    // follow the escape directly.
    EXPECT_TRUE(reply.startsWith(QStringLiteral("\x01i") + c.command)) << reply.toStdString();
    // The parser has gone out of scope by now. The rows must have been used up or removed, so that
    // no value can turn up in the reply to a later command.
    EXPECT_EQ(archive.list.Count(), 0);
    // A reply that is refused ends the test here, since the query below would then only report
    // missing data and hide the real cause. The whole reply is shown in the failure text.
    ASSERT_TRUE(ReplyRoad::dispatch(kSite, 1, c.display, reply.toLatin1())) << reply.toStdString();
    EXPECT_EQ(scalar(QString::fromLatin1(c.check)).toString(), c.expected.toString()) << reply.toStdString();
}

// Each test is named after its command, for example i201 or iC0701. GoogleTest wants unique names
// made of letters and digits, so a second case for the same command would need a different naming
// rule.
INSTANTIATE_TEST_SUITE_P(Commands, ShippedLayouts, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string("i") + info.param.command; });
