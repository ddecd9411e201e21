/*
 * Drives DataStore through an ODBC data source and checks what it stores, returns and reports. The
 * fixture opens one store before each test, and raw() runs plain SQL on a second connection, to
 * look at the tables from outside or to put in values for the store to cope with. Calls return 0
 * on success and a DataStore code otherwise. On NoRow the outputs are emptied, while after the
 * other failures checked here they keep what the caller passed in. The last two tests set clients
 * against each other, first as two threads and then as a lock held by raw().
 */
#include "DataStore.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <latch>
#include <odbcinst.h>
#include <thread>

namespace {
const QString kDsn = QStringLiteral("TrellonDataStore");

class DataStoreTest : public OmbrixTest {
protected:
    // Set in the constructor so that the value is in place before OmbrixTest::SetUp runs; the
    // tests open their database through DataStore instead.
    DataStoreTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a store
        // that did not open. TearDown still runs.
        ASSERT_EQ(store.OpenDataStore(kDsn), 0);
    }
    void TearDown() override
    {
        store.CloseDataStore();
        // The connection exists only if the test called raw(), so it is looked up by name first.
        if (QSqlDatabase::contains(QStringLiteral("raw"))) {
            // The false asks for the handle without opening the connection. The handle is a
            // temporary that is gone before removeDatabase runs, as Qt warns when a connection is
            // removed while a handle still refers to it.
            QSqlDatabase::database(QStringLiteral("raw"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
        OmbrixTest::TearDown();
    }
    // A statement on a connection of the test's own, beside the store's.
    QVariant raw(const QString &sql, const QVariantList &params = {})
    {
        // Opened at the first call and kept until TearDown, so statements of separate calls share
        // one connection. A BEGIN IMMEDIATE in one call therefore holds its lock until the
        // ROLLBACK in another.
        if (!QSqlDatabase::contains(QStringLiteral("raw"))) {
            QString why;
            EXPECT_TRUE(OmbrixADODB::OpenDataSource(kDsn, QStringLiteral("raw"), kDsn, &why)) << why.toStdString();
        }
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("raw"), false));
        q.prepare(sql);
        for (const QVariant &v : params)
            q.addBindValue(v);
        // ASSERT macros need a void function, so the failure is recorded and an invalid QVariant
        // returned, which toInt() turns into 0.
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        // Gives the first column of the first row, or an invalid QVariant for a statement that
        // returns no rows, such as an INSERT.
        return q.next() ? q.value(0) : QVariant();
    }
    DataStore store;
};
}

TEST_F(DataStoreTest, OpenAddsTheDataSourceAndCreatesItsTables)
{
    EXPECT_EQ(ODBC_DSN::databaseFile(kDsn).value_or(QString()), env().path("data/TrellonDataStore.db"));
    EXPECT_EQ(raw("SELECT count(*) FROM sqlite_master WHERE name IN ('ConfigData', 'QVTables', 'QVFields')").toInt(), 3);
    // A second open replaces the connection and finds the same rows.
    ASSERT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "2.1"), 0);
    // Opened again without a close in between, on the object that SetUp already opened.
    ASSERT_EQ(store.OpenDataStore(kDsn), 0);
    QString value;
    EXPECT_EQ(store.ReadDataStoreConfig(1, "Stations", "0", "Version", value), 0);
    EXPECT_EQ(value, "2.1");
}

TEST_F(DataStoreTest, OpenAcceptsOnlyADataSourceName)
{
    // The argument is a bare name, not a connection string: separators, braces, a key=value form
    // and an empty text are all refused.
    for (const char *arg : {"TrellonDataStore;Database=/tmp/other.db", "DSN=Other", "", "Trellon{x}", "a=b"}) {
        EXPECT_EQ(store.OpenDataStore(QString::fromUtf8(arg)), DataStore::InvalidArgument) << arg;
        // SetUp left the store open, so false in the first round shows that a refused open also
        // gives up the connection held before.
        EXPECT_FALSE(store.isOpen());
    }
    QFile ini(env().odbcIni());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The configuration is read back to show that the refused texts added neither a path nor a
    // section to it.
    const QByteArray text = ini.readAll();
    EXPECT_FALSE(text.contains("other.db"));
    EXPECT_FALSE(text.contains("[Other]"));
}

TEST_F(DataStoreTest, OpenOnABrokenDatabaseFails)
{
    QFile junk(env().path("data/junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' lack the SQLite file header, so the file exists but is no database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Registering the data source succeeds even with such a file behind it; the failure comes only
    // when the store opens it.
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Broken", junk.fileName()));
    DataStore other;
    EXPECT_EQ(other.OpenDataStore("Broken"), DataStore::OpenFailed);
    EXPECT_FALSE(other.isOpen());
    int32_t count = 9;
    // A failed open leaves the object in the same state as one never opened, so later calls give
    // NotOpen and not OpenFailed.
    EXPECT_EQ(other.ReadDataStoreTableDefCount(1, count), DataStore::NotOpen);
}

TEST_F(DataStoreTest, MethodsBeforeOpenFailAndLeaveOutputs)
{
    // A separate object is needed, because SetUp has already opened the fixture's store.
    DataStore fresh;
    QString text = "in";
    int32_t a = 7, b = 8, c = 9, e = 10;
    float f = 1.5f, g = 2.5f;
    EXPECT_EQ(fresh.ClearDataStore(1), DataStore::NotOpen);
    EXPECT_EQ(fresh.WriteDataStoreConfig(1, "o", "0", "p", "v"), DataStore::NotOpen);
    EXPECT_EQ(fresh.ReadDataStoreConfig(1, "o", "0", "p", text), DataStore::NotOpen);
    EXPECT_EQ(fresh.WriteDataStoreFieldDef(1, 1, 1, 1, "f"), DataStore::NotOpen);
    EXPECT_EQ(fresh.ReadDataStoreFieldDef(1, 1, 1, a, text), DataStore::NotOpen);
    EXPECT_EQ(fresh.WriteDataStoreTableDef(1, 1, "t", 1, 1, 1, 1, 1, 1), DataStore::NotOpen);
    EXPECT_EQ(fresh.ReadDataStoreTableDef(1, 1, text, a, b, f, g, c, e), DataStore::NotOpen);
    EXPECT_EQ(fresh.ReadDataStoreTableDefCount(1, a), DataStore::NotOpen);
    EXPECT_EQ(fresh.ReadDataStoreFieldDefCount(1, 1, b), DataStore::NotOpen);
    // The start values must survive each refused read. NoRow behaves differently and empties the
    // outputs.
    EXPECT_EQ(text, "in");
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(f, 1.5f);
    // Closing must be harmless on an object that was never opened, and again when repeated.
    fresh.CloseDataStore();
    fresh.CloseDataStore();
}

TEST_F(DataStoreTest, TextsAreNormalisedWhenStoredAndMatched)
{
    struct Case {
        QString object, property, written, readObject, readProperty, expected;
    };
    // Outer spaces are cut and a NUL character becomes a space, in keys as well as in values, so a
    // key stored with a NUL is found as "Sta tions". Tabs are kept at both ends, and quotes pass
    // through unchanged. A text of spaces only is stored as an empty text and reads back with 0,
    // not as a missing row.
    const QList<Case> cases{
        {"Stations", "LastCalled", "  2026-12-16 09:00  ", "  Stations ", "LastCalled  ", "2026-12-16 09:00"},
        {QString("Sta") + QChar(0) + "tions", "Ver", QString("a") + QChar(0) + "b", "Sta tions", "Ver", "a b"},
        {"Stations", "Note", "it's O'Brien's", "Stations", "Note", "it's O'Brien's"},
        {"Stations", "Tabbed", "\tkeep\t", "Stations", "Tabbed", "\tkeep\t"},
        {"Stations", "Empty", "   ", "Stations", "Empty", ""},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(store.WriteDataStoreConfig(4, c.object, "0", c.property, c.written), 0) << c.property.toStdString();
        QString value = "x";
        // The " 0 " must find the row written under "0", so this key is trimmed on reading too.
        EXPECT_EQ(store.ReadDataStoreConfig(4, c.readObject, " 0 ", c.readProperty, value), 0) << c.property.toStdString();
        EXPECT_EQ(value, c.expected) << c.property.toStdString();
    }
    // Read past the store, this shows that the spaces were cut before storing and not merely on
    // the way out.
    EXPECT_EQ(raw("SELECT PropertyValue FROM ConfigData WHERE PropertyName = 'LastCalled'").toString(), "2026-12-16 09:00");
}

TEST_F(DataStoreTest, WritingAgainUpdatesTheOneRow)
{
    // Each pair of writes repeats the key and changes only other columns, so the second must
    // update the row of the first.
    ASSERT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "1"), 0);
    ASSERT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "2"), 0);
    ASSERT_EQ(store.WriteDataStoreFieldDef(1, 3, 4, 5, "Volume"), 0);
    ASSERT_EQ(store.WriteDataStoreFieldDef(1, 3, 4, 6, "Ullage"), 0);
    ASSERT_EQ(store.WriteDataStoreTableDef(1, 3, "Hourly", 100, 2, 0.5f, 1.25f, 65535, 10), 0);
    ASSERT_EQ(store.WriteDataStoreTableDef(1, 3, "Hourly", 100, 2, 0.5f, 1.25f, 65535, 11), 0);
    // Count and contents are checked in one text: "1/2" is one row holding 2, while a second row
    // would give something like "2/1,2".
    EXPECT_EQ(raw("SELECT count(*) || '/' || group_concat(PropertyValue) FROM ConfigData").toString(), "1/2");
    EXPECT_EQ(raw("SELECT count(*) || '/' || group_concat(FieldType || FieldName) FROM QVFields").toString(), "1/6Ullage");
    EXPECT_EQ(raw("SELECT count(*) || '/' || group_concat(LastRecordNo) FROM QVTables").toString(), "1/11");
}

TEST_F(DataStoreTest, DefinitionsReadBackAsWritten)
{
    // Table 255 and field 0 lie at the two ends of the number range used in these tests, and the
    // name is trimmed like other texts.
    ASSERT_EQ(store.WriteDataStoreFieldDef(2, 255, 0, 17, " Temp "), 0);
    int32_t type = -1;
    QString name;
    EXPECT_EQ(store.ReadDataStoreFieldDef(2, 255, 0, type, name), 0);
    EXPECT_EQ(type, 17);
    EXPECT_EQ(name, "Temp");

    // 65535 needs more than a signed 16-bit column could hold, and 2147483647 is the largest
    // int32_t; both must come back unchanged.
    ASSERT_EQ(store.WriteDataStoreTableDef(2, 7, "Daily", 3000, 4, 0.5f, 1.25f, 65535, 2147483647), 0);
    ASSERT_EQ(store.WriteDataStoreTableDef(2, 8, "Tenth", 1, 1, 0.1f, 3.4e38f, 0, 0), 0);
    QString tname;
    int32_t size = 0, timeType = 0, sig = 0, last = 0;
    float into = 0, interval = 0;
    EXPECT_EQ(store.ReadDataStoreTableDef(2, 7, tname, size, timeType, into, interval, sig, last), 0);
    EXPECT_EQ(tname, "Daily");
    EXPECT_EQ(size, 3000);
    EXPECT_EQ(timeType, 4);
    EXPECT_EQ(into, 0.5f);
    EXPECT_EQ(interval, 1.25f);
    EXPECT_EQ(sig, 65535);
    EXPECT_EQ(last, 2147483647);
    EXPECT_EQ(store.ReadDataStoreTableDef(2, 8, tname, size, timeType, into, interval, sig, last), 0);
    // The comparison is exact on purpose. 0.1f has no exact decimal or binary form, but widened to
    // double and narrowed again it gives the same single; a stored text with too few digits would
    // fail here.
    EXPECT_EQ(into, 0.1f);
    EXPECT_EQ(interval, 3.4e38f);
}

TEST_F(DataStoreTest, MissingRowsGiveEmptyOutputsAnd1169)
{
    QString value = "old";
    // A missing row is reported by its code and also empties the outputs, so the "old" put in
    // beforehand must be gone.
    EXPECT_EQ(store.ReadDataStoreConfig(1, "StationQVSetup", "0", "TankConfig", value), DataStore::NoRow);
    EXPECT_EQ(value, "");
    int32_t type = 5;
    QString name = "old";
    EXPECT_EQ(store.ReadDataStoreFieldDef(1, 1, 1, type, name), DataStore::NoRow);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(name, "");
    QString tname = "old";
    int32_t size = 1, timeType = 1, sig = 1, last = 1;
    float into = 1, interval = 1;
    EXPECT_EQ(store.ReadDataStoreTableDef(1, 1, tname, size, timeType, into, interval, sig, last), DataStore::NoRow);
    EXPECT_EQ(tname, "");
    // All four started at 1, so a column left alone would show up in the sum.
    EXPECT_EQ(size + timeType + sig + last, 0);
    EXPECT_EQ(into + interval, 0.0f);
}

TEST_F(DataStoreTest, ClearRemovesOnlyTheSitesDefinitions)
{
    for (int site : {1, 2}) {
        ASSERT_EQ(store.WriteDataStoreConfig(site, "Stations", "0", "Version", "1"), 0);
        ASSERT_EQ(store.WriteDataStoreTableDef(site, 1, "T", 1, 1, 1, 1, 1, 1), 0);
        ASSERT_EQ(store.WriteDataStoreFieldDef(site, 1, 1, 1, "F"), 0);
    }
    EXPECT_EQ(store.ClearDataStore(1), 0);
    EXPECT_EQ(raw("SELECT count(*) FROM QVTables WHERE SiteID = 1").toInt(), 0);
    EXPECT_EQ(raw("SELECT count(*) FROM QVFields WHERE SiteID = 1").toInt(), 0);
    // One configuration row for each site remains: clearing site 1 takes its table and field
    // definitions but not its configuration.
    EXPECT_EQ(raw("SELECT count(*) FROM ConfigData").toInt(), 2);
    EXPECT_EQ(raw("SELECT count(*) FROM QVTables WHERE SiteID = 2").toInt(), 1);
    EXPECT_EQ(raw("SELECT count(*) FROM QVFields WHERE SiteID = 2").toInt(), 1);
}

TEST_F(DataStoreTest, CountsRunFrom0To255)
{
    int32_t count = 42;
    // A site without tables is no error: the call gives 0 and writes a count of 0 over the 42.
    EXPECT_EQ(store.ReadDataStoreTableDefCount(9, count), 0);
    EXPECT_EQ(count, 0);
    // The recursion starts at 0 and adds 1 while i is below 254, so it yields 0 to 254, which is
    // 255 rows and the largest count that can be returned.
    raw("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 254) "
        "INSERT INTO QVFields SELECT 9, 1, i, 1, 'F' FROM n");
    raw("INSERT INTO QVTables (SiteID, TableNumber) VALUES (9, 1)");
    EXPECT_EQ(store.ReadDataStoreTableDefCount(9, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(store.ReadDataStoreFieldDefCount(9, 1, count), 0);
    EXPECT_EQ(count, 255);
    // Field number 255 is the 256th row, one more than the count may reach.
    ASSERT_EQ(store.WriteDataStoreFieldDef(9, 1, 255, 1, "F"), 0);
    // Set back from 255, so that the check below tells an untouched output from a cut-off count.
    count = 42;
    EXPECT_EQ(store.ReadDataStoreFieldDefCount(9, 1, count), DataStore::Overflow);
    EXPECT_EQ(count, 42);
}

TEST_F(DataStoreTest, EmptyOrMalformedStoredValuesGiveErrorCodes)
{
    raw("INSERT INTO ConfigData VALUES (1, 'Stations', '0', 'Version', NULL)");
    // SQLite keeps 'abc' as text even in a number column, and 99999999999 fits its 64-bit integers
    // but not int32_t. Each of the four fields has one bad column and one good one.
    raw("INSERT INTO QVFields VALUES (1, 1, 1, 'abc', 'F'), (1, 1, 2, 3, NULL), (1, 1, 3, NULL, 'G'), "
        "(1, 1, 4, 99999999999, 'H')");
    raw("INSERT INTO QVTables VALUES (1, 1, NULL, 'big', NULL, 'x', 2.5, 7, 99999999999)");

    QString value = "in";
    EXPECT_EQ(store.ReadDataStoreConfig(1, "Stations", "0", "Version", value), DataStore::InvalidUseOfNull);
    EXPECT_EQ(value, "in");
    struct Case {
        int field;
        int32_t expected;
    };
    for (const Case c : {Case{1, DataStore::TypeMismatch}, Case{2, DataStore::InvalidUseOfNull},
                         Case{3, DataStore::InvalidUseOfNull}, Case{4, DataStore::Overflow}}) {
        int32_t type = -1;
        QString name = "in";
        EXPECT_EQ(store.ReadDataStoreFieldDef(1, 1, c.field, type, name), c.expected) << c.field;
        // Field 2 has a valid type of 3 and only its name is NULL, yet type stays -1: neither
        // output is written unless both columns convert.
        EXPECT_EQ(type, -1);
        EXPECT_EQ(name, "in");
    }
    // A table definition keeps the caller's value for each column it cannot convert.
    QString tname = "in";
    // Every start value differs, so a value landing in the wrong output would be noticed.
    int32_t size = -1, timeType = -2, sig = -3, last = -4;
    float into = -5, interval = -6;
    // The result is 0 although five columns cannot be converted; only 2.5 and 7 reach the caller.
    // A field definition with one such column fails as a whole.
    EXPECT_EQ(store.ReadDataStoreTableDef(1, 1, tname, size, timeType, into, interval, sig, last), 0);
    EXPECT_EQ(tname, "in");
    EXPECT_EQ(size, -1);
    EXPECT_EQ(timeType, -2);
    EXPECT_EQ(into, -5.0f);
    EXPECT_EQ(interval, 2.5f);
    EXPECT_EQ(sig, 7);
    EXPECT_EQ(last, -4);

    // Writing over a damaged row mends it in place.
    EXPECT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "3"), 0);
    EXPECT_EQ(store.ReadDataStoreConfig(1, "Stations", "0", "Version", value), 0);
    EXPECT_EQ(value, "3");
    // Still one row: the write found the damaged row by its key and updated it.
    EXPECT_EQ(raw("SELECT count(*) FROM ConfigData").toInt(), 1);
}

TEST_F(DataStoreTest, FailingStatementGivesItsErrorNumber)
{
    // The table goes while the store's connection stays open, so the statements themselves fail
    // and not the open.
    raw("DROP TABLE QVFields");
    int32_t count = 3;
    EXPECT_EQ(store.ReadDataStoreFieldDefCount(1, 1, count), DataStore::StatementFailed);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(store.WriteDataStoreFieldDef(1, 1, 1, 1, "F"), DataStore::StatementFailed);
    // Clearing also deletes from QVFields, so it fails with that table gone although QVTables
    // still exists.
    EXPECT_EQ(store.ClearDataStore(1), DataStore::StatementFailed);
    // Failures are reported by return code alone; no message is put to the user.
    EXPECT_TRUE(env().prompts.isEmpty());
}

// Two clients, each with its own object and connection, write the same new rows at the same time:
// every write succeeds and each row exists once.
TEST_F(DataStoreTest, TwoClientsRacingReadThenWriteNeverDuplicate)
{
    constexpr int kRows = 150;
    // Holds both threads until each has its connection open, so that their writes overlap.
    std::latch start(2);
    auto client = [&](QString *failures) {
        // Built inside the thread, because a Qt database connection may be used only in the thread
        // that created it.
        DataStore own;
        if (own.OpenDataStore(kDsn) != 0) {
            *failures += "open ";
            // Counts this thread off before it leaves; without it the other would wait at the
            // latch for ever.
            start.count_down();
            return;
        }
        start.arrive_and_wait();
        for (int i = 0; i < kRows; ++i) {
            const int32_t a = own.WriteDataStoreConfig(5, "Stations", QString::number(i), "LastCalled", "t");
            // The pair i % 256 and i / 256 differs for every i and keeps the first number within 0
            // to 255: row 149 gives 149 and 0, and row 256 would give 0 and 1.
            const int32_t b = own.WriteDataStoreFieldDef(5, i % 256, i / 256, 1, "F");
            if (a != 0 || b != 0)
                *failures += QStringLiteral("%1:%2/%3 ").arg(i).arg(a).arg(b);
        }
    };
    // Each thread writes to its own text, and both are read only after the joins, so no lock is
    // needed.
    QString first, second;
    std::thread t1(client, &first), t2(client, &second);
    t1.join();
    t2.join();
    EXPECT_EQ(first.toStdString(), "");
    EXPECT_EQ(second.toStdString(), "");
    // Both clients wrote the same 150 keys, so a lost race would leave more than 150 rows.
    EXPECT_EQ(raw("SELECT count(*) FROM ConfigData").toInt(), kRows);
    EXPECT_EQ(raw("SELECT count(*) FROM QVFields").toInt(), kRows);
}

// Another client holding the write lock past the busy wait: the write gives up with Timeout and
// leaves nothing behind.
TEST_F(DataStoreTest, WriteLockedByAnotherClientTimesOut)
{
    // The timeout in odbc.ini is changed while the store is closed, and the open that follows
    // takes it up.
    store.CloseDataStore();
    ASSERT_TRUE(SQLWritePrivateProfileString("TrellonDataStore", "Timeout", "200", "odbc.ini"));
    ASSERT_EQ(store.OpenDataStore(kDsn), 0);
    // Takes SQLite's write lock at once, without writing anything, and raw's connection keeps it
    // until the ROLLBACK.
    raw("BEGIN IMMEDIATE");
    EXPECT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "1"), DataStore::Timeout);
    raw("ROLLBACK");
    QString value;
    EXPECT_EQ(store.ReadDataStoreConfig(1, "Stations", "0", "Version", value), DataStore::NoRow);
    // The same connection must be usable again once the lock is gone.
    EXPECT_EQ(store.WriteDataStoreConfig(1, "Stations", "0", "Version", "1"), 0);
}
