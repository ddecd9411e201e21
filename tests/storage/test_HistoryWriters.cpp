#include "HistoryWriters.h"
#include "InventoryWriters.h"
#include "OmbrixADODB.h"
#include "SiteSetupSetters.h"
#include "StorageFixture.h"

using namespace dbutil;

class HistoryWriters : public StorageTest {};

TEST_F(HistoryWriters, InventoryStoredOncePerTankAndMinute)
{
    const qint64 tank = addTank(3);
    InventoryRecord r;
    r.TankNumber = 3;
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

    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(14, 21)));
    MassDensityReadings().Mass[3] = 7;
    MassDensityReadings().Density[3] = 0.8;
    MassDensityReadings().TCDensity[3] = -1;
    SaveTankInventoryData(r);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Density] FROM [Inventory Data] WHERE [Mass] = 7")).toDouble(), 0.8);
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(14, 22)));
    MassDensityReadings().TCDensity[3] = 0.75;
    SaveTankInventoryData(r);
    EXPECT_EQ(scalar(QStringLiteral("SELECT max([Density]) FROM [Inventory Data] WHERE [Date & time] > '2004-03-05 14:21:30'")).toDouble(), 0.75);
}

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
    SaveShiftInventory(kSite, 2, when, 2, 0, 1, 2, 3, 4, 5, 0); // volume 0: not stored
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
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
    d.StartVolume = 555; // a later report of the same delivery
    d.StartTCVolume = 98;
    SaveDeliveryData(d);
    MassDensityDeliveryRecord m;
    m.TankNumber = 1;
    m.StartDate = d.StartDate;
    m.StartVolume = 444;
    m.StartMass = 80;
    m.EndDensity = 0.7;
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
    EXPECT_EQ(count(QStringLiteral("[Delivery Data]"), QStringLiteral("[Tank ID] = 0")), 2);

    AdjustedDeliveryRecord a;
    a.TankNumber = 1;
    a.StartDate = d.StartDate;
    setContext(1);
    SaveAdjDeliveryData(a);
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
    EXPECT_EQ(count(QStringLiteral("[DPX Data]"), QStringLiteral("[Product ID] = ?"), {product}), 2);
    EXPECT_EQ(count(QStringLiteral("[Tank Setup Information]"), QStringLiteral("[Product ID] = ? AND [Tank ID] IN (?, ?)"),
                    {product, t1, t2}),
              2);

    setContext(2);
    r.PeriodKind = 5;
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
    setContext(1, QDateTime(QDate(2004, 3, 5), QTime(15, 0)));
    SaveTankInventoryData(r);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(QStringLiteral("Module Name: dbUtil")));
    EXPECT_TRUE(env().prompts[0].contains(QStringLiteral("Function Name: SaveTankInventoryData")));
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
    EXPECT_TRUE(OmbrixADODB::InTransaction(QStringLiteral("test"), [&] {
        SaveDeliveryData(d);
        return true;
    }));
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(count(QStringLiteral("[Delivery Data]")), 1);
}
