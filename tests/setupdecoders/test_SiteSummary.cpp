/*
 * Checks the summary text file built from the [Site Setup] table, and the test for printable text.
 * Each file test starts from an emptied table, adds sites, has the file written and reads it back
 * as lines split at CR LF. The current site's number selects the file, so the 7 set before each
 * test must match the 7 used for reading.
 */
#include "OmbrixFixture.h"
#include "SiteSetUp.h"
#include "SiteSetupRecord.h"
#include <QFile>

class SiteSummary : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        ASSERT_TRUE(exec("DELETE FROM [Site Setup]"));
        CurrentSite() = SiteSetupRecord{};
        CurrentSite().SiteID = 7;
    }
    void TearDown() override
    {
        CurrentSite() = SiteSetupRecord{};
        OmbrixTest::TearDown();
    }
    // The list in more must hold exactly two values, the parity and the dial postfix, for the last
    // two placeholders.
    void addSite(qint32 id, const QString &label, const char *connection, const QVariantList &more = {})
    {
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Connection Type], [Software Version], [Security Enabled], "
                         "[COM Port], [Modem COM Port], [TCPPort], [Data Bits], [Data Parity], [Data Stop Bits], "
                         "[Data Dial Prefix], [Data Dial Number], [Data Dial Postfix], [TCPAddress]) "
                         "VALUES (?, ?, ?, '17A', 0, 'COM2', 'COM4', 10001, '8', ?, '1', 'ATDT ', '5551234  ', ?, '10.0.0.9 ')",
                         QVariantList{id, label, QString::fromLatin1(connection)} + more));
    }
    QStringList lines()
    {
        QFile f(SiteSetUp::SiteSetupFilePath(7));
        // The marker keeps a file that was never written from passing as an empty one.
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
};

TEST_F(SiteSummary, OneLinePerLinkedSiteInLabelOrder)
{
    // The labels mix cases on purpose: "a modem" must come before "B serial", which a plain byte
    // order would reverse. Connection type 4 gets no line.
    addSite(3, QStringLiteral("B serial"), "1", {QStringLiteral("1"), QStringLiteral(" X")});
    addSite(4, QStringLiteral("a modem"), "2", {QStringLiteral("2"), QVariant()});
    addSite(5, QStringLiteral("C tcp"), "3", {QVariant(), QStringLiteral("P")});
    addSite(6, QStringLiteral("D kelmo"), "4", {QStringLiteral("0"), QStringLiteral("")});
    SiteSetUp::WriteSiteSetupFile();
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 3) << l.join('|').toStdString();
    // Labels are padded to 60 characters (7 + 53 here) and versions to 24 (3 + 21).
    EXPECT_EQ(l[0], "00004**a modem" + QString(53, ' ') + "**17A" + QString(21, ' ')
                        + "**0**      **Modem   **COM4**8**None**1** ");
    // The number loses its trailing blanks, then one space and the postfix " X" follow, hence two
    // spaces.
    EXPECT_EQ(l[1], "00003**B serial" + QString(52, ' ') + "**17A" + QString(21, ' ')
                        + "**0**      **Com Port**COM2**8**Odd **1**ATDT 5551234  X");
    EXPECT_EQ(l[2], "00005**C tcp" + QString(55, ' ') + "**17A" + QString(21, ' ')
                        + "**0**      **TCP/IP  **10001**8**    **1**ATDT 10.0.0.9 P");
}

TEST_F(SiteSummary, EmptyWithoutLinkedSitesAndCutAtALineThatCannotBeBuilt)
{
    addSite(6, QStringLiteral("Kelmo"), "4", {QStringLiteral("0"), QStringLiteral("")});
    SiteSetUp::WriteSiteSetupFile();
    EXPECT_TRUE(lines().isEmpty());

    addSite(8, QString(60, 'A'), "1", {QStringLiteral("0"), QStringLiteral("")});
    // One character over the label width of 60. The file ends before this line, so "C after", next
    // in label order, is missing too.
    addSite(9, QString(61, 'B'), "1", {QStringLiteral("0"), QStringLiteral("")});
    addSite(10, QStringLiteral("C after"), "1", {QStringLiteral("0"), QStringLiteral("")});
    SiteSetUp::WriteSiteSetupFile();
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 1);
    EXPECT_TRUE(l[0].startsWith("00008**" + QString(60, 'A') + "**17A"));
    EXPECT_EQ(l[0].split("**").value(10), "ATDT 5551234 ");
    EXPECT_TRUE(env().prompts.isEmpty());
}

TEST(SiteSummaryText, PrintableText)
{
    EXPECT_TRUE(SiteSetUp::IsPrintableText(QString()));
    EXPECT_TRUE(SiteSetUp::IsPrintableText("Main Street 5"));
    EXPECT_FALSE(SiteSetUp::IsPrintableText("Header\t"));
    EXPECT_FALSE(SiteSetUp::IsPrintableText(QString::fromUtf8("Caf\u00e9")));
}
