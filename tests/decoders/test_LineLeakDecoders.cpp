#include "HistoryFixture.h"
#include "SiteSetupRecord.h"

namespace {
// The 14-character result of i373, i383 and i388: date, status, a field not used.
QByteArray result(const QByteArray &date, int status) { return date + rb::hex(status, 2) + "00"; }
// One line group of i373/i383/i388: leading result, two fields, the first and (optionally) second list.
QByteArray group(int line, const QByteArray &leading, const QList<QByteArray> &first, const QList<QByteArray> &second,
                 bool withSecond = true)
{
    QByteArray g = rb::dec(line, 2) + leading + "0000" "0000" + rb::hex(first.size(), 2);
    for (const QByteArray &r : first) g += r;
    if (withSecond) {
        g += rb::hex(second.size(), 2);
        for (const QByteArray &r : second) g += r;
    }
    return g;
}
}

class LineLeakDecoders : public HistoryDecoderTest {
protected:
    void SetUp() override
    {
        HistoryDecoderTest::SetUp();
        addLine(1, 6);
        addLine(1, 21);
        addLine(2, 21);
        addLine(1, 26);
    }
    int results(const QString &where = "1") { return count("[Line Leak Test Compliance Data]", where); }
};

TEST_F(LineLeakDecoders, OnlyPassedResultsAreStored)
{
    // i351: line 1, six fields, two results of test type 0 (one failed), one of type 1.
    ASSERT_TRUE(computer("i35100", "01" "000000000000" "02" "0512300800" "01" "0512300900" "00" "01" "0512301000" "01", 2));
    EXPECT_EQ(captureLines("llt").size(), 2);
    // i373: a leading result dated zeros with status 1 is stored under the date 0.
    ASSERT_TRUE(computer("i37300", group(1, result("0000000000", 1), {result("0512300800", 1)}, {result("0512300900", 0)}), 1));
    EXPECT_EQ(results(), 2);
    EXPECT_EQ(results("[Test Type] = '2'"), 1);
    EXPECT_EQ(scalar("SELECT min([Date & time]) FROM [Line Leak Test Compliance Data]").toDateTime().date(),
              QDate(1899, 12, 30));
}

TEST_F(LineLeakDecoders, QEXDSecondListOnlyForVersion12)
{
    const QByteArray l1v12 = group(1, result("0512300800", 1), {result("0512300900", 1)}, {result("0512301000", 1)});
    CurrentSite().SoftwareVersion = QStringLiteral("12");
    ASSERT_TRUE(computer("i38300", l1v12, 1));
    EXPECT_EQ(results(), 3);

    // Another version: the group ends after the first list, and the next group starts right there.
    CurrentSite().SoftwareVersion = QStringLiteral("16");
    const QByteArray l2 = group(2, result("0512311100", 1), {result("0512311200", 1)}, {}, false);
    const QByteArray l1 = group(1, result("0512311300", 1), {}, {}, false);
    ASSERT_TRUE(computer("i38300", l2 + l1, 1));
    EXPECT_EQ(results(), 6);
}

TEST_F(LineLeakDecoders, EveryI374ResultIsStoredUnderItsOwnLineType)
{
    // line 1: leading result of type 21 ("15"), one type-1 result of type 26 ("1A"), no type-0 results.
    ASSERT_TRUE(computer("i37400", "01" "0512300800" "15" "01" "0512300900" "1A" "00", 1));
    EXPECT_EQ(results(), 2);
}

TEST_F(LineLeakDecoders, OneCaptureFileGathersTheLineResultsOfOneRun)
{
    ASSERT_TRUE(computer("i35100", "01" "000000000000" "01" "0512300800" "01" "00", 2));
    ASSERT_TRUE(computer("i38800", group(1, result("0512300900", 1), {}, {}), 2));
    EXPECT_EQ(captureLines("llt").size(), 2);
    ASSERT_TRUE(computer("i35100", "01" "000000000000" "01" "0512301000" "01" "00", 2));
    EXPECT_EQ(captureLines("llt").size(), 1);
}

TEST_F(LineLeakDecoders, ShutdownCodesMapToRatesByLineType)
{
    struct Case { const char *command; const char *version; int line, type, code, rate; };
    const Case cases[] = {
        {"i78400", "12", 2, 21, 1, 2}, {"i78400", "16", 2, 21, 1, 3}, {"i7A400", "16", 1, 26, 1, 2},
        {"i75700", "16", 1, 6, 3, 3},  {"i75200", "16", 1, 6, 2, 2},  {"i78500", "16", 2, 21, 3, 3},
    };
    for (const Case &c : cases) {
        CurrentSite().SoftwareVersion = QString::fromLatin1(c.version);
        ASSERT_TRUE(computer(c.command, rb::dec(c.line, 2) + rb::dec(c.code, 2), 1));
        EXPECT_EQ(scalar("SELECT [Shutdown Rate] FROM [Line Setup Information] WHERE [Type] = ? AND [Line Leak Number] = ?",
                         {c.type, c.line}).toInt(),
                  c.rate)
            << c.command << " version " << c.version;
    }
    // A code without a rate ends the reply: the line after it keeps its rate.
    ASSERT_TRUE(computer("i78400", "01" "04" "02" "02", 1));
    EXPECT_EQ(scalar("SELECT [Shutdown Rate] FROM [Line Setup Information] WHERE [Type] = 21 AND [Line Leak Number] = 2").toInt(), 3);
    // Storage mode 2 changes nothing.
    ASSERT_TRUE(computer("i78500", "02" "01", 2));
    EXPECT_EQ(scalar("SELECT [Shutdown Rate] FROM [Line Setup Information] WHERE [Type] = 21 AND [Line Leak Number] = 2").toInt(), 3);
}
