// The shipped NRV and Halvix rows of the definition database hold together the way the station
// module reads them: every query below lists the rows that would break a session, and finds none.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// SetUp, rows and TearDown all find the connection by this name, so it must be removed before the
// next test opens it again.
const QString kConnection = QStringLiteral("nrv.Trellon");

// Each test gets its own connection to the definition database and reads the tables with plain
// SQL, without going through the station module.
class NRVShippedDefinitions : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        QString error;
        ASSERT_TRUE(OmbrixADODB::OpenDataSource("Trellon", kConnection, "Trellon", &error)) << error.toStdString();
    }
    void TearDown() override
    {
        // The handle is a temporary, gone at the end of the statement, and the query in rows() is
        // local to it. Qt wants no handle or query left when removeDatabase runs, so do not keep
        // either in a member. The connection goes before the base class tears down its world.
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
        OmbrixTest::TearDown();
    }
    // The rows of a query, one text per row (its columns joined by "|").
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(kConnection));
        // A query that fails to run also yields no rows, which the first test would take for a
        // pass. This expectation turns a mistyped table or column into a failure that shows the
        // SQL.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList columns;
            // A null column becomes an empty text and keeps its place between the bars.
            for (int i = 0; i < q.record().count(); ++i)
                columns << q.value(i).toString();
            out << columns.join('|');
        }
        return out;
    }
};
}

// Each entry states a rule as a query for its violations, so a new rule needs only a new entry.
// Conditions such as CommandDefNo >= 500, ArchiveDefNo >= 500 or StatDefNo IN (5, 7) narrow a
// query to part of the tables; rows outside them are not examined by it.
TEST_F(NRVShippedDefinitions, EveryRowTheModuleFollowsIsThere)
{
    // The numbering query compares each field number with the count of numbers up to it: for 1, 2,
    // 4 the count at 4 is 3, so that row is listed, and for 1, 2, 2 the count at 2 is 3, so a
    // duplicate shows too. The reply field query asks for exactly one partner, which catches a
    // missing and a doubled one. The last query needs IS NOT rather than <>, because a ConfigDef
    // row without a command has a null type after the LEFT JOIN, and <> would drop it.
    const struct {
        const char *what, *sql;
    } broken[] = {
        {"action command without CommandDef",
         "SELECT a.Task, a.Command FROM ActionDef a LEFT JOIN CommandDef c ON c.Command = a.Command WHERE c.CommandDefNo IS NULL"},
        {"command no model answers",
         "SELECT c.Command FROM CommandDef c WHERE c.CommandDefNo >= 500 AND NOT EXISTS"
         " (SELECT 1 FROM ModelDef m WHERE m.Command = c.Command AND m.Supported <> 0)"},
        {"command outside every action (the module refuses it)",
         "SELECT c.Command FROM CommandDef c WHERE c.CommandDefNo >= 500 AND NOT EXISTS (SELECT 1 FROM ActionDef a WHERE a.Command = c.Command)"},
        {"simple command without its reply type",
         "SELECT c.Command FROM CommandDef c WHERE c.ResponseType = 'simple' AND NOT EXISTS"
         " (SELECT 1 FROM SimpleRespDef s WHERE s.Command = c.Command)"},
        {"task the module runs without a command for a model",
         "SELECT t.Task, v.Version FROM (SELECT 'GetNumTanks' AS Task UNION SELECT 'GetVersion' UNION SELECT 'GetHeader1'"
         " UNION SELECT 'GetHeader2' UNION SELECT 'GetHeader3' UNION SELECT 'GetHeader4' UNION SELECT 'GetTankDiameters'"
         " UNION SELECT 'GetClock' UNION SELECT 'EnterSetupMode' UNION SELECT 'ExitSetupMode') t,"
         " (SELECT '5000' AS Version UNION SELECT '9000' UNION SELECT '1001') v WHERE NOT EXISTS"
         " (SELECT 1 FROM ActionDef a JOIN ModelDef m ON m.Command = a.Command WHERE a.Task = t.Task AND m.Version = v.Version"
         " AND m.Supported <> 0)"},
        {"model without its label command",
         "SELECT v.Task, v.Version FROM (SELECT 'GetTankProductLabelsNRV' AS Task, '5000' AS Version"
         " UNION SELECT 'GetTankProductLabelsNRV', '9000' UNION SELECT 'GetTankProductLabelsHALVIX', '1001'"
         " UNION SELECT 'EnterTransparentMode', '9000') v WHERE NOT EXISTS"
         " (SELECT 1 FROM ActionDef a JOIN ModelDef m ON m.Command = a.Command WHERE a.Task = v.Task AND m.Version = v.Version)"},
        {"archive command that is no archive command of its model",
         "SELECT d.ArchiveDefNo, f.Command FROM ArchiveDef d JOIN ArchiveFormatDef f ON f.ArchiveDefNo = d.ArchiveDefNo"
         " WHERE d.StatDefNo IN (5, 7) AND NOT EXISTS (SELECT 1 FROM CommandDef c JOIN ModelDef m ON m.Command = c.Command"
         " WHERE c.Command = f.Command AND c.ResponseType = 'archive' AND m.Version = d.Version AND m.Supported <> 0)"},
        {"two archive kinds of one family on one command (their fields would mix)",
         "SELECT d.StatDefNo, d.Version, f.Command FROM ArchiveDef d JOIN ArchiveFormatDef f ON f.ArchiveDefNo = d.ArchiveDefNo"
         " WHERE d.StatDefNo IN (5, 7) GROUP BY d.StatDefNo, d.Version, f.Command HAVING count(DISTINCT d.ArchiveDefNo) > 1"},
        {"archive type twice in a family",
         "SELECT StatDefNo, Version, ArchiveType FROM ArchiveDef WHERE StatDefNo IN (5, 7) GROUP BY StatDefNo, Version, ArchiveType"
         " HAVING count(*) > 1"},
        {"reply field without its archive field (the join drops it and the layout shifts)",
         "SELECT f.ArchiveDefNo, f.DataField FROM ArchiveFormatDef f WHERE f.ArchiveDefNo >= 500 AND (SELECT count(*) FROM"
         " ArchiveFieldDef a WHERE a.ArchiveDefNo = f.ArchiveDefNo AND a.DataField = f.DataField) <> 1"},
        {"field numbers not counted 1, 2, 3 ... (after an optional record count 0)",
         "SELECT f.ArchiveDefNo, f.FieldNumber FROM ArchiveFormatDef f WHERE f.ArchiveDefNo >= 500 AND f.FieldNumber > 0"
         " AND f.FieldNumber <> (SELECT count(*) FROM ArchiveFormatDef g WHERE g.ArchiveDefNo = f.ArchiveDefNo"
         " AND g.FieldNumber > 0 AND g.FieldNumber <= f.FieldNumber)"},
        {"field of a kind the module cannot convert",
         "SELECT ArchiveDefNo, DataField, FieldType FROM ArchiveFormatDef WHERE ArchiveDefNo >= 500 AND NOT ((FieldNumber = 0"
         " AND FieldType = 'count') OR (FieldNumber > 0 AND FieldType IN ('timedate', 'number', 'real', 'lookup', 'tanknumber')))"},
        {"code field without its code table",
         "SELECT f.Command, f.FieldNumber FROM ArchiveFormatDef f WHERE f.ArchiveDefNo >= 500 AND f.FieldType = 'lookup'"
         " AND NOT EXISTS (SELECT 1 FROM ArchiveLookupDef l JOIN LookupDef c ON c.LookupDefNo = l.LookupDefNo"
         " WHERE l.Command = f.Command AND l.FieldNumber = f.FieldNumber)"},
        {"time-date field not 15 characters",
         "SELECT ArchiveDefNo, DataField FROM ArchiveFormatDef WHERE ArchiveDefNo >= 500 AND FieldType = 'timedate' AND FieldLength <> 15"},
        {"extra step not on the last field",
         "SELECT f.ArchiveDefNo, f.DataField FROM ArchiveFormatDef f WHERE f.ArchiveDefNo >= 500 AND f.ExtraProcessing IS NOT NULL"
         " AND f.FieldNumber <> (SELECT max(FieldNumber) FROM ArchiveFormatDef g WHERE g.ArchiveDefNo = f.ArchiveDefNo)"},
        {"revision of no model", "SELECT VersionNumber FROM VersionDef WHERE Version NOT IN ('5000', '9000', '1001')"},
        {"configuration of a command that is not simple",
         "SELECT g.CommandDefNo FROM ConfigDef g LEFT JOIN CommandDef c ON c.CommandDefNo = g.CommandDefNo"
         " WHERE c.ResponseType IS NOT 'simple'"},
    };
    for (const auto &b : broken) {
        // Names the rule in whatever fails during this pass, including a failed query inside
        // rows(). The expectations do not stop the loop, so one run reports every broken rule.
        SCOPED_TRACE(b.what);
        EXPECT_EQ(rows(b.sql), QStringList());
    }
}

// The archive kinds the module asks for, for every family and model it selects them by.
TEST_F(NRVShippedDefinitions, EveryFamilyHasTheArchiveKindsTheConsoleCommandsFetch)
{
    // StatDefNo and version joined by a bar, in the form the query builds for its comparison.
    for (const char *family : {"5|5000", "5|9000", "7|1001"}) {
        SCOPED_TRACE(family);
        // The kinds are joined in ArchiveDefNo order, so the expected text fixes their sequence as
        // well as their tables. The aggregate returns one row even when nothing matches: a family
        // without archives gives a single empty text, not an empty list, and still fails. Alarm
        // and ActiveAlarm are separate kinds that share the table Alarms.
        EXPECT_EQ(rows(QString("SELECT group_concat(ArchiveType || '=' || ArchiveTable, ', ') FROM (SELECT * FROM ArchiveDef"
                               " WHERE StatDefNo || '|' || Version = '%1' ORDER BY ArchiveDefNo)")
                           .arg(family)),
                  QStringList{"Tank Snapshot=TankSnapshot, Delivery=Delivery, Tank Leaks=TankLeak, Reconciliation=Reconciliation, "
                              "Alarm=Alarms, ActiveAlarm=Alarms"});
    }
}
