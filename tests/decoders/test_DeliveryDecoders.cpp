#include "HistoryFixture.h"
#include "SiteSetupRecord.h"
#include "decoders/LastCommandSent.h"

namespace {
QByteArray singles(std::initializer_list<float> values)
{
    QByteArray r;
    for (float v : values) r += f32(v);
    return r;
}
QByteArray valueList(std::initializer_list<float> values) { return rb::hex(quint32(values.size()), 2) + singles(values); }
}

class DeliveryDecoders : public HistoryDecoderTest {
protected:
    QVariant delivery(const QString &col, const QString &where)
    {
        return scalar("SELECT [" + col + "] FROM [Delivery Data] WHERE " + where);
    }
};

// Fault mended: a delivery with fewer values kept the end values and heights of the one before.
TEST_F(DeliveryDecoders, DeliveriesDoNotInheritThePreviousDelivery)
{
    const QByteArray d1 = "0512300800" "0512300830" + valueList({1000, 990, 1, 15, 5000, 4950, 1, 16, 40, 120});
    const QByteArray d2 = "0512310800" "0512310830" + valueList({2000, 1980, 1, 15});
    ASSERT_TRUE(computer("i20200", "01" "A" "02" + d1 + d2, 3));
    EXPECT_EQ(count("[Delivery Data]"), 2);
    EXPECT_EQ(delivery("Ending Volume", "[Starting Volume] = 2000").toDouble(), -1);
    EXPECT_EQ(delivery("Ending Height", "[Starting Volume] = 2000").toDouble(), -1);
    EXPECT_EQ(delivery("Ending Height", "[Starting Volume] = 1000").toDouble(), 120);
    EXPECT_EQ(captureLines("del").size(), 2);
}

TEST_F(DeliveryDecoders, MassDensityAndAdjustedDeliveries)
{
    const QByteArray md = "0512300800" "0512300830" + valueList({1000, 750, 0.75f, 1, 15, 5000, 3700, 0.74f, 1, 16, 40, 120}) + "x";
    ASSERT_TRUE(computer("i21500", "02" "A" "01" + md, 1));
    EXPECT_FLOAT_EQ(delivery("Ending Density", "[Starting Volume] = 1000").toFloat(), 0.74f);
    EXPECT_EQ(delivery("Ending Mass", "[Starting Volume] = 1000").toDouble(), 3700);

    const QByteArray adj = "0512300800" "0512300830" + valueList({1000, 5000, 4000, 3960});
    ASSERT_TRUE(computer("i20B00", "03" "01" + adj, 2));
    EXPECT_EQ(count("[Adjusted Delivery Data]"), 0); // file only
    EXPECT_EQ(captureLines("adl").size(), 1);
    ASSERT_TRUE(computer("i20B00", "03" "01" + adj, 1));
    EXPECT_EQ(scalar("SELECT [Adjusted TC Volume] FROM [Adjusted Delivery Data]").toDouble(), 3960);
}

TEST_F(DeliveryDecoders, M2DeliveriesCarryNoTCVolumesOrHeights)
{
    // tank, product, count, then start date, volume, temperature, end date, volume, temperature.
    const QByteArray d = "12310800" "001000" "00253" "12310830" "005000" "00251";
    ASSERT_TRUE(m2("150", "1" "1" "01" + d));
    EXPECT_EQ(count("[Delivery Data]"), 1);
    EXPECT_DOUBLE_EQ(delivery("Starting Temperature", "1").toDouble(), 25.3);
    EXPECT_EQ(delivery("Starting TC Volume", "1").toDouble(), -1);
    EXPECT_EQ(delivery("Ending Height", "1").toDouble(), -1);
    EXPECT_EQ(delivery("Starting Date & time", "1").toDateTime().time(), QTime(8, 0));

    // A delivery whose date is not a date ends the reply there.
    ASSERT_TRUE(m2("150", "2" "1" "02" + d + "1231x900" "001000" "00253" "12310930" "005000" "00251"));
    EXPECT_EQ(count("[Delivery Data]"), 2);
}

TEST_F(DeliveryDecoders, ReconciliationPeriodsByKind)
{
    ASSERT_TRUE(exec("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) VALUES (11, 1, 'UNL')"));
    const QByteArray values = valueList({1000, 500, 400, 10, 1100, 1090, 1, -10});
    const QByteArray product = "01" "02" "01" "02";

    // Shift report: the shift number comes from the last command sent.
    LastCommandSent() = QStringLiteral("iC030003");
    ASSERT_TRUE(computer("iC0300", product + "0512300600" "0512301400" + values, 3));
    EXPECT_EQ(scalar("SELECT [Shift] FROM [DPX Data]").toInt(), 3);
    EXPECT_EQ(captureLines("dps").size(), 1);
    LastCommandSent() = QStringLiteral("i20100");
    ASSERT_TRUE(computer("iC0300", product + "0512301400" "0512302200" + values, 1));
    EXPECT_EQ(scalar("SELECT [Shift] FROM [DPX Data] WHERE [Opening Date & time] > ?",
                     {QDateTime(QDate(2005, 12, 30), QTime(12, 0))}).toInt(),
              -1);

    // Periodic: a period without values is not stored; an old console's calculated inventory is rebuilt.
    CurrentSite().SoftwareVersion = QStringLiteral("9B");
    ASSERT_TRUE(computer("iC0500", product + "02" "0512200000" "0512210000" "00" "0512210000" "0512220000" + values, 1));
    EXPECT_EQ(count("[DPX Data]"), 3);
    EXPECT_EQ(scalar("SELECT [Calculated Inventory] FROM [DPX Data] WHERE [Opening Date & time] = ?",
                     {QDateTime(QDate(2005, 12, 21), QTime(0, 0))}).toDouble(),
              1000 + 500 - 400 + 10);
    CurrentSite().SoftwareVersion = QStringLiteral("12A");
    ASSERT_TRUE(computer("iC0700", product + "01" "0512220000" "0512230000" + values, 1));
    EXPECT_EQ(scalar("SELECT [Calculated Inventory] FROM [DPX Data] WHERE [Opening Date & time] = ?",
                     {QDateTime(QDate(2005, 12, 22), QTime(0, 0))}).toDouble(),
              1100);

    // A product with more than 32 tanks ends the reply.
    ASSERT_TRUE(computer("iC0100", "01" "33" + QByteArray(66, '1') + "0512240000" "0512250000" + values, 1));
    EXPECT_EQ(count("[DPX Data]"), 4);
}

// Fault mended: a period with fewer values kept the values of the period before it.
TEST_F(DeliveryDecoders, ReconciliationPeriodsDoNotInheritThePeriodBefore)
{
    ASSERT_TRUE(exec("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) VALUES (11, 1, 'UNL')"));
    CurrentSite().SoftwareVersion = QStringLiteral("12A");
    ASSERT_TRUE(computer("iC0500", "01" "01" "01" "02" "0512200000" "0512210000" + valueList({1, 2, 3, 4, 5, 6, 7, 8})
                                       + "0512210000" "0512220000" + valueList({9, 10}),
                         1));
    EXPECT_EQ(scalar("SELECT [Physical Inventory] FROM [DPX Data] WHERE [Opening Volume] = 9").toDouble(), -1);
    EXPECT_EQ(scalar("SELECT [variance] FROM [DPX Data] WHERE [Opening Volume] = 1").toDouble(), 8);
}
