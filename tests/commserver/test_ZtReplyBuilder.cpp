// The console reply builder over definition rows in the real "Trellon" data source, its checksum
// and value formats, and the parse of console replies.
#include "Clock.h"
#include "OmbrixFixture.h"
#include "ReplyCheck.h"
#include "ZtDefinitions.h"
#include "uCRC.h"
#include "uExceptions.h"
#include "unt_CommandParser.h"
#include "unt_mask.h"

using ZtDefinitions::addRow;

namespace {
// The checksum covers the body from its leading 01 through the "&&" or, in a type 1 reply, the "9"
// that ends it; ETX follows and is not counted.
QString framed(const QString &body) { return body + uCRC::ZtChecksum(body.toLatin1()) + QChar(3); }

// Tests add definition rows, put values in the archive with value() and compare the reply that
// build() makes from the two. Rows stay in place between the builds of one test.
class ZtBuilderTest : public OmbrixTest {
protected:
    ZtBuilderTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        QString error;
        ASSERT_TRUE(ZtDefinitions::open(&error)) << error.toStdString();
        ASSERT_TRUE(ZtDefinitions::addTypes());
    }
    void TearDown() override
    {
        parser.reset();
        ZtDefinitions::close();
        OmbrixTest::TearDown();
    }
    QString build(const QString &command, int type = 2)
    {
        parser = std::make_unique<TCommandParser>(&archive);
        QString reply;
        parser->BuildZtResponse(command, type, reply);
        return reply;
    }
    void value(const QString &table, const QString &field, const QString &v, int record = 1, int sub = 1)
    {
        archive.Add({table, field, record, sub, v});
    }
    TMTblArchiveData archive;
    std::unique_ptr<TCommandParser> parser;
};
}

TEST(ZtChecksum, SumsAndTheReplyCheck)
{
    // The checksum is the 16-bit two's complement of the byte sum: 97 + 98 + 99 = 294, hex 0126,
    // and 10000 - 0126 = FEDA in hex.
    EXPECT_EQ(uCRC::ZtChecksum("abc"), "FEDA");
    EXPECT_EQ(uCRC::ZtChecksum(""), "0000");
    EXPECT_EQ(uCRC::ZtChecksum(QByteArray(257, char(255)) + QByteArray(1, char(1))), "0000");
    EXPECT_EQ(uCRC::ZtChecksum(QByteArray(300, char(255))), "D52C");
    // The right digits here are FE57, accepted in upper or lower case. A wrong sum, a digit that
    // is not hex, a reply too short for four digits and an empty one give false, not an exception.
    const struct {
        QByteArray reply;
        bool valid;
    } cases[] = {
        {"\x01i20100&&" + uCRC::ZtChecksum("\x01i20100&&").toLatin1() + "\x03", true},
        {"\x01i20100&&" + uCRC::ZtChecksum("\x01i20100&&").toLower().toLatin1() + "\x03", true},
        {"\x01i20100&&FFFF\x03", false},
        {"\x01i20100&&FFGF\x03", false},
        {"123\x03", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(uCRC::CheckZtReply(c.reply), c.valid) << c.reply.toStdString();
}

TEST(ZtChecksum, Crc16)
{
    const TCRC crc;
    // 29B1 is the well-known check value of CRC-16/CCITT with start FFFF over "123456789", and
    // both ways of computing have to reach it. With length 0 the start value comes back unchanged.
    EXPECT_EQ(crc.CalcCRC(0xFFFF, "123456789", 9), 0x29B1);
    EXPECT_EQ(TCRC::CalcCRCBitwise(0xFFFF, "123456789", 9), 0x29B1);
    EXPECT_EQ(crc.CalcCRC(0x1234, "123", 0), 0x1234);
}

TEST(ZtMask, FormatsAndPads)
{
    // This mask writes the number as the eight hex digits of an IEEE single, so 0.1 shows its
    // rounding in the last digit.
    EXPECT_EQ(unt_mask::FormatByMask("FFFFFFFF", "0.1"), "3DCCCCCD");
    EXPECT_EQ(unt_mask::FormatByMask("FFFFFFFF", "1234.5"), "449A5000");
    // Two-digit year and no seconds: the 07 is dropped. The mask on the next line is not a known
    // one and returns the value untouched.
    EXPECT_EQ(unt_mask::FormatByMask("yymmddhhmm", "2026-03-04 05:06:07"), "2603040506");
    EXPECT_EQ(unt_mask::FormatByMask("other", "x y"), "x y");
    EXPECT_THROW(unt_mask::FormatByMask("FFFFFFFF", "abc"), EConvertError);
    EXPECT_EQ(unt_mask::PadWithZeros(7, 3), "007");
    EXPECT_EQ(unt_mask::PadWithZeros(12, 2), "12");
    // A number wider than its field raises an exception, because cutting it would send a wrong
    // value.
    EXPECT_THROW(unt_mask::PadWithZeros(1234, 3), Exception);
    EXPECT_EQ(unt_mask::HexText(255, 4), "00FF");
}

TEST(ZtLists, ArchiveValuesAndLookups)
{
    TMTblArchiveData list;
    uTempDataStore::AddArchiveValue(list, "Tanks", "Volume", "12", 1, 1);
    EXPECT_EQ(uTempDataStore::FindArchiveValue(list, "tanks", "VOLUME", 1, 1), "12");
    EXPECT_THROW(uTempDataStore::FindArchiveValue(list, "Tanks", "Volume", 2, 1), EKeyNotFound);
    const TMTblGenericLookup lookups{{"Product", "Diesel", "Code", "", "", "2"}, {"product", "diesel", "code", "", "", "9"}};
    EXPECT_EQ(uTempDataStore::FindLookup(lookups, "PRODUCT", "Diesel", "Code"), "2");
    EXPECT_THROW(uTempDataStore::FindLookup(lookups, "Product", "Petrol", "Code"), EKeyNotFound);
}

TEST_F(ZtBuilderTest, PlainFieldsGiveAFramedReplyTheReplyCheckAccepts)
{
    // A fixed clock makes the "now" row predictable: 4 March 2026 05:06 becomes 2603040506.
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    ASSERT_TRUE(addRow({"201", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
    ASSERT_TRUE(addRow({"201", 2, "Date", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "now"}));
    ASSERT_TRUE(addRow({"201", 3, "Tank", "number", 3, 0, {}, 0, 0, "Tanks", "No"}));
    ASSERT_TRUE(addRow({"201", 4, "Product", "text", 5, 0, {}, 0, 0, "Tanks", "Name"}));
    ASSERT_TRUE(addRow({"201", 5, "Alarms", "hex", 4, 0, {}, 0, 0, "Tanks", "Alarms"}));
    ASSERT_TRUE(addRow({"201", 6, "Volume", "float", 8, 0, {}, 0, 0, "Tanks", "Volume"}));
    value("Tanks", "No", "7");
    value("Tanks", "Name", "Regular Unleaded");
    value("Tanks", "Alarms", "255");
    value("Tanks", "Volume", "1234.5");
    const QString reply = build("201");
    // Each field fills its row's width: 7 is padded to 007, 255 becomes 00FF, "Regular Unleaded"
    // is cut to five letters and 1234.5 is written as a float in hex.
    EXPECT_EQ(reply, framed("\x01i201" "00" "2603040506" "007" "Regul" "00FF" "449A5000" "&&"));
    EXPECT_TRUE(General::CheckReplyChecksum(reply.toLatin1(), ReplyEndStrings()));
    // A finished build has used up the archive, whereas the failed build of command 203 further
    // down keeps its value.
    EXPECT_EQ(archive.Count(), 0);
    ASSERT_TRUE(addRow({"A80", 1, "SystemType", "text", 6, 0, {}, 0, 0, {}, {}, 1, {}, "JQX350"}));
    // A type 1 reply has no "i" before the command and ends in "9" in place of "&&". The literal
    // is split because the A would otherwise be read as part of the hex escape.
    EXPECT_EQ(build("A80", 1), framed("\x01" "A80JQX3509"));
    EXPECT_THROW(build("A80", 3), Exception);
}

TEST_F(ZtBuilderTest, CommandsThatCarryTheirItemKeepIt)
{
    ASSERT_TRUE(addRow({"C0701", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "01"}));
    // This row must not be used: C0701 has its own, and C0702 fails although its first three
    // characters match.
    ASSERT_TRUE(addRow({"C07", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "99"}));
    EXPECT_EQ(build("C0701"), framed("\x01iC0701" "01" "&&"));
    EXPECT_THROW(build("C0702"), Exception);
}

TEST_F(ZtBuilderTest, RecordsAndGroupsRepeatUntilTheirValuesEnd)
{
    ASSERT_TRUE(addRow({"A02", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
    // The 1 after the width starts a record that repeats for each tank. The 3 on the Point row
    // starts a group inside it, which takes in Litres and has its number of repetitions written
    // into Count.
    ASSERT_TRUE(addRow({"A02", 2, "Tank", "number", 2, 1, {}, 0, 0, "Tanks", "No"}));
    ASSERT_TRUE(addRow({"A02", 3, "Count", "number", 2, 0, {}, 0, 0, {}, {}, 2, {}, "0"}));
    ASSERT_TRUE(addRow({"A02", 4, "Point", "number", 3, 3, "Count", 0, 5, "Points", "Height"}));
    ASSERT_TRUE(addRow({"A02", 5, "Litres", "number", 4, 0, {}, 0, 0, "Points", "Litres"}));
    // Values encode their place: record 2, point 1 has height 21 and 201 litres, so a value taken
    // from the wrong repetition shows up in the reply.
    for (int r = 1; r <= 3; ++r) {
        value("Tanks", "No", QString::number(r), r, 1);
        for (int s = 1; s <= 2; ++s) {
            value("Points", "Height", QString::number(r * 10 + s), r, s);
            value("Points", "Litres", QString::number(r * 100 + s), r, s);
        }
    }
    EXPECT_EQ(build("A02"), framed("\x01iA02" "00"
                                   "01" "02" "011" "0101" "012" "0102"
                                   "02" "02" "021" "0201" "022" "0202"
                                   "03" "02" "031" "0301" "032" "0302" "&&"));
    // Record 2's second point has no litres: that repetition is dropped and its count not kept.
    archive.ClearObjectList();
    for (int r = 1; r <= 3; ++r) {
        value("Tanks", "No", QString::number(r), r, 1);
        for (int s = 1; s <= 2; ++s) {
            value("Points", "Height", QString::number(r * 10 + s), r, s);
            if (!(r == 2 && s == 2))
                value("Points", "Litres", QString::number(r * 100 + s), r, s);
        }
    }
    EXPECT_EQ(build("A02"), framed("\x01iA02" "00"
                                   "01" "02" "011" "0101" "012" "0102"
                                   "02" "01" "021" "0201"
                                   "03" "02" "031" "0301" "032" "0302" "&&"));
}

TEST_F(ZtBuilderTest, ARecordWithAMissingFieldIsDroppedWhole)
{
    ASSERT_TRUE(addRow({"202", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
    ASSERT_TRUE(addRow({"202", 2, "Tank", "number", 2, 1, {}, 0, 0, "Tanks", "No"}));
    ASSERT_TRUE(addRow({"202", 3, "Volume", "number", 4, 0, {}, 0, 0, "Tanks", "Volume"}));
    EXPECT_EQ(build("202"), framed("\x01i202" "00" "&&")); // no record at all
    for (int r = 1; r <= 3; ++r) {
        value("Tanks", "No", QString::number(r), r, 1);
        if (r != 2)
            value("Tanks", "Volume", QString::number(r * 5), r, 1);
    }
    // Record 2 has a tank but no volume and vanishes with its tank number; the gap does not end
    // the repetition, so record 3 still follows.
    EXPECT_EQ(build("202"), framed("\x01i202" "00" "010005" "030015" "&&"));
}

TEST_F(ZtBuilderTest, AFieldOutsideAnyRepetitionThatFailsFailsTheBuild)
{
    ASSERT_TRUE(addRow({"203", 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"}));
    ASSERT_TRUE(addRow({"203", 2, "Volume", "number", 4, 0, {}, 0, 0, "Tanks", "Volume"}));
    ASSERT_TRUE(addRow({"203", 3, "Product", "product_t", 1, 0, {}, 0, 0, "Tanks", "Product", 2, "Code"}));
    value("Tanks", "Product", "Diesel");
    EXPECT_THROW(build("203"), Exception); // no volume: a reply without it would read wrong
    // The failed build left the product in the archive, so the test only has to add the volume.
    EXPECT_EQ(archive.Count(), 1);
    value("Tanks", "Volume", "12");
    EXPECT_THROW(build("203"), Exception); // a product the lookup cannot translate
    ASSERT_TRUE(ZtDefinitions::addLookup("Product", "Diesel", "Code", "2"));
    EXPECT_EQ(build("203"), framed("\x01i203" "00" "0012" "2" "&&"));
}

TEST_F(ZtBuilderTest, ARepetitionWithoutAnArchiveSourceIsRefused)
{
    ASSERT_TRUE(addRow({"204", 1, "Tank", "number", 2, 1, {}, 0, 0, {}, {}, 2, {}, "01"}));
    // Records end when the archive has no further value; a fixed value has no such end, so the
    // build raises an exception instead.
    EXPECT_THROW(build("204"), Exception);
}

TEST_F(ZtBuilderTest, ParsesConsoleRepliesIntoNamedFields)
{
    ASSERT_TRUE(ZtDefinitions::addConsoleReadRows());
    parser = std::make_unique<TCommandParser>(&archive);
    parser->ParseResponse("A80", 1, framed("\x01" "A80JQX3509").toLatin1());
    EXPECT_EQ(parser->Data.GetField("systemtype").Value, "JQX350");
    parser->ParseResponse("501", 2, framed("\x01i50100" "2612241530" "2611051742" "&&").toLatin1());
    // Both dates have ten digits and are told apart by position: CurrentDate is the second. The
    // shorter reply on the next line cannot fill the two and raises an exception.
    EXPECT_EQ(parser->Data.GetField("CurrentDate").Value, "2611051742");
    EXPECT_THROW(parser->ParseResponse("501", 2, framed("\x01i50100" "26122415" "&&").toLatin1()), Exception);
    EXPECT_THROW(parser->ParseResponse("501", 2, QByteArray()), Exception);
    // A type-1 command without rows of its own is read by its first two characters.
    ASSERT_TRUE(addRow({"A3", 1, "Header", "text", 4, 0, {}, 0, 0, {}, {}, 1}));
    parser->ParseResponse("A31", 1, framed("\x01" "A3ABCD9").toLatin1());
    EXPECT_EQ(parser->Data.GetField("Header").Value, "ABCD");
}
