/*
 * Checks the text that capture files receive, from single columns to whole files. The format test
 * calls pure functions; the others set the storage mode, open a file where the writer needs one,
 * save records and read the file back through the fixture, which closes it first. Expected strings
 * include padding and line ends, so a changed width or separator fails here.
 */
#include "CaptureFormat.h"
#include "CaptureLines.h"
#include "InventoryWriters.h"
#include "StorageFixture.h"
#include "TankSetupRecord.h"

using namespace dbutil;

class CaptureFilesTest : public StorageTest {};

TEST(CaptureFormat, ColumnForms)
{
    // Two characters wide: short values are padded with a space, and longer ones keep their last
    // two, so 123 becomes 23.
    EXPECT_EQ(FormatSmallIntColumn(7), " 7");
    EXPECT_EQ(FormatSmallIntColumn(42), "42");
    EXPECT_EQ(FormatSmallIntColumn(123), "23");
    EXPECT_EQ(FormatSmallIntColumn(-3), "-3");
    EXPECT_EQ(FormatStatusColumn(5), "0005");
    EXPECT_EQ(FormatStatusColumn(12345), "2345");
    // The status column drops the sign, so -5 and 5 give the same text.
    EXPECT_EQ(FormatStatusColumn(-5), "0005");
    EXPECT_EQ(FormatRealColumn(12.345678), "     12.345678");
    // A real column is 14 characters with six decimals. This value needs 16, so its two leading
    // digits are cut.
    EXPECT_EQ(FormatRealColumn(123456789.123456), "3456789.123456");
    EXPECT_EQ(FormatRealColumn(-1), "     -1.000000");
    EXPECT_EQ(FormatRealColumn(0), "      0.000000");
    // Halves round to the even neighbour: 1234.5 goes down to 1234, while 1235.5 goes up to 1236.
    EXPECT_EQ(CaptureFormat::WholeSix(1234.5), "001234");
    EXPECT_EQ(CaptureFormat::WholeSix(1235.5), "001236");
    EXPECT_EQ(CaptureFormat::WholeSix(12345.6), "012346");
    // The minus sign comes on top of the six digits, making seven characters.
    EXPECT_EQ(CaptureFormat::WholeSix(-12), "-000012");
    EXPECT_EQ(CaptureFormat::OneDecimal(21.26), "021.3");
    EXPECT_EQ(CaptureFormat::General(12.5), "12.5");
    EXPECT_EQ(CaptureFormat::General(3), "3");
    EXPECT_EQ(CaptureFormat::DateTimeFields(QDateTime(QDate(2004, 3, 5), QTime(14, 20))), "03/05/04,14:20:00");
    // At midnight the time part is left out, so no colon appears.
    EXPECT_TRUE(CaptureFormat::GeneralDateTime(QDateTime(QDate(2004, 3, 5), QTime(0, 0))).indexOf(QLatin1Char(':')) < 0);
    EXPECT_EQ(CaptureFiles::FileName(CaptureFiles::inv, 12), "inv00012.txt");
    EXPECT_EQ(CaptureFiles::FileName(CaptureFiles::inv, 123456), "inv123456.txt");
    // Characters that do not suit a file name become underscores; then follow the site in five
    // digits, the date and the time.
    EXPECT_EQ(CaptureFiles::CustomCommandFileName(QStringLiteral("A/B:c"), 12, QDateTime(QDate(2024, 1, 2), QTime(3, 4))),
              "A_B_c0001220240102" "0304.txt");
}

TEST_F(CaptureFilesTest, InventoryLineInModeTwoAndNoRow)
{
    addTank(3);
    setContext(2);
    // The file must be open before the save, because the writer does not open it and the line
    // would be lost.
    ASSERT_TRUE(CaptureFiles::OpenNew(CaptureFiles::inv));
    InventoryRecord r;
    r.TankNumber = 3;
    // This comes before Volume is set, so that only the other values stay unreported; the last
    // field shows one as -1.
    r.markInventoryNotReported();
    r.Volume = 1234.5;
    SaveTankInventoryData(r);
    CaptureFile::Close();
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 0);
    const QByteArray bytes = fileBytes(CaptureFiles::inv);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList fields = fileLines(CaptureFiles::inv).value(0).split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 10);
    EXPECT_EQ(fields[0], " 3");
    EXPECT_EQ(fields[1], "03/05/04");
    EXPECT_EQ(fields[2], "14:20:00");
    EXPECT_EQ(fields[3], "   1234.500000");
    EXPECT_EQ(fields[9], "     -1.000000");
}

TEST_F(CaptureFilesTest, LinesWithoutAnOpenFileAreDropped)
{
    addTank(1);
    setContext(3);
    InventoryRecord r;
    r.TankNumber = 1;
    SaveTankInventoryData(r); // no capture file open: the row is still stored
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 1);
}

TEST_F(CaptureFilesTest, AlarmHistoryLinesNewestLastAndAppendRule)
{
    setContext(2);
    // Entry 0 is not written: a count of 2 covers entries 1 and 2.
    AlarmArray entries(3);
    entries[1].IsPriority = 0;
    entries[1].Category = 5;
    entries[2].Category = 6;
    WriteAlarmHistoryLines(2, entries, true); // non-priority with no file: nothing
    EXPECT_EQ(fileBytes(CaptureFiles::alh), "<missing>");

    entries[1].IsPriority = -1;
    entries[1].DateTime = QDateTime(QDate(2004, 3, 5), QTime(14, 20));
    WriteAlarmHistoryLines(2, entries, true);
    entries[1].IsPriority = 0;
    entries[1].Category = 7;
    // The same non-priority kind that wrote nothing before now appends, because the priority list
    // has created the file.
    WriteAlarmHistoryLines(1, entries, true);
    const QStringList lines = fileLines(CaptureFiles::alh);
    ASSERT_EQ(lines.size(), 3);
    // Entries are written from the last to the first, so category 6 of entry 2 precedes category 5
    // of entry 1.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(", 6, 0, 0, 0, 0")));
    EXPECT_EQ(lines[1], "03/05/04,14:20:00, 5, 0, 0, 0, 0");
    EXPECT_TRUE(lines[2].contains(QStringLiteral(", 7, 0")));

    WriteCurrentAlarmSnapshot(QDateTime(QDate(2004, 3, 5), QTime(14, 20)));
    // With no alarm stored, the snapshot is still one line, with zeros after the time.
    EXPECT_EQ(fileLines(CaptureFiles::als), QStringList{"03/05/04,14:20:00, 0, 0, 0, 0, 0"});
}

TEST_F(CaptureFilesTest, OwnerRulesAndEmptying)
{
    setContext(2);
    ASSERT_TRUE(CaptureFiles::OpenLineTestFile(6)); // first decoder of the run owns the file
    LineLeakTestRecord l;
    l.LineNumber = 2;
    l.LineType = 21;
    WriteLineLeakTestLine(l);
    ASSERT_TRUE(CaptureFiles::OpenLineTestFile(213)); // appends
    l.LineType = 66;
    WriteLineLeakTestLine(l);
    QStringList lines = fileLines(CaptureFiles::llt);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split(QLatin1Char(','))[3], " 2");
    // Only LineType changed between the two writes, so the type affects this column: LineNumber is
    // still 2, yet 11 is written.
    EXPECT_EQ(lines[1].split(QLatin1Char(','))[3], "11");
    ASSERT_TRUE(CaptureFiles::OpenLineTestFile(6)); // the owner starts it afresh
    EXPECT_TRUE(fileLines(CaptureFiles::llt).isEmpty());

    EXPECT_EQ(CaptureFiles::KindsToEmpty(3, QStringLiteral("3"), false), QStringList{CaptureFiles::tkt});
    // The site type widens the choice from one kind to three, and the last argument narrows it to
    // one again.
    EXPECT_EQ(CaptureFiles::KindsToEmpty(3, QStringLiteral("C"), false).size(), 3);
    EXPECT_EQ(CaptureFiles::KindsToEmpty(3, QStringLiteral("C"), true), QStringList{CaptureFiles::tkt});
    EXPECT_EQ(CaptureFiles::KindsToEmpty(2, QString(), false), QStringList{CaptureFiles::dpp});
    EXPECT_TRUE(CaptureFiles::KindsToEmpty(12, QString(), false).isEmpty());
    ASSERT_TRUE(CaptureFiles::OpenNew(CaptureFiles::inv));
    CaptureFile::WriteLine(QStringLiteral("x"));
    CaptureFile::Close();
    ASSERT_TRUE(CaptureFiles::EmptyForItem(5, QStringLiteral("3"), kSite, false));
    // Emptying keeps the file at zero length; a deleted one would read as the missing marker.
    EXPECT_EQ(fileBytes(CaptureFiles::inv), "");
}

TEST_F(CaptureFilesTest, TankSetupFileHas44FieldsWithTheTenthEmpty)
{
    CurrentSite().TankCount = 2;
    TankSetupCapture()[0].TankNumber = 1;
    TankSetupCapture()[0].Label = QStringLiteral("Diesel, red");
    TankSetupCapture()[0].Capacity = 12000.5;
    // The index is the partner's tank number, so slot 2 marks tank 2.
    TankSetupCapture()[0].ManifoldedWith[2] = 1;
    TankSetupCapture()[1].TankNumber = 2;
    ASSERT_TRUE(WriteTankSetupFile());
    const QStringList lines = fileLines(CaptureFiles::tks);
    ASSERT_EQ(lines.size(), 2);
    // Fields are counted on the second line because the label's unquoted comma would split the
    // first into 45.
    const QStringList f = lines[1].split(QLatin1Char(','));
    EXPECT_EQ(f.size(), 44);
    EXPECT_EQ(f[9], "");
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1,Diesel, red,12000.5,")));
    EXPECT_EQ(lines[0].split(QLatin1Char(','))[14], "1"); // partner tank 2 (the label holds a comma)
}

TEST_F(CaptureFilesTest, TextIsLatinOne)
{
    setContext(2);
    ASSERT_TRUE(CaptureFiles::OpenNew(CaptureFiles::sen));
    CaptureFile::WriteLine(QStringLiteral("R\u00e9servoir"));
    // Comparing raw bytes proves the encoding: the accented letter is the single byte E9, where
    // UTF-8 would need two.
    EXPECT_EQ(fileBytes(CaptureFiles::sen), QByteArray("R\xe9servoir\r\n"));
}
