/*
 * Feeds hand-built console replies through the setup decoders and checks where the values land:
 * the stored tank and site columns, the capture records behind the tank setup file, the tank
 * arrays and the console setup model. A reply is a command code plus a payload of fixed-width
 * records, and some calls also pass a number and a display flag, which decides whether the tank
 * arrays are filled. These stores are shared, so the steps inside a test build on each other: a
 * capacity sent first is the base for a percentage worked out later.
 */
#include "CaptureFiles.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "SetupFixture.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/LastCommandSent.h"
#include "decoders/TankChartDecoders.h"
#include "decoders/TankConfigDecoders.h"

using namespace rb;
namespace tank = decoders::tank;

namespace {
// Builds one record: the tank number in two digits, then the value in eight characters. Records
// follow each other without a separator, so a wrong width would shift all that comes after it.
QByteArray tankSingle(int t, float v) { return dec(t, 2) + f32(v); }
// These three return references into the one console setup model, so they show what earlier
// replies of the same test left there, and a test can also plant a value through them.
TankLimitMembers &limits() { return consoleSetupModel().tankLimits; }
TankSetupValueMembers &values() { return consoleSetupModel().tankSetup; }
ChartProbeMembers &charts() { return consoleSetupModel().charts; }
}

class TankDecoders : public SetupDecoderTest {};

TEST_F(TankDecoders, ConfigurationSetsActiveFlagsAndTheTankCount)
{
    // Each record is two digits of tank number and one flag digit. The digit is not stored as it
    // comes: 1 becomes 2 and 0 becomes 1, so "030" gives tank 3 the flag 1.
    ASSERT_TRUE(computer("i60100", "011" "021" "030" "041"));
    EXPECT_EQ(tankColumn(1, "Active Flag").toInt(), 2);
    EXPECT_EQ(tankColumn(3, "Active Flag").toInt(), 1);
    EXPECT_EQ(tankColumn(4, "Active Flag").toInt(), 2);
    EXPECT_EQ(TankSetupArrays().TankActiveFlag[3], 1);
    // The count follows the highest active tank number, not how many are active: tanks 1, 2 and 4
    // are active here and the result is 4.
    EXPECT_EQ(CurrentSite().TankCount, 4);
    ASSERT_TRUE(computer("i60100", "010" "020", 1, false));
    // No tank is active in this reply, so the count falls to 0 even though the display flag is
    // off.
    EXPECT_EQ(CurrentSite().TankCount, 0);
    EXPECT_EQ(TankSetupArrays().TankActiveFlag[1], 2); // without the display flag the array keeps its value
    EXPECT_EQ(tankColumn(1, "Active Flag").toInt(), 1);
    // A tank number above 32 ends the reply, also without the display flag: the count stays.
    ASSERT_TRUE(computer("i60100", "011" "991", 1, false));
    EXPECT_EQ(CurrentSite().TankCount, 0);
    // Tank 1 stands before the bad record and is stored, so the column goes from 1 back to 2 while
    // the count is left alone.
    EXPECT_EQ(tankColumn(1, "Active Flag").toInt(), 2);
}

TEST_F(TankDecoders, LabelsAndProductCodesKeepTheirQuotes)
{
    // An apostrophe would end a text literal if the label were pasted into an SQL statement, so it
    // has to come through unchanged. The padding to 20 characters is part of the stored value.
    ASSERT_TRUE(computer("i60200", "02" + text("JOE'S DIESEL", 20)));
    ASSERT_TRUE(computer("i60300", "02'"));
    EXPECT_EQ(tankColumn(2, "Label").toString(), "JOE'S DIESEL        ");
    EXPECT_EQ(tankColumn(2, "Product Code").toString(), "'");
    EXPECT_EQ(TankSetupArrays().TankLabel[2], "JOE'S DIESEL        ");
    // The capture records count from 0, so tank 2 is at index 1; the arrays and the model are
    // indexed by the tank number itself.
    EXPECT_EQ(TankSetupCapture()[1].Label, "JOE'S DIESEL        ");
}

TEST_F(TankDecoders, LimitsRoundHalvesToEvenAndGiveTheDeliveryPercentage)
{
    ASSERT_TRUE(computer("i60400", tankSingle(1, 10000.5f) + tankSingle(2, 10001.5f) + tankSingle(3, 0)));
    // 10000.5 and 10001.5 both lie halfway, and the even neighbours are 10000 and 10002. Rounding
    // halves up would give 10001 for the first. Only the whole-number member is rounded; the
    // column, the capture and the array keep 10001.5.
    EXPECT_EQ(limits().TankCapacityWhole[1], 10000);
    EXPECT_EQ(limits().TankCapacityWhole[2], 10002);
    EXPECT_DOUBLE_EQ(tankColumn(2, "Capacity").toDouble(), 10001.5);
    EXPECT_DOUBLE_EQ(TankSetupCapture()[1].Capacity, 10001.5);
    EXPECT_DOUBLE_EQ(TankSetupArrays().TankCapacity[2], 10001.5);

    ASSERT_TRUE(computer("i60400", tankSingle(1, 10000)));
    // The percentage is the limit against the capacity from an earlier reply, so the order of the
    // two commands matters. 1500 of 10000 gives 15; tank 3 was sent a capacity of 0, and its
    // result is 0 rather than a division by zero.
    ASSERT_TRUE(computer("i62900", tankSingle(1, 1500) + tankSingle(3, 1500)));
    EXPECT_EQ(limits().TankDeliveryNeededPercent[1], 15);
    EXPECT_EQ(limits().TankDeliveryNeededPercent[3], 0);
    EXPECT_DOUBLE_EQ(tankColumn(1, "Delivery Limit").toDouble(), 1500);

    // These codes share one payload layout and differ only in the column and the record field they
    // fill, so a member pointer lets one loop check each of them.
    const struct { const char *code; const char *column; double TankSetupRecord::*field; } kinds[] = {
        {"i60700", "Diameter", &TankSetupRecord::Diameter}, {"i62100", "Low Product", &TankSetupRecord::LowProduct},
        {"i62200", "High Product", &TankSetupRecord::HighProduct}, {"i62300", "Overfill Limit", &TankSetupRecord::OverfillLimit},
        {"i62800", "Max Product", &TankSetupRecord::MaxProduct}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.code);
        ASSERT_TRUE(computer(k.code, tankSingle(4, 123.5f), 1, false));
        EXPECT_DOUBLE_EQ(tankColumn(4, k.column).toDouble(), 123.5);
        EXPECT_DOUBLE_EQ(TankSetupCapture()[3].*k.field, 123.5);
    }
    // 123.5 goes up to 124 here because 124 is the even neighbour.
    EXPECT_EQ(limits().TankMaxProductWhole[4], 124);
    EXPECT_DOUBLE_EQ(TankSetupArrays().TankDiameter[4], 0); // no display flag
}

TEST_F(TankDecoders, EnteredDensityWithoutTheDisplayFlagStillReachesTheLiveValues)
{
    ASSERT_TRUE(computer("i61E00", tankSingle(2, 0.75f), 1, false));
    // The display flag is off, yet the density still arrives here; tank arrays such as the
    // diameter stay unfilled in that case.
    EXPECT_DOUBLE_EQ(tank::LiveTankValues().EnteredDensity[2], 0.75);
    EXPECT_DOUBLE_EQ(tankColumn(2, "Entered Density").toDouble(), 0.75);
    ASSERT_TRUE(computer("i21700", "0204"));
    EXPECT_EQ(TankSetupArrays().TankProfile[2], 4);
    EXPECT_EQ(tankColumn(2, "Profile").toInt(), 4);
}

TEST_F(TankDecoders, TankSetupFileHoldsEachTanksValuesOnItsLine)
{
    // The capture gathers values over several replies and is written out once at the end, so it is
    // cleared before the first of them.
    tank::ClearTankSetupArray();
    ASSERT_TRUE(computer("i60100", "011" "021" "031", 3));
    ASSERT_TRUE(computer("i60200", "03" + text("SUPER", 20), 3));
    ASSERT_TRUE(computer("i60400", tankSingle(3, 8000), 3));
    ASSERT_TRUE(computer("i60900", tankSingle(3, 0.25f), 3));
    ASSERT_TRUE(computer("i61E00", tankSingle(3, 0.5f), 3));
    LastCommandSent() = QStringLiteral("i61200");
    // Tank 03, then a count of 02, then the partners 01 and 02.
    ASSERT_TRUE(computer("i61200", "030201" "02", 3));
    ASSERT_TRUE(tank::WriteTankSetupFile());
    const QStringList lines = captureLines(CaptureFiles::tks);
    ASSERT_EQ(lines.size(), 3);
    const QStringList f = lines[2].split(QLatin1Char(','));
    // Twelve leading fields, 0 to 11, and one manifold flag for each of 32 possible partners, 12
    // to 43, make 44. The flag for partner n is at 11 + n, so f[14] is tank 3 with itself.
    ASSERT_EQ(f.size(), 44);
    EXPECT_EQ(f[0], "3");
    EXPECT_EQ(f[1], "SUPER               ");
    EXPECT_EQ(f[2], "8000");
    EXPECT_EQ(f[10], "0.25");
    EXPECT_EQ(f[11], "0.5");
    EXPECT_EQ(f[12], "1"); // manifolded with tank 1
    EXPECT_EQ(f[13], "1");
    EXPECT_EQ(f[14], "0");
    // Tank 1 received only its active flag, so its label is empty and its capacity is 0, but the
    // fields keep their places.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1,,0,")));

    // A new item keeps the densities and coefficients, and empties the rest.
    tank::ClearTankSetupArray();
    EXPECT_EQ(TankSetupCapture()[2].Label, "");
    // Two index bases meet here: the record counts from 0, so [2] is tank 3, while the partner
    // index is the tank number, so [1] is tank 1.
    EXPECT_EQ(TankSetupCapture()[2].ManifoldedWith[1], 0);
    EXPECT_DOUBLE_EQ(TankSetupCapture()[2].ThermalCoefficient, 0.25);
}

TEST_F(TankDecoders, SetupValuesGoToTheModelOnly)
{
    ASSERT_TRUE(computer("i60400", tankSingle(2, 10000)));
    ASSERT_TRUE(computer("i62A00", tankSingle(2, 500) + tankSingle(4, 500)));
    EXPECT_DOUBLE_EQ(values().TankAnnualTestMinVolume[2], 500);
    // 500 of the capacity 10000 is 5 percent. Tank 4 has no capacity, so its percentage stays 0.
    EXPECT_EQ(values().TankAnnualTestMinPercent[2], 5);
    EXPECT_EQ(values().TankAnnualTestMinPercent[4], 0);
    ASSERT_TRUE(computer("i63600", tankSingle(2, 250)));
    EXPECT_EQ(values().TankPeriodicTestMinPercent[2], 2); // 2.5 to the even neighbour
    ASSERT_TRUE(computer("i60800", tankSingle(1, 1.5f)));
    ASSERT_TRUE(computer("i60C00", tankSingle(1, 2.5f)));
    ASSERT_TRUE(computer("i62400", tankSingle(1, 3.5f)));
    // The value width depends on the command: two digits here and for i61000, one for i61A00 and
    // i62F00, three for i63800. In i62D00 the three digits are separate flags, so "101" sets the
    // first and third.
    ASSERT_TRUE(computer("i60D00", "0107" "0203"));
    ASSERT_TRUE(computer("i61000", "0130"));
    ASSERT_TRUE(computer("i61A00", "011"));
    ASSERT_TRUE(computer("i62F00", "013"));
    ASSERT_TRUE(computer("i63800", "01095"));
    ASSERT_TRUE(computer("i62D00", "01101"));
    EXPECT_DOUBLE_EQ(values().TankTilt[1], 1.5);
    EXPECT_DOUBLE_EQ(values().TankStickOffset[1], 2.5);
    EXPECT_DOUBLE_EQ(values().TankHighWaterLimit[1], 3.5);
    EXPECT_EQ(values().TankFixedLabel[2], 3);
    EXPECT_EQ(values().TankDeliveryDelay[1], 30);
    EXPECT_EQ(values().TankQuickMode[1], 1);
    EXPECT_EQ(values().TankFloatSize[1], 3);
    EXPECT_EQ(values().TankOverfillPercent[1], 95);
    EXPECT_EQ(values().TankGrossTestFailAlarm[1], 1);
    EXPECT_EQ(values().TankPeriodicTestFailAlarm[1], 0);
    EXPECT_EQ(values().TankAnnualTestFailAlarm[1], 1);
    // A tank number above 32 ends the reply; the tanks before it stay.
    ASSERT_TRUE(computer("i61000", "0345" "3345" "0445"));
    EXPECT_EQ(values().TankDeliveryDelay[3], 45);
    // The record of tank 4 is valid but comes after tank 33, so it is not reached.
    EXPECT_EQ(values().TankDeliveryDelay[4], 0);
}

TEST_F(TankDecoders, MeterDataMakesATypeOneConsoleReconcile)
{
    ASSERT_TRUE(computer("i61500", "010" "020"));
    // No tank has meter data in this reply, so type 1 stays; one tank with the digit 1 is enough
    // to change it to 0 below.
    EXPECT_EQ(CurrentSite().EquipmentType, "1");
    ASSERT_TRUE(computer("i61500", "010" "021"));
    EXPECT_EQ(CurrentSite().EquipmentType, "0");
    EXPECT_EQ(CurrentSite().dpx, -1);
    EXPECT_EQ(siteColumn("Type").toString(), "1"); // memory only
    CurrentSite().EquipmentType = QStringLiteral("2");
    CurrentSite().dpx = 0;
    ASSERT_TRUE(computer("i61500", "031"));
    // The change applies to type 1 only: type 2 stays although tank 3 has meter data, which is
    // still recorded.
    EXPECT_EQ(CurrentSite().EquipmentType, "2");
    EXPECT_EQ(values().TankMeterDataEnabled[3], 1);
}

TEST_F(TankDecoders, LeakTestSchedules)
{
    // The clock is fixed because a date or time the reply does not give is filled in from it. It
    // is shared state and is put back at the end.
    Clock::set(QDateTime(QDate(2026, 12, 16), QTime(9, 41)));
    // One reference serves the whole test, as the replies below are for tank 1 and write to the
    // same entry; fields that a reply does not carry show what an earlier one left.
    TankTestScheduleEntry &e = values().TankTestSchedule[1];
    ASSERT_TRUE(computer("i61101", "01" "04" "1" "1" "000000" "0630"));
    // The date 000000 stands for no date, so the day comes from the clock, while 0630 is taken
    // from the reply.
    EXPECT_EQ(e.Year, 2026);
    EXPECT_EQ(e.Month, 12);
    EXPECT_EQ(e.Day, 16);
    EXPECT_EQ(e.Hour, 6);
    EXPECT_EQ(e.Minute, 30);
    EXPECT_EQ(e.TestScheduled, -1);
    ASSERT_TRUE(computer("i61101", "01" "04" "1" "1" "950312" "0630"));
    // The two-digit year is placed in a century: 95 gives 1995, and 05 further down gives 2005.
    EXPECT_EQ(e.Year, 1995);
    ASSERT_TRUE(computer("i61101", "01" "04" "1" "1" "050312" "  30"));
    EXPECT_EQ(e.Year, 2005);
    EXPECT_EQ(e.TestScheduled, 0);
    // The hour is two blanks, so the whole time is replaced by the clock's 9:41; the readable 30
    // is not kept as the minute.
    EXPECT_EQ(e.Hour, 9);
    EXPECT_EQ(e.Minute, 41);
    // After the tank come the duration 02 and two single digits. With 2 as the second of them the
    // rest is month 07, week 3, day 5 and the time 2215 instead of a date.
    ASSERT_TRUE(computer("i61101", "01" "02" "0" "2" "07" "3" "5" "2215"));
    EXPECT_EQ(e.Month, 7);
    EXPECT_EQ(e.Week, 3);
    EXPECT_EQ(e.DayOfWeek, 5);
    EXPECT_EQ(e.Hour, 22);
    EXPECT_EQ(e.TestDuration, 2);
    // The digit 7 has no schedule fields behind it: the test is not scheduled, and the hour 22 of
    // the reply before remains.
    ASSERT_TRUE(computer("i61101", "01" "02" "0" "7"));
    EXPECT_EQ(e.TestScheduled, 0);
    EXPECT_EQ(e.Hour, 22);
    EXPECT_EQ(values().TankTestSchedule[5].DialMethod, 0); // other tanks untouched
    Clock::reset();
}

TEST_F(TankDecoders, ManifoldsClearedBy612AndAddedBy61D)
{
    LastCommandSent() = QStringLiteral("i61200");
    // Tank 01, a count of 02, then the partners 02 and 03.
    ASSERT_TRUE(computer("i61200", "0102" "02" "03"));
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 2").toInt(), 1);
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 3").toInt(), 1);
    EXPECT_EQ(values().TankManifoldMatrix[1][2], 1);
    LastCommandSent() = QStringLiteral("i61D00");
    ASSERT_TRUE(computer("i61D00", "0201" "04"));
    // An i61D00 reply adds to what is there, so the pairs of tank 1 survive a record that names
    // only tank 2.
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 2").toInt(), 1);
    EXPECT_EQ(tankColumn(2, "Manifolds w/ tank 4").toInt(), 1);
    LastCommandSent() = QStringLiteral("i61200");
    ASSERT_TRUE(computer("i61200", "0401" "01"));
    // An i61200 reply starts over: this pair is cleared although the reply names only tank 4.
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 2").toInt(), 0);
    EXPECT_EQ(tankColumn(2, "Manifolds w/ tank 4").toInt(), 0);
    EXPECT_EQ(tankColumn(4, "Manifolds w/ tank 1").toInt(), 1);
    EXPECT_EQ(values().TankManifoldMatrix[1][2], 0);
    // Tank 32 with partner 31 like any other.
    ASSERT_TRUE(computer("i61D00", "3201" "31"));
    EXPECT_EQ(values().TankManifoldMatrix[32][31], 1);
    EXPECT_EQ(TankSetupCapture()[31].ManifoldedWith[31], 1);
    // A record of tank 0 is not stored, nor are its partners read as records of their own.
    ASSERT_TRUE(computer("i61D00", "0002" "0506" "0301" "02"));
    EXPECT_EQ(values().TankManifoldMatrix[5][6], 0);
    EXPECT_EQ(tankColumn(3, "Manifolds w/ tank 2").toInt(), 1);
}

TEST_F(TankDecoders, ChartsAndFiftyPointCharts)
{
    QByteArray blocks;
    for (int t = 1; t <= 3; ++t) {
        blocks += dec(t, 2);
        // The bad point keeps the usual eight characters, so the points after it stay in step.
        for (int j = 1; j <= 20; ++j) blocks += (t == 2 && j == 5) ? QByteArray("?0000000") : f32(float(100 * t + j) + 0.5f);
    }
    // Planted so that the check can tell a skipped point, which keeps 77, from one overwritten
    // with 0.
    charts().TankChartTable[2].ChartPoints[5] = 77;
    ASSERT_TRUE(computer("i60600", blocks));
    EXPECT_EQ(charts().TankChartTable[1].ChartPoints[1], 102); // 101.5 to the even neighbour
    EXPECT_EQ(charts().TankChartTable[3].ChartPoints[20], 320);
    EXPECT_EQ(charts().TankChartTable[2].ChartPoints[5], 77);

    // The tank is 02 and the chart type 03; twenty points follow, and point 5 is 5 * 10 = 50.
    QByteArray xff = "0203";
    for (int j = 1; j <= 20; ++j) xff += f32(float(j * 10));
    ASSERT_TRUE(computer("iXFF00", xff));
    EXPECT_EQ(charts().TankChartTable[2].ChartType, 3);
    EXPECT_EQ(charts().TankChartTable[2].ChartPoints[5], 50);
    ASSERT_TRUE(computer("iA3000", "0401" + f32(1)));
    EXPECT_EQ(charts().TankChartTable[4].ChartType, 1);

    // The pair count is hexadecimal: 1E is 30, which matches the thirty pairs added below. The
    // last pair has the volume 30 * 100 = 3000, and pair 31 stays 0.
    QByteArray fifty = "02" "0" + f32(96) + f32(10000) + "1E";
    for (int n = 1; n <= 30; ++n) fifty += f32(float(n)) + f32(float(n * 100));
    // Planted on a tank that the reply does not mention; it must read 0 afterwards, as the reply
    // also empties charts of other tanks.
    charts().FiftyPointCharts[5].PointCount = 9;
    ASSERT_TRUE(computer("i63B02", fifty));
    EXPECT_EQ(charts().FiftyPointCharts[2].PointCount, 30);
    EXPECT_DOUBLE_EQ(charts().FiftyPointCharts[2].ChartPairs[30].Volume, 3000);
    EXPECT_DOUBLE_EQ(charts().FiftyPointCharts[2].ChartPairs[31].Volume, 0);
    EXPECT_DOUBLE_EQ(charts().FiftyPointCharts[2].TankDiameter, 96);
    EXPECT_EQ(charts().FiftyPointCharts[5].PointCount, 0);

    ASSERT_TRUE(computer("i21900", "1"));
    EXPECT_TRUE(charts().FiftyPointChartFormat);
    ASSERT_TRUE(computer("i63B02", fifty));
    // The same payload gives no points once the format flag is on, and the count falls from 30 to
    // 0 instead of keeping the old chart.
    EXPECT_EQ(charts().FiftyPointCharts[2].PointCount, 0);
}

TEST_F(TankDecoders, ProbesDecideTheMassDensityFlag)
{
    // Builds one probe record with the widths the decoder expects, including the blank after the
    // tank number and the four blanks at the end.
    auto probe = [](int t, int type, const char *id) {
        return dec(t, 2) + " " + dec(type, 2) + QByteArray(id) + f32(120) + "123456" + "    ";
    };
    CurrentSite().EquipmentType = QStringLiteral("3");
    CurrentSite().SoftwareVersion = QStringLiteral("6");
    ASSERT_TRUE(computer("iA0100", probe(1, 0, "0000") + probe(2, 3, "D042")));
    EXPECT_EQ(charts().ProbeConfig[1].HasProbe, 0);
    // Flags of this kind are stored as -1 for true, so compare with 0 and not with 1. Type 0 on
    // tank 1 means that no probe is there.
    EXPECT_EQ(charts().ProbeConfig[2].HasProbe, -1);
    EXPECT_EQ(charts().ProbeConfig[2].SerialNumber, "123456");
    EXPECT_EQ(CurrentSite().MassDensity, 1);
    EXPECT_EQ(siteColumn("MassDensity").toInt(), 1);
    EXPECT_TRUE(tank::TankHasMassDensity(2));
    EXPECT_FALSE(tank::TankHasMassDensity(1));

    CurrentSite().SoftwareVersion = QStringLiteral("4");
    ASSERT_TRUE(computer("iA0100", probe(2, 3, "D042")));
    // The probe of tank 2 is the same as before; the lower software version alone takes the flag
    // back to 0.
    EXPECT_EQ(CurrentSite().MassDensity, 0);

    ASSERT_TRUE(computer("iA0200", "02" "XYZ" "02" + f32(0.5f) + f32(9)));
    EXPECT_DOUBLE_EQ(charts().ProbeConfig[2].Gradient, 0.5);
    ASSERT_TRUE(computer("iA1200", "02" "001" "0010" "01" + f32(1) + "01" "000"));
    // The count is read as hexadecimal, so "0010" is 16.
    EXPECT_EQ(charts().ProbeConfig[2].SampleCount, 16);
}

TEST_F(TankDecoders, ConsoleVersionTestByConsoleType)
{
    SiteSetupRecord &s = CurrentSite();
    s.EquipmentType = QStringLiteral("E");
    // This version and the next differ only in the letter after the dot: C passes against 25B and
    // A does not.
    s.SoftwareVersion = QStringLiteral("342003.C01");
    EXPECT_TRUE(tank::ConsoleVersionAtLeast("25B"));
    s.SoftwareVersion = QStringLiteral("342003.A01");
    EXPECT_FALSE(tank::ConsoleVersionAtLeast("25B"));
    s.EquipmentType = QStringLiteral("1");
    s.SoftwareVersion = QStringLiteral("26A");
    s.MassDensity = 0;
    // For type 1 the version is not enough: 26A is above 25B but fails until the mass density flag
    // is set. With the flag set, 27A is still out of reach.
    EXPECT_FALSE(tank::ConsoleVersionAtLeast("25B"));
    s.MassDensity = 1;
    EXPECT_TRUE(tank::ConsoleVersionAtLeast("25B"));
    EXPECT_FALSE(tank::ConsoleVersionAtLeast("27A"));
}
