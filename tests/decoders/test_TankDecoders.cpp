/*
 * Checks how tank replies become rows for tanker loads, leak tests and shift inventory. Most tests
 * build a reply from text fields and singles, send it through computer() and query the table it
 * fills, while ReportTypeOf and ShiftDateTime are also called directly with plain arguments. Many
 * replies mix complete records with short, undated or cut ones, so the row counts show which
 * records are dropped and the column values show what a missing field becomes.
 */
#include "HistoryFixture.h"
#include "TankSetupArrays.h"
#include "decoders/TankLeakTestDecoders.h"
#include "DecodingContext.h"

using namespace decoders;

namespace {
// Writes the bare values; the count that some records carry in front is typed by hand in each
// reply.
QByteArray singles(std::initializer_list<float> values)
{
    QByteArray r;
    for (float v : values) r += f32(v);
    return r;
}
QDateTime at(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }
}

class TankDecoders : public HistoryDecoderTest {};

// Fault mended: a load that carried fewer values kept the previous load's end values.
TEST_F(TankDecoders, TankerLoadsDoNotInheritThePreviousLoad)
{
    // The count after the load number includes the dates: 07 is a start date, two values, an end
    // date and three values. By the same rule the short load has 03, a date and two values, and
    // the long one 09, two dates and seven values.
    const QByteArray full = "01" "07" "0512310800" + singles({5000, 15}) + "0512310830" + singles({1000, 16, 4000});
    const QByteArray shortLoad = "02" "03" "0512311000" + singles({4800, 14});
    const QByteArray longLoad = "03" "09" "0512311200" + singles({4700, 14}) + "0512311230" + singles({700, 15, 4000, 1, 2});
    // The short load comes between two complete ones, so end values kept from the first load would
    // show up in its row.
    ASSERT_TRUE(computer("i39100", "01" "03" + full + shortLoad + longLoad, 3));
    EXPECT_EQ(count("[Tanker Load Data]"), 3);
    // A field that the load does not carry is stored as -1.
    EXPECT_EQ(scalar("SELECT [Total] FROM [Tanker Load Data] WHERE [startVolume] = 4800").toDouble(), -1);
    EXPECT_EQ(scalar("SELECT [endVolume] FROM [Tanker Load Data] WHERE [startVolume] = 4800").toDouble(), -1);
    // This column is 0 rather than -1 even for a load that has all seven fields.
    EXPECT_EQ(scalar("SELECT [StartTCVolume] FROM [Tanker Load Data] WHERE [startVolume] = 5000").toDouble(), 0);
    // The ninth-value load is read whole: its total is right and nothing follows out of step.
    EXPECT_EQ(scalar("SELECT [Total] FROM [Tanker Load Data] WHERE [startVolume] = 4700").toDouble(), 4000);
    EXPECT_EQ(captureLines("tkl").size(), 3);

    // i392: a load with one date has no end date of its own.
    ASSERT_TRUE(computer("i39200", "02" "01" "01" "01" "0512311300" "08" + singles({1, 2, 3, 4, 5, 6, 7, 8}), 1));
    EXPECT_EQ(scalar("SELECT [EndDate] FROM [Tanker Load Data] WHERE [TankID] = ?", {tankId(2)}).toDateTime(),
              parser::zeroDate());
    // The total is the last of the eight values.
    EXPECT_EQ(scalar("SELECT [TotalTC] FROM [Tanker Load Data] WHERE [TankID] = ?", {tankId(2)}).toDouble(), 8);
}

TEST_F(TankDecoders, LeakTests203StoreVolumeAndPercentFull)
{
    // The percentage needs the tank's capacity: 5000 of 10000 gives the 50 expected below.
    TankSetupArrays().TankCapacity[1] = 10000;
    const QByteArray t1 = "01" "A" "0512310200" "02" "04" + singles({0, 0, 5000, 0.3f});
    // Same test as t1 but dated zeros: it must leave neither a row nor a capture line.
    const QByteArray zeroDate = "02" "A" "0000000000" "02" "04" + singles({0, 0, 5000, 0.3f});
    ASSERT_TRUE(computer("i20300", t1 + zeroDate, 3));
    EXPECT_EQ(count("[Tank Leak Test Compliance Data]"), 1);
    EXPECT_EQ(scalar("SELECT [% Full Volume] FROM [Tank Leak Test Compliance Data]").toDouble(), 50);
    EXPECT_EQ(scalar("SELECT [Duration] FROM [Tank Leak Test Compliance Data]").toDouble(), 2);
    EXPECT_EQ(captureLines("tkt").size(), 1);
}

TEST_F(TankDecoders, LeakTests207And208TakeTheirReportTypes)
{
    // The type depends on both codes: first code 1 gives 7 with third code 2, but 8 with third
    // code 5.
    struct Case { int first, third, expected; };
    for (const Case &c : {Case{0, 0, 2}, Case{1, 2, 7}, Case{2, 1, 4}, Case{1, 5, 8}})
        EXPECT_EQ(tank::ReportTypeOf(c.first, c.third), c.expected) << c.first << "," << c.third;

    auto test207 = [](int first, int third, const QByteArray &date) {
        return rb::dec(first, 2) + "00" + rb::dec(third, 2) + date + singles({2, 5000, 50});
    };
    // Of the three tests one is stored: first code 3 and the zero date each keep a test out. The
    // row left has type 7, from the codes 1 and 2.
    ASSERT_TRUE(computer("i20700", "01" "03" + test207(1, 2, "0512310200") + test207(3, 0, "0512310300")
                                       + test207(0, 0, "0000000000")));
    EXPECT_EQ(count("[Tank Leak Test Compliance Data]"), 1);
    EXPECT_EQ(scalar("SELECT [Report Type] FROM [Tank Leak Test Compliance Data]").toInt(), 7);

    // i208: third code, two skipped, date, validity, eight skipped, duration, volume.
    auto test208 = [](int third, int validity, const QByteArray &date) {
        return rb::dec(third, 2) + "xx" + date + rb::dec(validity, 2) + "xxxxxxxx" + singles({3, 4000});
    };
    ASSERT_TRUE(computer("i20800", "02" "02" + test208(2, 1, "0512310400") + test208(0, 0, "0512310500")));
    EXPECT_EQ(count("[Tank Leak Test Compliance Data]", "[Tank ID] = ?", {tankId(2)}), 1);
    // Joining the three columns into one text checks them with a single query. A real zero turns
    // into "0.0" and an integer zero into "0".
    EXPECT_EQ(scalar("SELECT [Duration] || '/' || [Report Type] || '/' || [% Full Volume] FROM "
                     "[Tank Leak Test Compliance Data] WHERE [Tank ID] = ?", {tankId(2)}),
              QVariant(QStringLiteral("0.0/0/0.0")));
}

TEST_F(TankDecoders, ShiftOpeningAndClosingTimes)
{
    // Indexed by shift number from 1, so entry 0 stays unused and 8 is the highest shift.
    std::array<QString, 9> times;
    times[1] = "06:00";
    times[2] = "14:00";
    times[3] = "22:00";
    QDateTime open, close;
    // Shift 1 runs from 06:00 to 14:00, when shift 2 starts. At 10:00 it has not closed yet, so
    // the result is the shift of the day before; at 15:00 it is today's.
    tank::ShiftDateTime(1, "0512311000", times, open, close);
    EXPECT_EQ(open, at(2005, 12, 30, 6, 0));
    EXPECT_EQ(close, at(2005, 12, 30, 14, 0));
    tank::ShiftDateTime(1, "0512311500", times, open, close);
    EXPECT_EQ(open, at(2005, 12, 31, 6, 0));
    EXPECT_EQ(close, at(2005, 12, 31, 14, 0));

    std::array<QString, 9> one;
    one[3] = "07:00";
    // With a single shift time set, the shift lasts a whole day and closes at its own opening
    // time: 07:00 to 07:00.
    tank::ShiftDateTime(3, "0512310900", one, open, close);
    EXPECT_EQ(open, at(2005, 12, 30, 7, 0));
    EXPECT_EQ(close, at(2005, 12, 31, 7, 0));

    // A shift whose time is "D" has no opening or closing, and both come back as the zero date.
    times[2] = "D";
    tank::ShiftDateTime(2, "0512310900", times, open, close);
    EXPECT_EQ(open, parser::zeroDate());
    EXPECT_EQ(close, parser::zeroDate());
    // Shift 9 lies past the last entry of the array and must throw instead of giving a date.
    EXPECT_THROW(tank::ShiftDateTime(9, "0512310900", times, open, close), std::exception);
}

TEST_F(TankDecoders, ShiftInventoryStoresOpeningAndClosingRows)
{
    // The decoder takes the shift times from the site's row, so they must be there before the
    // reply is sent.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [ShiftTime1] = '06:00', [ShiftTime2] = '14:00' WHERE [Site ID] = 11"));
    // Six opening values are followed by seven closing ones. The volume comes first in both
    // groups: 1000 at opening, 800 at closing.
    auto block = [](int tank, int shift) {
        return rb::dec(tank, 2) + "x" + rb::dec(shift, 2) + "xx" + singles({1000, 3000, 990, 40, 1, 15})
               + singles({800, 3200, 790, 32, 1, 16, 200});
    };
    // Two whole blocks give two rows each, type 1 for opening and type 2 for closing. The reply is
    // dated 10:00, before shift 1 closes at 14:00, so the opening row belongs to the day before.
    ASSERT_TRUE(computer("i20400", block(1, 1) + block(2, 1) + block(3, 1).left(60), 3, false, kSite, "0512311000"));
    EXPECT_EQ(count("[Inventory Data]"), 4); // the cut block stores nothing
    EXPECT_EQ(scalar("SELECT [Date & time] FROM [Inventory Data] WHERE [Tank ID] = ? AND [Inventory Type] = 1",
                     {tankId(1)}).toDateTime(),
              at(2005, 12, 30, 6, 0));
    EXPECT_EQ(scalar("SELECT [Volume] FROM [Inventory Data] WHERE [Tank ID] = ? AND [Inventory Type] = 2",
                     {tankId(2)}).toDouble(),
              800);
    EXPECT_FALSE(captureLines("shf").isEmpty());
}
