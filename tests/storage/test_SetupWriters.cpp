/*
 * Calls the writers of the set-up tables directly and reads back the rows, the flags in [Site
 * Setup] and the requests queued as a result. The writers take part of their input from shared
 * state: the hose, label and custom alarm lists, the current site, and the context set by
 * setContext, whose mode decides whether the set-up tables are touched. Tests therefore fill or
 * clear the lists before a save and change the mode halfway to show that the same call then stores
 * nothing.
 */
#include "CustomAlarmLabels.h"
#include "DeviceSetupWriters.h"
#include "SetupTableWriters.h"
#include "StorageFixture.h"
#include "TankSetupWriter.h"

using namespace dbutil;

namespace {
// The default label is a single space, which is stored as it is and replaces an older label.
DeviceRecord device(int type, int number, const QString &label = QStringLiteral(" "))
{
    DeviceRecord r;
    r.DeviceType = type;
    r.DeviceNumber = number;
    r.Label = label;
    return r;
}
}

class SetupWriters : public StorageTest {
protected:
    QVariant siteValue(const QString &column)
    {
        return scalar(QStringLiteral("SELECT [%1] FROM [Site Setup] WHERE [Site ID] = ?").arg(column), {kSite});
    }
};

TEST_F(SetupWriters, TankSetupColumnsBySelector)
{
    const qint64 tank = addTank(3);
    InventoryRecord r;
    r.TankNumber = 3;
    r.Label = QStringLiteral("Bob's tank");
    r.ProductCode = QStringLiteral("U'L");
    r.Capacity = 12000.5;
    // The index is the other tank's number and leads to the column [Manifolds w/ tank 1].
    r.ManifoldedWith[1] = 1;
    r.Profile = 4;
    // The same record is passed each time; the selector decides which part of it is stored.
    for (int selector : {3, 4, 5, 12, 47})
        SaveTankSetup(selector, r);
    auto col = [&](const char *c) {
        return scalar(QStringLiteral("SELECT [%1] FROM [Tank Setup Information] WHERE [Tank ID] = ?").arg(QLatin1String(c)), {tank});
    };
    // An apostrophe would end a quoted SQL text too early, so these labels show that values arrive
    // whole.
    EXPECT_EQ(col("Label").toString(), "Bob's tank");
    EXPECT_EQ(col("Product Code").toString(), "U'L");
    EXPECT_EQ(col("Capacity").toDouble(), 12000.5);
    EXPECT_EQ(col("Manifolds w/ tank 1").toInt(), 1);
    EXPECT_EQ(col("Profile").toInt(), 4);

    // Changed so that an unwanted write would show: the column must keep 12000.5 under selectors
    // that do not store it, and in mode 2.
    r.Capacity = 1;
    for (int selector : {0, 1, 48})
        SaveTankSetup(selector, r);
    setContext(2);
    SaveTankSetup(5, r);
    EXPECT_EQ(col("Capacity").toDouble(), 12000.5);
}

TEST_F(SetupWriters, WholeTablesAreReplaced)
{
    const qint64 tank = addTank(3);
    // The list outlives a single test, so whatever an earlier one left has to go first.
    ClearHoseLabelList();
    for (int i = 1; i <= 10; ++i)
        HoseLabelList()[i] = {i, QStringLiteral("H%1").arg(i)};
    // Saved twice on purpose: 10 rows and not 20 show that the old rows are deleted before the new
    // ones are added.
    SaveHoseLabels();
    SaveHoseLabels();
    EXPECT_EQ(count(QStringLiteral("[Hose Labels]")), 10);

    ClearHoseList();
    for (int i = 1; i <= 3; ++i)
        HoseList()[i].HoseID = i;
    HoseList()[5].HoseID = 5; // after an empty entry: not stored
    SaveHoses();
    EXPECT_EQ(count(QStringLiteral("[Hoses]")), 3);
    // This also fills the gap at entry 4, so nothing ends the list early and all 99 are stored.
    for (int i = 1; i <= 99; ++i)
        HoseList()[i].HoseID = i;
    SaveHoses();
    EXPECT_EQ(count(QStringLiteral("[Hoses]")), 99);

    CustomAlarmLabelTable &labels = CustomAlarmLabels();
    for (CustomAlarmLabel &l : labels)
        l = CustomAlarmLabel{};
    labels[1] = {5, 3, 0, -1, 0, 0, 0, QStringLiteral("Input")};
    labels[2] = {2, 1, 3, 0, 0, 0, -1, QStringLiteral("Tank three")};
    SaveCustomAlarms();
    // Category and type are stored as two-digit text, so 5 and 3 become 05 and 03.
    EXPECT_EQ(count(QStringLiteral("[Custom Alarms]"), QStringLiteral("[Alarm Category] = '05' AND [Alarm Type] = '03' AND [Device No] = 0")), 1);
    // For this tank alarm the device number 3 is stored as the tank's key, not as the number.
    EXPECT_EQ(count(QStringLiteral("[Custom Alarms]"), QStringLiteral("[Alarm Category] = '02' AND [Device No] = ?"), {tank}), 1);
    // The remainder gives entries 1 and 101 the same content. All 320 rows are still expected, so
    // equal entries are not merged.
    for (int i = 1; i <= kCustomAlarmLabelCount; ++i)
        labels[i] = {5, i % 100, 0, 0, 0, 0, 0, QString()};
    SaveCustomAlarms();
    EXPECT_EQ(count(QStringLiteral("[Custom Alarms]")), 320);

    setContext(2);
    ClearHoseLabelList();
    SaveHoseLabels(); // mode 2: neither delete nor rows
    EXPECT_EQ(count(QStringLiteral("[Hose Labels]")), 10);
    setContext(1);
    SaveHoseLabels(); // a reply with no labels empties the table
    EXPECT_EQ(count(QStringLiteral("[Hose Labels]")), 0);
}

TEST_F(SetupWriters, FailedDeleteKeepsTheOldRowsAndAddsNone)
{
    ClearHoseList();
    HoseList()[1].HoseID = 1;
    HoseList()[2].HoseID = 2;
    SaveHoses();
    // The trigger makes every delete from [Hoses] fail, as a locked table would.
    exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON [Hoses] BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // A third hose tells the outcomes apart: rows added without the delete would make 5, a full
    // replacement 3, and the untouched table has 2.
    HoseList()[3].HoseID = 3;
    SaveHoses();
    EXPECT_EQ(count(QStringLiteral("[Hoses]")), 2);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains(QStringLiteral("SaveHoses")));
}

TEST_F(SetupWriters, DeviceRowsAndSiteFlags)
{
    exec(QStringLiteral("INSERT INTO [Sensor Setup Information] ([Site ID], [Sensor Number], [Label], [Type]) "
                        "VALUES (?, 4, 'Sump', 3)"),
         {kSite});
    const qint64 sensor = scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    // Type 3 and number 4 match the row inserted above, so that row is updated and keeps its key.
    SaveSensorSetup(device(3, 4));
    EXPECT_EQ(count(QStringLiteral("[Sensor Setup Information]")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Sensor Setup Information] WHERE [Sensor ID] = ?"), {sensor}).toString(), " ");
    // A set flag is stored as -1. It must change both in the row and in the current site held in
    // memory.
    EXPECT_EQ(siteValue(QStringLiteral("Liquid")).toInt(), -1);
    EXPECT_EQ(CurrentSite().Liquid, -1);

    SaveSensorSetup(device(59, 2));
    EXPECT_EQ(siteValue(QStringLiteral("Zorv")).toInt(), -1);
    EXPECT_EQ(siteValue(QStringLiteral("Smart")).toInt(), 0);
    EXPECT_NE(ombrixdb::GetSensorID(kSite, 59, 2), 0); // the new row's key is known at once

    // Line type 66 does not count as line leak equipment, while type 21 sets two flags at once.
    SaveLineSetup(device(66, 1));
    EXPECT_EQ(siteValue(QStringLiteral("LineLeak")).toInt(), 0);
    SaveLineSetup(device(21, 1));
    EXPECT_EQ(siteValue(QStringLiteral("LineLeak")).toInt(), -1);
    EXPECT_EQ(siteValue(QStringLiteral("QEXD")).toInt(), -1);
    // Both lines have number 1; the type is part of what tells them apart.
    EXPECT_EQ(count(QStringLiteral("[Line Setup Information]")), 2);

    SavePumpSetup(device(65, 2));
    // The key is taken before the second save, so the label check below also shows that the row
    // kept it.
    const qint64 pump = ombrixdb::GetPumpID(kSite, 65, 2);
    SavePumpSetup(device(65, 2));
    EXPECT_EQ(count(QStringLiteral("[Pump Setup Information]")), 1);
    SavePumpLabel(device(65, 2, QStringLiteral("P'2")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Pump Setup Information] WHERE [Pump ID] = ?"), {pump}).toString(), "P'2");

    SaveContactSetup(device(75, 1, QStringLiteral("Door")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Contact Setup Information]")).toString(), "Door");
    SaveSensorLabel(device(3, 4, QStringLiteral("Tank 1 sump")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Label] FROM [Sensor Setup Information] WHERE [Sensor ID] = ?"), {sensor}).toString(), "Tank 1 sump");

    // Types 59 and 63 leave the Zorv flag standing, whereas type 3 clears its own flag.
    ClearSensorFeatureFlags(device(59, 0));
    ClearSensorFeatureFlags(device(63, 0));
    EXPECT_EQ(siteValue(QStringLiteral("Zorv")).toInt(), -1);
    ClearSensorFeatureFlags(device(3, 0));
    EXPECT_EQ(siteValue(QStringLiteral("Liquid")).toInt(), 0);
    ClearSensorFeatureFlags(device(21, 0));
    EXPECT_EQ(siteValue(QStringLiteral("QEXD")).toInt(), 0);
    // Type 21 set both QEXD and LineLeak, but clearing takes back QEXD only.
    EXPECT_EQ(siteValue(QStringLiteral("LineLeak")).toInt(), -1);

    SaveVantroSensorType(2, 9);
    EXPECT_EQ(siteValue(QStringLiteral("Vac")).toInt(), -1);
    SaveLineShutdownRate(1, 21, 7);
    SaveLineManifold(1, 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Shutdown Rate] FROM [Line Setup Information] WHERE [Type] = 21")).toInt(), 7);
    // SaveLineManifold is given no type; the value is looked for on the type 66 line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT [Manifold] FROM [Line Setup Information] WHERE [Type] = 66")).toInt(), 3);
    VacSensorDiagRecord v;
    v.SerialNumber = QStringLiteral("AB'12");
    SaveVacSensorDiag(v);
    SaveVacSensorDiag(v);
    // Two saves make two rows: this table collects records and does not replace them. The doubled
    // apostrophe is SQL's way of writing one.
    EXPECT_EQ(count(QStringLiteral("[Vac Sensor Diag Data]"), QStringLiteral("[SiteID] = ? AND [SerialNumber] = 'AB''12'"), {kSite}), 2);
}

// Modes 0 and 2 leave the set-up tables alone; the Zorv flag and the feature flags' clearing
// still write [Site Setup].
TEST_F(SetupWriters, ModeZeroAndTwoLeaveTheSetupTablesAloneButWriteTheSiteFlags)
{
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        // Both flags start opposite to the expected result, so the second mode cannot pass on what
        // the first one left.
        exec(QStringLiteral("UPDATE [Site Setup] SET [Zorv] = 0, [Vapor] = -1 WHERE [Site ID] = ?"), {kSite});
        setContext(mode);
        SaveSensorSetup(device(3, 1));
        SaveZorvFlag(true);
        SaveLineSetup(device(6, 1));
        SaveVacSensorDiag(VacSensorDiagRecord{});
        ClearSensorFeatureFlags(device(4, 0));
        EXPECT_EQ(count(QStringLiteral("[Sensor Setup Information]")), 0);
        EXPECT_EQ(count(QStringLiteral("[Line Setup Information]")), 0);
        EXPECT_EQ(count(QStringLiteral("[Vac Sensor Diag Data]")), 0);
        EXPECT_EQ(siteValue(QStringLiteral("Zorv")).toInt(), -1);
        EXPECT_EQ(siteValue(QStringLiteral("Vapor")).toInt(), 0);
        SaveZorvFlag(false);
        EXPECT_EQ(siteValue(QStringLiteral("Zorv")).toInt(), 0);
    }
}

TEST_F(SetupWriters, FollowUpRequestsAreQueuedOncePerCollection)
{
    SaveSensorSetup(device(8, 1));
    SaveSensorSetup(device(8, 2));
    SaveSensorSetup(device(8, 3));
    // Three sensors of one kind lead to a single request, because the first save closes the gate.
    EXPECT_EQ(sink.queued, QStringList{"4:i34100&&i74100&&i74200"});
    QueueThreeWireSetupRequests(); // no 3-wire sensors: nothing, and the gate stays open
    EXPECT_FALSE(ThreeWireFollowUpQueued());
    SaveSensorSetup(device(12, 1));
    SaveZorvSensorSetup(device(59, 1));
    SaveZorvSensorSetup(device(59, 2));
    // This request has no gate, so calling twice queues it twice.
    QueueZorvProbeRequest();
    QueueZorvProbeRequest();
    QueueSensorSetupRequests(); // Collect Data on a JQX-M6 or JQX-M8 opens both sensor gates again
    EXPECT_EQ(sink.queued, (QStringList{"4:i34100&&i74100&&i74200", "4:i34600&&i74600&&i74700", "4:i72E00&&i31B00",
                                        "4:i72F00", "4:i72F00", "4:i34100&&i74100&&i74200", "4:i34600&&i74600&&i74700"}));

    SetRequestSink(nullptr); // a program without a queue only sets the gates
    // The function returns a reference to the gate. It is opened again here, so the true below can
    // only come from the next call.
    ZorvFollowUpQueued() = false;
    QueueZorvSetupRequests();
    EXPECT_TRUE(ZorvFollowUpQueued());
}

TEST_F(SetupWriters, TankProductWithoutTanks)
{
    DPXRecord r;
    r.ProductNumber = 2;
    const qint64 key = SaveTankProduct(kSite, r);
    EXPECT_NE(key, 0);
    EXPECT_EQ(SaveTankProduct(kSite, r), key); // added once
    EXPECT_EQ(count(QStringLiteral("[Product Setup Information]")), 1);
}
