// The lookups that run for every stored record, every queue refresh and every duplicate check find
// their rows through an index, never by reading the whole table.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "SchemaSteps.h"

namespace {
// One statement to be planned. The name becomes the last part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Lookup {
    std::string name;
    QString sql;
};

// GoogleTest finds this overload through the argument's type and prints the name instead of the
// bytes of the struct.
void PrintTo(const Lookup &l, std::ostream *os) { *os << l.name; }

// The statements are planned and not run, so they need no rows, and their parameters are bound as
// null. A lookup added here becomes a test of its own. Constants such as [Priority Code] = '3'
// stay in the text, where the planner sees them as part of the condition.
QList<Lookup> lookups()
{
    // Where a statement joins two tables, as OpenQueueItems does, both have to be reached through
    // an index, because a scan of either one fails the check.
    return {
        {"InventoryKey", "SELECT * FROM [Inventory Data] WHERE [Tank ID] = ? AND [Date & time] = ?"},
        {"DeliveryKey", "SELECT * FROM [Delivery Data] WHERE [Tank ID] = ? AND [Starting Date & time] = ?"},
        {"AdjustedDeliveryKey", "SELECT * FROM [Adjusted Delivery Data] WHERE [Tank ID] = ? AND [Site ID] = ?"
                                " AND [Starting Date & time] = ?"},
        {"DpxKey", "SELECT * FROM [DPX Data] WHERE [Product ID] = ? AND [Opening Date & time] = ? AND [Shift] = ?"},
        {"TankLeakTestKey", "SELECT * FROM [Tank Leak Test Compliance Data] WHERE [Tank ID] = ? AND [Date & time] = ?"
                            " AND [Report Type] = ?"},
        {"LineLeakTestKey", "SELECT * FROM [Line Leak Test Compliance Data] WHERE [Line ID] = ? AND [Date & time] = ?"
                            " AND [Test Type] = ?"},
        {"SensorStatusKey", "SELECT * FROM [Sensor Test Compliance Data] WHERE [Sensor ID] = ? AND [Date & time] = ?"
                            " AND [Sensor Status] = ?"},
        {"SumpTestKey", "SELECT * FROM [Zorv Sump Leak Test Compliance Data] WHERE [Sensor ID] = ? AND [Date & time] = ?"},
        {"TankerLoadKey", "SELECT * FROM [Tanker Load Data] WHERE [TankID] = ? AND [StartDate] = ?"},
        {"CurrentAlarmKey", "SELECT * FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Type] = ? AND [Priority Code] = '3'"
                            " AND [Device ID] = ? AND [Alarm Category] = ?"},
        {"HistoryAlarmDuplicate", "SELECT * FROM [Alarm Data] WHERE [Site ID] = ? AND [Device ID] = ? AND [Date & time] >= ?"
                                  " AND [Date & time] < ? AND [Alarm Category] = ? AND [Alarm Type] = ?"
                                  " AND [Sensor Category] = ?"},
        {"NewestHistoryAlarm", "SELECT Max([Date & time]) FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '1'"},
        {"UnviewedCurrentAlarms", "SELECT [Alarm Category], [Alarm Type], [Site ID] From [Alarm Data]"
                                  " WHERE [Priority Code] = '3' AND [Alarm Viewed] = 0"},
        {"UnsentAlarms", "SELECT * FROM [Alarm Data] WHERE [Sent To Email Engine] = 0 AND [Site ID] = ?"},
        {"SensorRowByKey", "SELECT * FROM [Sensor Setup Information] WHERE [Site ID] = ? AND [Sensor ID] = ?"},
        {"SensorKeyCache", "SELECT [Sensor Number], [Type], [Sensor ID] FROM [Sensor Setup Information]"
                           " WHERE [Site ID] = ? AND [Sensor Number] < 65"},
        {"TankKeyCache", "SELECT [Tank Number], [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ?"},
        {"LineByNumber", "SELECT * FROM [Line Setup Information] WHERE [Line Leak Number] = ? and [Site ID] = ?"},
        {"CustomAlarmText", "SELECT [Alarm Text] FROM [Custom Alarms] WHERE [Site ID] = ? AND [Alarm Category] = ?"
                            " AND [Alarm Type] = ?"},
        {"SiteDueItems", "SELECT * FROM [Polling Queue] WHERE [Site ID] = ? AND [Date & time] <= ?"
                         " AND [Attempts] <= [Retries] ORDER BY [Last Attempt]"},
        {"OpenQueueItems", "SELECT [Polling Queue].[id], [Site Setup].[Label] FROM [Polling Queue], [Site Setup]"
                           " WHERE [Date & time] <= ? AND [Polling Queue].[Site ID] = [Site Setup].[Site Id]"
                           " AND [Poll in Process] = 0 AND [Site Setup].[Remove] = 0 AND [Attempts] <= [Retries]"},
        {"ItemsInProcess", "SELECT count(*) FROM [Polling Queue] WHERE [Poll in Process] = 1"},
        {"ScheduleRowsOfType", "SELECT * FROM [Collection-Type Setup Information] WHERE [Collection Type ID] = ?"},
        {"SiteByLabel", "SELECT [Site ID] FROM [Site Setup] WHERE [Label] = ?"},
        {"GroupLabelDuplicate", "SELECT * FROM [Group Setup Information] WHERE [Label] = ?"},
        {"SiteGroupRow", "SELECT [Group ID] FROM [Group Data] WHERE [Site ID] = ?"},
        {"GroupParentRow", "SELECT [Parent Group ID] FROM [Group Data] WHERE [Group ID] = ? AND [Site ID] = 0"},
        {"AssignmentsOfNode", "SELECT * FROM SiteToAlarmGroupToEmailGroupAssociation WHERE SiteOrGroupType = ?"
                              " AND SiteOrGroupID = ?"},
        {"CustomCommandByDataType", "select Command_Name from CustomCommands where DataType = ?"},
        {"AlarmKindText", "SELECT [Alarm Type Text] FROM [Alarm Type Information] WHERE [Alarm Category] = ?"
                          " AND [Alarm Type] = ?"},
        {"PendingMessages", "SELECT * FROM AuditTrail WHERE MsgStatus = 0"},
        {"MessageAlarms", "SELECT * FROM AuditTrail_Alarms WHERE MsgID = ?"},
    };
}

// SQLite describes a keyed lookup as SEARCH and a walk over all rows as SCAN. A step such as "SCAN
// t USING INDEX i" still visits every entry, so it counts as a miss too. Other steps are accepted,
// for example the temporary sort that an ORDER BY may need.
bool usesIndex(const QStringList &plan)
{
    for (const QString &step : plan)
        if (step.startsWith(QStringLiteral("SCAN ")))
            return false;
    // An empty plan means that the statement could not be explained, so it must not pass as a
    // lookup without a scan.
    return !plan.isEmpty();
}
}

// Joins the database fixture with a parameter, so every lookup is planned in a test with its own
// set-up.
class Indexes : public OmbrixTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(Indexes, LookupSearchesAnIndex)
{
    // The plan depends on the indexes of the database that the fixture provides, so dropping or
    // reordering the columns of an index in the schema can make a lookup fail here.
    const QStringList plan = SchemaCheck::queryPlan(OmbrixADODB::MainConnection(), GetParam().sql);
    // On failure the plan steps are printed in one line, which names the table that was scanned.
    EXPECT_TRUE(usesIndex(plan)) << plan.join(QStringLiteral(" | ")).toStdString();
}

// The list is built while the tests are being registered, before a fixture exists, so lookups()
// must not touch the database. The lambda supplies the readable test name in place of a running
// number.
INSTANTIATE_TEST_SUITE_P(Lookups, Indexes, ::testing::ValuesIn(lookups()),
                         [](const ::testing::TestParamInfo<Lookup> &info) { return info.param.name; });
