#include "ConsoleSetupModel.h"
#include "HistoryFixture.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"

using decoders::tank::LiveTankValues;

namespace {
// i201 record: tank, product, status, the values.
QByteArray inv(int tank, int status, std::initializer_list<float> values)
{
    QByteArray r = rb::dec(tank, 2) + "A" + rb::hex(status, 4) + rb::hex(quint32(values.size()), 2);
    for (float v : values) r += f32(v);
    return r;
}
// i214 record: tank, product, status, volume, mass, density, height, water height, temperature (+ TC density).
QByteArray md(int tank, std::initializer_list<float> values) { return inv(tank, 0, values); }
}

class InventoryDecoders : public HistoryDecoderTest {
protected:
    QVariant column(const QString &col, int tank, qint32 site = kSite)
    {
        return scalar("SELECT [" + col + "] FROM [Inventory Data] WHERE [Tank ID] = ?", {tankId(tank, site)});
    }
};

TEST_F(InventoryDecoders, InventoryRecordsStoreWhatTheyReport)
{
    const QByteArray data = inv(1, 0x0002, {1000, 990, 3000}) // three values: the rest not reported
                            + inv(2, 0x0001, {0, 0, 0, 0, 0, 0, 0}) // all zero: not stored
                            + inv(3, 0x0004, {500, 495, 2500, 40, -0.5f, 15, 2, 99}) // an eighth value skipped
                            + inv(4, 0x8002, {100}); // status past 16 bits reads 0, the record stays
    ASSERT_TRUE(computer("i20100", data, 3, true));
    EXPECT_EQ(count("[Inventory Data]"), 3);
    EXPECT_EQ(column("Ullage", 1).toDouble(), 3000);
    EXPECT_EQ(column("Height", 1).toDouble(), -1);
    EXPECT_EQ(column("Water Volume", 1).toDouble(), -1);
    EXPECT_EQ(column("Water Height", 3).toDouble(), 0); // negative water height stored as 0
    EXPECT_EQ(column("Water Volume", 3).toDouble(), 2);
    EXPECT_EQ(column("Date & time", 3).toDateTime(), QDateTime(QDate(2005, 12, 31), QTime(14, 30)));
    EXPECT_EQ(captureLines("inv").size(), 3);

    const auto &schedule = consoleSetupModel().tankSetup.TankTestSchedule;
    EXPECT_EQ(schedule[1].TestRunning, 1);
    EXPECT_EQ(schedule[2].TestRunning, 0);
    EXPECT_EQ(schedule[3].TestRunning, 0);
    EXPECT_EQ(schedule[4].TestRunning, 0);

    EXPECT_EQ(LiveTankValues().Volume[3], 500);
    EXPECT_EQ(LiveTankValues().Temperature[1], -1); // reported as not reported
    // The all-zero record changes no live value.
    LiveTankValues().Volume[2] = 77;
    ASSERT_TRUE(computer("i20100", inv(2, 0, {0, 0, 0, 0, 0, 0, 0}), 0, true));
    EXPECT_EQ(LiveTankValues().Volume[2], 77);

    // A reply without records leaves an empty capture file.
    ASSERT_TRUE(computer("i20100", "", 2));
    EXPECT_TRUE(captureExists("inv"));
    EXPECT_TRUE(captureLines("inv").isEmpty());
}

TEST_F(InventoryDecoders, TankNumberOutOfRangeEndsTheReplyThere)
{
    ASSERT_TRUE(computer("i20100", inv(1, 0, {1000}) + inv(33, 0, {1000}) + inv(2, 0, {1000})));
    EXPECT_EQ(count("[Inventory Data]"), 1);
}

TEST_F(InventoryDecoders, MalformedRecordStoresTheRecordsBeforeIt)
{
    QByteArray bad = inv(2, 0, {1000});
    bad[7] = 'Z'; // inside the value count
    ASSERT_TRUE(computer("i20100", inv(1, 0, {1000}) + bad));
    EXPECT_EQ(count("[Inventory Data]"), 1);
    // A record cut short by the end of the data is not stored either.
    ASSERT_TRUE(computer("i20100", inv(1, 0, {1000}) + inv(2, 0, {1000}).left(15), 1, false, kSite, "0512311431"));
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_EQ(count("[Inventory Data]", "[Tank ID] = ?", {tankId(2)}), 0);
}

TEST_F(InventoryDecoders, MassAndDensityGoToTheRowOfTheSameSite)
{
    ASSERT_TRUE(computer("i21400", md(1, {1000, 750, 0.74f, 40, 1, 15}), 0, true));
    ASSERT_TRUE(computer("i20100", inv(1, 0, {1000, 990, 3000}), 1));
    EXPECT_EQ(column("Mass", 1).toDouble(), 750);
    EXPECT_FLOAT_EQ(column("Density", 1).toFloat(), 0.74f);

    // Fault mended: another site's row took the readings of the last reply the program decoded.
    ASSERT_TRUE(computer("i20100", inv(1, 0, {500}), 1, false, kOtherSite));
    EXPECT_EQ(column("Mass", 1, kOtherSite).toDouble(), 0);
    EXPECT_EQ(column("Density", 1, kOtherSite).toDouble(), 0);
}

TEST_F(InventoryDecoders, MassAndDensityOfAnOldReplyAreNotTaken)
{
    ASSERT_TRUE(computer("i21400", md(1, {1000, 750, 0.74f, 40, 1, 15}), 0, true, kSite, "0512311000"));
    ASSERT_TRUE(computer("i20100", inv(1, 0, {1000}), 1, false, kSite, "0512311430"));
    EXPECT_EQ(column("Mass", 1).toDouble(), 0);
}

TEST_F(InventoryDecoders, TCDensityOfI234IsStoredAsTheDensity)
{
    ASSERT_TRUE(computer("i23400", md(2, {1000, 750, 0.74f, 40, 1, 15, 0.75f}), 2, true));
    EXPECT_EQ(captureLines("mdi").size(), 1);
    EXPECT_FLOAT_EQ(float(LiveTankValues().TCDensity[2]), 0.75f);
    EXPECT_FLOAT_EQ(float(LiveTankValues().Density[2]), 0.74f);
    ASSERT_TRUE(computer("i20100", inv(2, 0, {1000, 990}), 1));
    EXPECT_FLOAT_EQ(column("Density", 2).toFloat(), 0.75f);
}

TEST_F(InventoryDecoders, LiveValuesCopyOnlyTheGroupsARecordCarries)
{
    decoders::tank::LiveTankValueTable &live = LiveTankValues();
    live.Ullage[1] = 123;
    InventoryRecord r;
    r.TankNumber = 1;
    r.Density = 0.8;
    r.Mass = 900;
    r.Volume = 0; // no volume: the inventory group keeps its values
    decoders::tank::StoreLiveInventory(r);
    EXPECT_EQ(live.Mass[1], 900);
    EXPECT_EQ(live.Ullage[1], 123);
    r.Volume = 10;
    decoders::tank::StoreLiveInventory(r);
    EXPECT_EQ(live.Ullage[1], 0);
    r.TankNumber = 40; // outside the arrays: nothing
    decoders::tank::StoreLiveInventory(r);
}

TEST_F(InventoryDecoders, M2InventorySetsActiveFlagsAndScalesHeights)
{
    // tank, product, state, height, volume, temperature, ullage, water height.
    const QByteArray t1 = "1" "1" "1000" "12345" "012000" "00253" "003000" "0015";
    const QByteArray t2 = "2" "1" "0000" "00000" "000000" "00000" "000000" "0000";
    CurrentSite().TankCount = 4;
    CurrentSite().Units = QStringLiteral("2");
    ASSERT_TRUE(m2("100", "12311430" "xx" "x" + t1 + t2, 1, false));
    EXPECT_EQ(scalar("SELECT [Active Flag] FROM [Tank Setup Information] WHERE [Tank ID] = ?", {tankId(2)}).toInt(), 0);
    EXPECT_EQ(CurrentSite().TankCount, 4); // counted only for the screen

    ASSERT_TRUE(dispatch(rb::m2("100", "12311431" "xx" "x" + t1 + t2), 1, true));
    EXPECT_EQ(TankSetupArrays().TankActiveFlag[1], 2);
    EXPECT_EQ(TankSetupArrays().TankActiveFlag[2], 1);
    EXPECT_EQ(CurrentSite().TankCount, 1);
    EXPECT_DOUBLE_EQ(LiveTankValues().Height[1], 1234.5);
    EXPECT_DOUBLE_EQ(LiveTankValues().Temperature[1], 25.3);
    EXPECT_DOUBLE_EQ(LiveTankValues().WaterHeight[1], 1.5);
    EXPECT_EQ(count("[Inventory Data]"), 2); // one row per reply minute; tank 2 reported nothing
}
