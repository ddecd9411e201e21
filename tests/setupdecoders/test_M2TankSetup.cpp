#include "ConsoleSetupModel.h"
#include "SetupFixture.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"

using namespace rb;

namespace {
// The data of a model-M2 tank set-up reply (from position 5) in the layout of the units code:
// wide for units 2 until a 197-character reply was seen, narrow otherwise.
QByteArray tankData(bool wide, bool units2, const QByteArray &label, int overfill, int low, int capacity,
                    const QByteArray &diameter, const QByteArray &manifolds, char code)
{
    QByteArray d = text(label, 20);
    d += wide ? "9999" : "99";              // high product, not used
    d += dec(overfill, 6) + dec(low, 6);
    d += QByteArray(6, '0');
    d += QByteArray(units2 ? 4 : 3, '0');
    d += wide ? "0-000" : "0000";           // the field before two skipped characters
    d += "00";
    d += dec(capacity, 6);
    d += QByteArray(114, ' ');
    d += diameter;
    d += QByteArray(5, ' ');
    d += manifolds + " " + QByteArray(1, code);
    return d;
}
TankSetupValueMembers &values() { return consoleSetupModel().tankSetup; }
}

class M2TankSetup : public SetupDecoderTest {};

TEST_F(M2TankSetup, StoresTheTankAndNotReportedLimitsAsMinusOne)
{
    CurrentSite().Units = QStringLiteral("1");
    ASSERT_TRUE(m2("A31", tankData(false, false, "UNLEADED", 9500, 1000, 10000, "12345", "230000", 'U')));
    EXPECT_EQ(tankColumn(1, "Label").toString().trimmed(), "UNLEADED");
    for (const char *c : {"Max Product", "High Product", "Delivery Limit"}) EXPECT_EQ(tankColumn(1, c).toDouble(), -1) << c;
    EXPECT_DOUBLE_EQ(tankColumn(1, "Overfill Limit").toDouble(), 9500);
    EXPECT_DOUBLE_EQ(tankColumn(1, "Low Product").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(tankColumn(1, "Capacity").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(tankColumn(1, "Diameter").toDouble(), 123.45);
    EXPECT_EQ(tankColumn(1, "Product Code").toString(), "U");
    EXPECT_DOUBLE_EQ(TankSetupArrays().TankCapacity[1], 10000);
    EXPECT_EQ(TankSetupCapture()[0].Label, ""); // the label never reaches the capture
    EXPECT_DOUBLE_EQ(TankSetupCapture()[0].MaxProduct, -1);
    // Manifold digits 230000: pairs (1,2), (1,3) and (1,0); columns 2 and 3 set, the others 0.
    EXPECT_EQ(values().TankManifoldMatrix[1][2], 1);
    EXPECT_EQ(values().TankManifoldMatrix[1][3], 1);
    EXPECT_EQ(values().TankManifoldMatrix[1][0], 1);
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 2").toInt(), 1);
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 3").toInt(), 1);
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 4").toInt(), 0);

    // Tank 2 next: the matrix holds only its pairs, the rows of both tanks keep theirs.
    ASSERT_TRUE(m2("A32", tankData(false, false, "DIESEL", 9500, 1000, 8000, "10000", "100000", 'D')));
    EXPECT_EQ(values().TankManifoldMatrix[1][2], 0);
    EXPECT_EQ(values().TankManifoldMatrix[2][1], 1);
    EXPECT_EQ(tankColumn(1, "Manifolds w/ tank 2").toInt(), 1);
    EXPECT_EQ(tankColumn(2, "Manifolds w/ tank 1").toInt(), 1);
}

TEST_F(M2TankSetup, WideLayoutUntilALongReplyIsSeen)
{
    CurrentSite().Units = QStringLiteral("2");
    ASSERT_TRUE(m2("A31", tankData(true, true, "WIDE", 9500, 1000, 20000, "12345", "000000", 'A')));
    EXPECT_DOUBLE_EQ(tankColumn(1, "Diameter").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(tankColumn(1, "Capacity").toDouble(), 20000);
    EXPECT_FALSE(values().bM2LongSetupReply);

    // 197 characters: the reply ends right after the manifold field.
    const QByteArray narrow = rb::m2("A32", tankData(false, true, "NARROW", 9500, 1000, 30000, "12345", "000000", 'B').chopped(1));
    ASSERT_EQ(narrow.size(), 197);
    ASSERT_TRUE(dispatch(narrow));
    EXPECT_TRUE(values().bM2LongSetupReply);
    EXPECT_DOUBLE_EQ(tankColumn(2, "Diameter").toDouble(), 123.45);
    EXPECT_DOUBLE_EQ(tankColumn(2, "Capacity").toDouble(), 30000);
    // From now on units 2 replies of any length are read narrow.
    ASSERT_TRUE(m2("A33", tankData(false, true, "AGAIN", 9500, 1000, 4000, "20000", "000000", 'C') + "  "));
    EXPECT_DOUBLE_EQ(tankColumn(3, "Diameter").toDouble(), 200);
    EXPECT_TRUE(values().bM2LongSetupReply);
}

TEST_F(M2TankSetup, WithoutTheDisplayFlagTheArraysKeepTheirValues)
{
    ASSERT_TRUE(m2("A34", tankData(false, false, "NODISPLAY", 9500, 1000, 7000, "10000", "000000", 'N'), 1, false));
    EXPECT_DOUBLE_EQ(tankColumn(4, "Capacity").toDouble(), 7000);
    EXPECT_DOUBLE_EQ(TankSetupCapture()[3].Capacity, 7000);
    EXPECT_DOUBLE_EQ(TankSetupArrays().TankCapacity[4], 0);
    // Storage mode 2: the capture only.
    ASSERT_TRUE(m2("A34", tankData(false, false, "NODISPLAY", 9500, 1000, 6000, "10000", "000000", 'N'), 2, false));
    EXPECT_DOUBLE_EQ(tankColumn(4, "Capacity").toDouble(), 7000);
    EXPECT_DOUBLE_EQ(TankSetupCapture()[3].Capacity, 6000);
}
