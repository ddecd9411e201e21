/*
 * Checks the conversion of doubles to IEEE 754 bit patterns in hex, 8 digits for a single and 16
 * for a double, handed out through a pointer or as the return value. It also checks that
 * DllCanUnloadNow is false exactly while a converter lives.
 */
#include "IEEEConvert.h"
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>

TEST(IEEEConvert, WritesSinglesAndDoublesAsUpperCaseHex)
{
    struct Case {
        double value;
        const char *single;
        const char *dbl;
    };
    const double qnan = std::numeric_limits<double>::quiet_NaN();
    // The single column covers the narrowing: 1e39 is past the largest single and becomes
    // infinity, 1e-45 rounds to the smallest subnormal, and 1e-50 to zero. The sign survives on
    // zero and NaN.
    const Case cases[] = {
        {1.0, "3F800000", "3FF0000000000000"},
        {-2.5, "C0200000", "C004000000000000"},
        {0.1, "3DCCCCCD", "3FB999999999999A"},
        {16777217.0, "4B800000", "4170000010000000"}, // halfway: the even single
        {1e39, "7F800000", "48078287F49C4A1D"},
        {-1e39, "FF800000", "C8078287F49C4A1D"},
        {-0.0, "80000000", "8000000000000000"},
        {0.0, "00000000", "0000000000000000"},
        {1e-45, "00000001", "3696D601AD376AB9"},
        {1e-50, "00000000", "358DEE7A4AD4B81F"},
        {std::numeric_limits<double>::infinity(), "7F800000", "7FF0000000000000"},
        {qnan, "7FC00000", "7FF8000000000000"},
        {-qnan, "FFC00000", "FFF8000000000000"},
    };
    IEEEConvert c;
    for (const Case &k : cases) {
        QString single = "old", dbl = "old";
        EXPECT_EQ(c.FloatAsHex(k.value, &single), 0);
        EXPECT_EQ(c.DoubleAsHex(k.value, &dbl), 0);
        EXPECT_EQ(single.toStdString(), k.single) << k.value;
        EXPECT_EQ(dbl.toStdString(), k.dbl) << k.value;
    }
    // A NaN keeps the top bits of its payload.
    EXPECT_EQ(c.FloatAsHex(std::bit_cast<double>(uint64_t(0x7FF4000000000001))).toStdString(), "7FE00000");
}

TEST(IEEEConvert, NullResultPlaceGivesEPointer)
{
    IEEEConvert c;
    // 0x80004003 is COM's E_POINTER; the cast gives the negative int32_t with the same bits.
    EXPECT_EQ(c.FloatAsHex(1.0, nullptr), int32_t(0x80004003));
    EXPECT_EQ(c.DoubleAsHex(1.0, nullptr), int32_t(0x80004003));
    EXPECT_FALSE(DllCanUnloadNow());
}

TEST(IEEEConvert, LibraryMayUnloadWhenNoObjectLives)
{
    // Holds only if no converter is left over from an earlier test, so converters here are locals.
    EXPECT_TRUE(DllCanUnloadNow());
    {
        IEEEConvert c;
        EXPECT_FALSE(DllCanUnloadNow());
    }
    EXPECT_TRUE(DllCanUnloadNow());
}
