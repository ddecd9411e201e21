/*
 * Calls the functions that write console records into the history tables directly and reads the
 * test database back with count() and scalar(). A test adds the tank set-up rows it needs, then
 * uses setContext to choose the storage mode and, for inventory, the minute a row is filed under.
 * Mass and density come from the shared MassDensityReadings() arrays and not from the inventory
 * record, so they are filled before the save. Saving a record twice is the recurring step: it
 * shows which columns identify a row and whether a second save is ignored or refreshes part of it.
 */
#include "HistoryWriters.h"
#include "InventoryRows.h"
#include "InventoryWriters.h"
#include "OmbrixADODB.h"
#include "SiteSetupSetters.h"
#include "StorageFixture.h"
#include <QSqlQuery>

using namespace dbutil;

class HistoryWriters : public StorageTest {};

// The two saves before setContext already fall in minute 14:20, so the third, at 14:20:40, finds
// their row. The stored time has its seconds cut off, which is what makes the three saves equal.
TEST_F(HistoryWriters, InventoryStoredOncePerTankAndMinute)
{
    const qint64 tank = addTank(3);
    InventoryRecord r;
    r.TankNumber = 3;
    // Only Volume is assigned after this, so the row is expected to show -1 for the ullage.
    r.markInventoryNotReported();
    r.Volume = 500;
    SaveTankInventoryData(r);
    SaveTankInventoryData(r);
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(14, 20, 40))); // same minute
    SaveTankInventoryData(r);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Tank ID] FROM [Inventory Data]")).toLongLong(), tank);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Date & time] FROM [Inventory Data]")).toDateTime(),
              QDateTime(QDate(2004, 3, 5), QTime(14, 20)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Ullage] FROM [Inventory Data]")).toDouble(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Mass] + [Density] FROM [Inventory Data]")).toDouble(), 0);

    // A new minute is needed before the readings can be tested: at 14:20 the row already exists
    // and the save would write nothing.
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(14, 21)));
    MassDensityReadings().Mass[3] = 7;
    MassDensityReadings().Density[3] = 0.8;
    // With -1 here the stored density is the plain reading, 0.8. Once the value becomes 0.75
    // below, it is stored in preference to 0.8.
    MassDensityReadings().TCDensity[3] = -1;
    SaveTankInventoryData(r);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Density] FROM [Inventory Data] WHERE [Mass] = 7")).toDouble(), 0.8);
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(14, 22)));
    MassDensityReadings().TCDensity[3] = 0.75;
    SaveTankInventoryData(r);
    // The bound of 14:21:30 leaves out the 14:21 row. Its density of 0.8 is larger and would
    // otherwise win the max().
    EXPECT_EQ(scalar(QStringLiteral("SELECT max([Density]) FROM [Inventory Data] WHERE [Date & time] > '2004-03-05 14:21:30'")).toDouble(), 0.75);
}

namespace {
struct TogetherCase {
    const char *name;
    QList<int> tanks;    // the reply's records in order (9 and 10 have no set-up row)
    QList<int> stored;   // tanks with a row of the minute before the reply
    int rows;            // rows of the minute afterwards
};
}

// A reply's records handed over together give exactly the rows that writing each on its own gives.
TEST_F(HistoryWriters, AReplysRowsTogetherAreTheRowsOneByOne)
{
    for (int t = 1; t <= 3; ++t)
        addTank(t);
    // The counts follow from the keys: in {9, 1, 10} tanks 9 and 10 both resolve to key 0 in the
    // same minute, so 10 is dropped and two rows remain. In the third case tank 2 is already
    // present, so the reply adds two rows to the one there.
    const TogetherCase cases[] = {
        {"three tanks", {1, 2, 3}, {}, 3},
        {"a tank named twice keeps its first row", {1, 2, 1, 2}, {}, 2},
        {"a stored tank gets no second row", {1, 2, 3}, {2}, 3},
        {"tanks without a set-up row share key 0", {9, 1, 10}, {}, 2},
        {"one record", {3}, {}, 1},
    };
    // Joining the columns into one string lets a single comparison cover them all. The order by
    // [ID] also compares the sequence of insertion, while the [ID] values themselves are left out.
    const QString allColumns = QStringLiteral(
        "SELECT [Tank ID] || '|' || [Date & time] || '|' || [Inventory Type] || '|' || [Volume] || '|' || [Ullage] || '|' || "
        "[TC Volume] || '|' || [Height] || '|' || [Water Volume] || '|' || [Water Height] || '|' || [Temperature] || '|' || "
        "[Mass] || '|' || [Density] FROM [Inventory Data] ORDER BY [ID]");
    // Uses EXPECT_TRUE because the lambda returns a value, and the ASSERT macros work only where
    // the function returns void.
    auto snapshot = [&] {
        QStringList rows;
        QSqlQuery q(OmbrixADODB::MainConnection());
        EXPECT_TRUE(q.exec(allColumns));
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    };
    // The position in the reply goes into the volume, so the surviving row can be told from a
    // dropped one: tank 1 at position 0 gives 1000, and at position 2 gives 1002. Rows stored
    // beforehand use 99, so tank 2 must still show 2099 and not 2001.
    auto record = [](int tank, int nth) {
        InventoryRecord r;
        r.TankNumber = tank;
        r.markInventoryNotReported();
        r.Volume = 1000 * tank + nth;
        r.Ullage = 20.5;
        r.TCVolume = 990 + nth;
        r.Height = 40.25;
        r.WaterVolume = 3;
        r.WaterHeight = 0.5;
        r.Temperature = 15.75;
        return r;
    };
    // Tank 1 has no readings, tank 2 has mass and density, and tank 3 only the third kind. A batch
    // that gave one row's readings to another would differ from the single writes.
    MassDensityReadings().Mass[2] = 7;
    MassDensityReadings().Density[2] = 0.8;
    MassDensityReadings().TCDensity[3] = 0.75;
    for (const TogetherCase &c : cases) {
        QStringList results[2];
        // Pass 0 writes record by record and gives the reference; pass 1 hands the same records
        // over as a batch. Emptying the table first gives both passes the same starting state.
        for (int together = 0; together < 2; ++together) {
            ASSERT_TRUE(exec(QStringLiteral("DELETE FROM [Inventory Data]")));
            setContext(1);
            for (int t : c.stored)
                SaveTankInventoryData(record(t, 99));
            if (together) {
                ASSERT_TRUE(OmbrixADODB::InTransaction(QStringLiteral("test"), [&] {
                    InventoryRows rows;
                    for (int i = 0; i < c.tanks.size(); ++i)
                        rows.add(record(c.tanks[i], i));
                    rows.store();
                    return true;
                }));
            } else {
                for (int i = 0; i < c.tanks.size(); ++i)
                    SaveTankInventoryData(record(c.tanks[i], i));
            }
            results[together] = snapshot();
        }
        EXPECT_EQ(results[1], results[0]) << c.name;
        // Equal snapshots alone would also pass if both ways stored nothing, so the number of rows
        // is checked separately.
        EXPECT_EQ(results[1].size(), c.rows) << c.name;
    }
    // A duplicate is skipped quietly; it must not reach the user as an error.
    EXPECT_TRUE(env().prompts.isEmpty());
}

// Whatever way the database refuses one row of a reply, the reply's other rows are stored once.
TEST_F(HistoryWriters, ARefusedRowOfAReplyKeepsTheOthers)
{
    // The key is kept because the trigger compares [Tank ID], not the tank number. Tank 2 stands
    // in the middle of the reply, so there is one row before the refused one and one after it that
    // must survive.
    const qint64 refused = addTank(2);
    addTank(1);
    addTank(3);
    struct Case {
        const char *raise;
        int reports;
    };
    // SQLite treats the three differently. ABORT undoes the failing statement, FAIL keeps the rows
    // that statement had already inserted, and IGNORE skips the row without an error, hence no
    // report. After FAIL, a second attempt must not store tank 1 again.
    for (const Case &c : {Case{"ABORT, 'refused'", 1}, Case{"FAIL, 'refused'", 1}, Case{"IGNORE", 0}}) {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM [Inventory Data]")));
        ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON [Inventory Data] WHEN NEW.[Tank ID] = %1 "
                                        "BEGIN SELECT RAISE(%2); END").arg(refused).arg(QLatin1String(c.raise))));
        // Prompts pile up across cases, so they are cleared to make the size below count this case
        // alone.
        env().prompts.clear();
        setContext(1);
        ASSERT_TRUE(OmbrixADODB::InTransaction(QStringLiteral("test"), [&] {
            InventoryRows rows;
            for (int t : {1, 2, 3}) {
                InventoryRecord r;
                r.TankNumber = t;
                r.Volume = 100 * t;
                rows.add(r);
            }
            rows.store();
            return true;
        }));
        EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 2) << c.raise;
        EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] = ?"), {refused}), 0) << c.raise;
        EXPECT_EQ(env().prompts.size(), c.reports) << c.raise;
    }
}

// Of the modes tried here only 1 puts a row into the table; 0 and 2 leave it empty.
TEST_F(HistoryWriters, StorageModesAndUnknownTanks)
{
    InventoryRecord r;
    r.TankNumber = 9; // no set-up row: stored under key 0
    for (int mode : {0, 2})
    {
        setContext(mode);
        SaveTankInventoryData(r);
    }
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 0);
    setContext(1);
    SaveTankInventoryData(r);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] = 0")), 1);
    r.TankNumber = 40; // outside the console's tank numbers: nothing
    SaveTankInventoryData(r);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
}

TEST_F(HistoryWriters, ShiftInventoryAndOrdinaryInventoryShareTheMinute)
{
    addTank(2);
    const QDateTime when(QDate(2004, 3, 5), QTime(6, 0));
    SaveShiftInventory(kSite, 2, when, 1, 100, 1, 2, 3, 4, 5, 0);
    SaveShiftInventory(kSite, 2, when, 1, 100, 1, 2, 3, 4, 5, 0);
    // Type 2 has no row yet, so the volume of 0 is the only thing that keeps this one out of the
    // table.
    SaveShiftInventory(kSite, 2, when, 2, 0, 1, 2, 3, 4, 5, 0); // volume 0: not stored
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
    // Moves the context to 6:00, so that the ordinary save meets the shift row already stored for
    // that minute.
    setContext(1, when);
    InventoryRecord r;
    r.TankNumber = 2;
    SaveTankInventoryData(r); // a shift row of the same minute counts as present
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
    SaveShiftInventory(kSite, 2, when, 2, 90, 1, 2, 3, 4, 5, 10); // closing row: another type
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 2);
    SaveShiftInventory(kSite, 7, when, 1, 90, 1, 2, 3, 4, 5, 0);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] = 0")), 1);
}

TEST_F(HistoryWriters, DeliveryRefreshesOnlyItsOwnColumns)
{
    addTank(1);
    DeliveryRecord d;
    d.TankNumber = 1;
    d.StartDate = QDateTime(QDate(2004, 3, 5), QTime(10, 0));
    d.EndDate = QDateTime(QDate(2004, 3, 5), QTime(10, 30));
    d.StartVolume = 100;
    d.EndVolume = 900;
    d.StartTCVolume = 99;
    SaveDeliveryData(d);
    // On a repeated save the volume keeps its first value, 100, while the temperature-compensated
    // volume is refreshed from 99 to 98.
    d.StartVolume = 555; // a later report of the same delivery
    d.StartTCVolume = 98;
    SaveDeliveryData(d);
    MassDensityDeliveryRecord m;
    m.TankNumber = 1;
    m.StartDate = d.StartDate;
    m.StartVolume = 444;
    m.StartMass = 80;
    m.EndDensity = 0.7;
    // Tank and start date lead this record to the existing delivery row. Its mass and density are
    // filled in, but its start volume of 444 is not taken over.
    SaveDeliveryDataMassDensity(m);
    EXPECT_EQ(count(QStringLiteral("[Delivery Data]")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Starting Volume] FROM [Delivery Data]")).toDouble(), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Starting TC Volume] FROM [Delivery Data]")).toDouble(), 98);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Starting Mass] FROM [Delivery Data]")).toDouble(), 80);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Ending Density] FROM [Delivery Data]")).toDouble(), 0.7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Site ID] FROM [Delivery Data]")).toInt(), kSite);

    // A delivery of a tank without a set-up row at another site does not refresh this one's row.
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID]) VALUES (41)"));
    d.TankNumber = 5;
    SaveDeliveryData(d);
    setContext(1, QDateTime(), 41);
    SaveDeliveryData(d);
    // Both deliveries have key 0 and the same start date, so only the site keeps them apart.
    EXPECT_EQ(count(QStringLiteral("[Delivery Data]"), QStringLiteral("[Tank ID] = 0")), 2);

    AdjustedDeliveryRecord a;
    a.TankNumber = 1;
    a.StartDate = d.StartDate;
    setContext(1);
    SaveAdjDeliveryData(a);
    // Unlike an ordinary delivery, a stored adjusted delivery is not refreshed: the value stays 0.
    a.AdjustedDelivery = 5;
    SaveAdjDeliveryData(a);
    EXPECT_EQ(count(QStringLiteral("[Adjusted Delivery Data]")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Adjusted Delivery] FROM [Adjusted Delivery Data]")).toDouble(), 0);
}

TEST_F(HistoryWriters, ReconciliationAddsAMissingProductOnce)
{
    const qint64 t1 = addTank(1);
    const qint64 t2 = addTank(2);
    DPXRecord r;
    r.ProductNumber = 3;
    // Tanks is filled from index 1, so a count of 2 covers Tanks[1] and Tanks[2].
    r.ProductTankCount = 2;
    r.Tanks[1] = 1;
    r.Tanks[2] = 2;
    r.OpeningDate = QDateTime(QDate(2004, 3, 5), QTime(0, 0));
    r.Variance = -2.5;
    SaveDPXData(r);
    SaveDPXData(r);
    r.Shift = 1;
    SaveDPXData(r);
    EXPECT_EQ(count(QStringLiteral("[Product Setup Information]")), 1);
    const qint64 product = scalar(QStringLiteral("SELECT [Product ID] FROM [Product Setup Information]")).toLongLong();
    // Three saves give two rows: the second repeats the first, and the shift is part of what
    // identifies a row.
    EXPECT_EQ(count(QStringLiteral("[DPX Data]"), QStringLiteral("[Product ID] = ?"), {product}), 2);
    EXPECT_EQ(count(QStringLiteral("[Tank Setup Information]"), QStringLiteral("[Product ID] = ? AND [Tank ID] IN (?, ?)"),
                    {product, t1, t2}),
              2);

    setContext(2);
    r.PeriodKind = 5;
    // The capture file is opened first, so an empty file proves that the record was skipped.
    ASSERT_TRUE(CaptureFiles::OpenNew(CaptureFiles::dpd));
    SaveDPXData(r); // another period kind: no line, no row
    EXPECT_EQ(fileBytes(CaptureFiles::dpd), "");
}

TEST_F(HistoryWriters, TankLeakTestKeyHoldsTheReportTypeAsText)
{
    addTank(4);
    TankLeakTestRecord t;
    t.TankNumber = 4;
    t.TestDate = QDateTime(QDate(2004, 3, 5), QTime(2, 0));
    t.ReportType = 3;
    SaveTankLeakTestData(t);
    SaveTankLeakTestData(t);
    // Only the report type changes, and that is enough for a second row. The repeated type 3 must
    // be matched against its stored text form, or it would be added again.
    t.ReportType = 4;
    SaveTankLeakTestData(t);
    EXPECT_EQ(count(QStringLiteral("[Tank Leak Test Compliance Data]")), 2);
    EXPECT_EQ(count(QStringLiteral("[Tank Leak Test Compliance Data]"), QStringLiteral("[Report Type] = '3'")), 1);
}

TEST_F(HistoryWriters, AWriterThatCannotStoreReportsOnceAndKeepsWhatIsStored)
{
    addTank(1);
    InventoryRecord r;
    r.TankNumber = 1;
    SaveTankInventoryData(r);
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON [Inventory Data] BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // Another minute is needed to reach the trigger, since the row already stored would make the
    // writer skip the insert.
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(15, 0)));
    SaveTankInventoryData(r);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(QStringLiteral("Module Name: dbUtil")));
    EXPECT_TRUE(env().prompts[0].contains(QStringLiteral("Function Name: SaveTankInventoryData")));
    // The failing write pauses nine times but prompts only once.
    EXPECT_EQ(env().pauses.size(), 9);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
}

TEST_F(HistoryWriters, AWriterInsideACallersTransactionJoinsIt)
{
    addTank(1);
    DeliveryRecord d;
    d.TankNumber = 1;
    d.StartDate = QDateTime(QDate(2004, 3, 5), QTime(10, 0));
    ombrixdb::GetTankID(kSite, 1); // the key cache loads outside the transaction
    // SQLite refuses a BEGIN inside an open transaction, so the writer has to work within the
    // caller's. A failure would show up as a prompt.
    EXPECT_TRUE(OmbrixADODB::InTransaction(QStringLiteral("test"), [&] {
        SaveDeliveryData(d);
        return true;
    }));
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(count(QStringLiteral("[Delivery Data]")), 1);
}
