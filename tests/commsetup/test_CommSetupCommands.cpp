// The set commands of the communication and alarm set-up screens and the adjustment command.
#include "CommSetupCommands.h"
#include <gtest/gtest.h>

namespace c = CommSetupCommands;

// Text fields are filled with blanks to 20 characters: a number of exactly 20 goes out unpadded,
// an empty one as 20 blanks. The doubled "&&" has to survive as typed. Set commands come first,
// then the inquiries that read the values back.
TEST(CommSetupCommands, DialStringsAndAutoDialArePaddedAndSentWhole)
{
    EXPECT_EQ(c::advancedCommBatch(1, "ATX", ""),
              QStringList({"S88601ATX                 ", "S88C01                    ", "i88601", "i88C01"}));
    EXPECT_EQ(c::advancedCommBatch(2, "12345678901234567890", "A&&B++")[0], "S8860212345678901234567890");
    EXPECT_EQ(c::advancedCommBatch(2, "x", "A&&B++")[1], "S88C02A&&B++              ");
    EXPECT_EQ(c::autoDialBatch(1, "5551234", 5, 15),
              QStringList({"S521011", "S523015551234             ", "S5260105", "S5270115", "i52301", "i52601", "i52701"}));
    EXPECT_EQ(c::autoDialBatch(1, "", 3, 1)[1], "S52301" + QString(20, ' '));
}

// A value above the range also falls to the minimum, not to the maximum: 100 in 3 to 99 gives 3.
TEST(CommSetupCommands, OutOfRangeValuesTakeTheMinimumOrEntryZero)
{
    const struct {
        int value, minimum, maximum, expected;
    } ranges[] = {{0, 3, 99, 3}, {2, 3, 99, 3}, {100, 3, 99, 3}, {5, 3, 99, 5}, {0, 1, 99, 1}, {99, 1, 99, 99}};
    for (const auto &r : ranges) EXPECT_EQ(c::inRangeOrMinimum(r.value, r.minimum, r.maximum), r.expected) << r.value;
    const struct {
        int choice;
        const char *command;
    } relays[] = {{0, "S55C000"}, {1, "S55C001"}, {2, "S55C002"}, {5, "S55C000"}, {-1, "S55C000"}};
    for (const auto &r : relays) EXPECT_EQ(c::alarmRelayBatch(r.choice), QStringList({r.command, "i55C00"})) << r.choice;
}

TEST(CommSetupCommands, DialOutTableCommands)
{
    // After S52C01 come the arguments in order, two digits each: 02, 03, 03, then 01 for on.
    EXPECT_EQ(c::dialOutAlarmCommand(2, 3, 3, true), "S52C0102030301");
    std::array<bool, 12> ticked{};
    const QStringList tank1 = c::tankDialOutBatch(1, ticked);
    // Twelve entries and the closing inquiry; unticked entries are sent too, ending in 00.
    ASSERT_EQ(tank1.size(), 13);
    EXPECT_EQ(tank1.at(11), "S52C0120020100");
    EXPECT_EQ(tank1.at(12), "i52C01");
    ticked[0] = true;
    EXPECT_EQ(c::tankDialOutBatch(3, ticked).at(0), "S52C0102030301");
    EXPECT_EQ(c::moduleDialOutBatch({true, false}), QStringList({"S52C0119030101", "S52C0119020100", "i52C01"}));
}

TEST(CommSetupCommands, AdjustmentCommands)
{
    EXPECT_EQ(c::dailyAdjustmentCommand(3, 7, 9, "150", '.'), "S79C030709000150\r\n");
    EXPECT_EQ(c::shiftAdjustmentCommand(12, true, "-4200", '.'), "S79B1202-004200\r\n");
    EXPECT_EQ(c::shiftAdjustmentCommand(1, false, "7", '.'), "S79B0101000007\r\n");
    // Halves round away from zero: 12.5 gives 13 and -2.5 gives -3. The value is padded to six
    // digits with the minus in front, and longer numbers are not cut. A point counts as decimal
    // even when the separator is a comma. Reading stops at the first character that does not fit,
    // so "7-3" is 7.
    const struct {
        const char *text;
        QChar decimal;
        const char *value;
    } values[] = {{"1234.5", '.', "001235"}, {"1234567", '.', "1234567"}, {"12,5", ',', "000013"},
                  {"12.5", ',', "000013"},   {"", '.', "000000"},         {"-", '.', "000000"},
                  {"-2.5", '.', "-000003"},  {"7-3", '.', "000007"},      {"1.2.9", '.', "000001"}};
    for (const auto &v : values)
        EXPECT_EQ(c::adjustmentValue(c::adjustmentNumber(v.text, v.decimal)), v.value) << v.text;
}
