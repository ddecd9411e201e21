// The dialog's fixed tables and conversions, and the example picture in pixels.
#include "OleColor.h"
#include "OmbrixFixture.h"
#include "PropertiesTables.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "StyleExample.h"
#include "TankSetupArrays.h"
#include "VornRegistration.h"
#include <QFontMetrics>

using namespace PropertiesTables;

// Checks the conversions between stored codes and list rows at their ends and beyond them, since
// the database can hold values that no list offers.
TEST(PropertiesTables, SpeedsLockCommandsAndEndOfTextEntries)
{
    // The middle number is the last row that the list has. 19200 is row 6 in the long list but is
    // held to row 4 in the short one. An unknown speed such as 110 also gives row 4, which is
    // 9600.
    const struct { qint32 speed; int last, row; } speeds[] = {
        {19200, 4, 4}, {19200, 10, 6}, {110, 4, 4}, {110, 10, 4}, {300, 4, 0}, {57600, 10, 10}, {0, 10, 4}};
    for (const auto &s : speeds) EXPECT_EQ(SpeedToListIndex(s.speed, s.last), s.row) << s.speed << " " << s.last;
    EXPECT_EQ(ListIndexToSpeed(6), "19200");
    EXPECT_EQ(ListIndexToSpeed(11), "");
    EXPECT_EQ(ListIndexToSpeed(-1), "");
    // Positions past the end of the table give "&N0", as 42 shows.
    const struct { int position; const char *lock; } locks[] = {{0, "&N1"}, {4, "&N6"}, {8, "&N16"}, {9, "&N0"}, {10, "&N0"}, {42, "&N0"}};
    for (const auto &l : locks) EXPECT_EQ(SpeedLockCommand(l.position), QString::fromLatin1(l.lock)) << l.position;
    // Codes 1 to 31 are shown as the character 64 places higher: 3 gives C and 27 gives the
    // opening bracket. Codes outside 0 to 127 give an empty text.
    const struct { int code; const char *text; } etx[] = {{0, "Null"}, {1, "ctrl A"}, {3, "ctrl C"}, {26, "ctrl Z"}, {27, "ctrl ["},
                                                           {28, "ctrl \\"}, {31, "ctrl _"}, {32, "SP"}, {65, "A"}, {126, "~"},
                                                           {127, "DEL"}, {128, ""}, {-1, ""}};
    for (const auto &e : etx) EXPECT_EQ(EtxEntryText(e.code), QString::fromLatin1(e.text)) << e.code;
}

TEST(PropertiesTables, ConsoleTypesCodesAndTexts)
{
    // With base 1, row 0 is left for "Z". An unknown code falls back to row 1, and the code is
    // compared whole, so "41" is not taken for "4".
    const struct { const char *code; int base, row; } rows[] = {{"Z", 1, 0}, {"4", 1, 1}, {"1", 1, 2}, {"B", 1, 3}, {"6", 1, 5},
                                                                 {"A", 1, 9}, {"0", 1, 1}, {"?", 1, 1}, {"", 1, 1}, {"41", 1, 1}};
    for (const auto &r : rows) EXPECT_EQ(ConsoleTypeRow(QString::fromLatin1(r.code), r.base), r.row) << r.code;
    EXPECT_EQ(ConsoleTypeFixedText("B"), QStringLiteral("JQX-M2/Zt ") + StringTable::text(4561));
    // This code has a fixed text although the list above has no row of its own for it.
    EXPECT_EQ(ConsoleTypeFixedText("0"), "JQX-M5-R");
    EXPECT_EQ(ConsoleTypeFixedText("X"), "");
    EXPECT_EQ(TankGaugeModels(false), (QStringList{"JQX-M8", "JQX-M1 / JQX-M5"}));
    EXPECT_EQ(TankGaugeModels(true).size(), 9);
    EXPECT_EQ(DispenserTypeText("2"), "Brenlo");
    EXPECT_EQ(DispenserTypeText("x"), "");
    EXPECT_EQ(Caption(7, "North"), QStringLiteral("Ombrix [ Site Id 7 ][ North ] [ ") + StringTable::text(946) + " ]");
    // Padding applies to plain digits; letters, a minus sign or an empty code pass through
    // unchanged.
    const struct { const char *stored, *shown; } codes[] = {{"42", "000042"}, {"123456", "123456"}, {"0", "000000"},
                                                            {"12ab", "12ab"}, {"", ""}, {"-5", "-5"}};
    for (const auto &c : codes) EXPECT_EQ(SecurityCodeText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
    // Codes count from one and rows from zero. A code of 0 is held at row 0, text that is not a
    // number gives -1, and 2.6 is rounded to 3 before one is taken off.
    const struct { const char *value; int row; } langs[] = {{"1", 0}, {"11", 10}, {"15", 14}, {"0", 0}, {"x", -1}, {"", -1}, {"2.6", 2}};
    for (const auto &l : langs) EXPECT_EQ(CodeRow(QString::fromLatin1(l.value)), l.row) << l.value;
    const int help[5] = {74, 20, 74, 74, 76};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(HelpContextForPage(p), help[p]);
}

TEST(PropertiesTables, DefaultColoursPortFilterAndReplies)
{
    // The fill colours repeat after sixteen tanks.
    EXPECT_EQ(DefaultTankColours(1).fill, DefaultTankColours(17).fill);
    EXPECT_EQ(DefaultTankColours(1).fill, 0xFFFF00) << "cyan, red in the low byte";
    EXPECT_EQ(DefaultTankColours(16).fill, 0);
    // Tank 16 is filled black, where a black level line would not show, so its line is grey.
    EXPECT_EQ(DefaultTankColours(16).level, 0x808080);
    EXPECT_EQ(DefaultTankColours(15).level, 0);
    // The high bit marks a system colour, which makes the value negative as a signed number; hence
    // the unsigned comparison. Unlike the fill, the background does not repeat after sixteen.
    EXPECT_EQ(quint32(DefaultTankColours(16).back), 0x8000000Fu);
    EXPECT_EQ(quint32(DefaultTankColours(17).back), 0x8000000Bu);
    EXPECT_EQ(DefaultTankColours(9).fill, 0x800000) << "dark blue";

    // The filter returns the key, or 0 to swallow it, and corrects the text already in the box.
    // With "70000" the text becomes "65535" and the key is still kept; text that is not a number
    // is left alone.
    const struct { int key; const char *before; int kept; const char *after; } keys[] = {
        {'a', "12", 0, "12"}, {'5', "12", '5', "12"}, {8, "12", 8, "12"}, {127, "1", 127, "1"},
        {'1', "70000", '1', "65535"}, {'1', "-3", '1', "0"}, {' ', "", 0, ""}, {'2', "x9", '2', "x9"}};
    for (const auto &k : keys) {
        QString text = QString::fromLatin1(k.before);
        EXPECT_EQ(FilterPortKey(k.key, text), k.kept) << k.key << " " << k.before;
        EXPECT_EQ(text, QString::fromLatin1(k.after)) << k.before;
    }

    // The word may stand anywhere and in either letter case, but not as part of "unsuccess", which
    // contains it too.
    const struct { const char *reply; bool ok; } replies[] = {{"SUCCESS", true}, {"site added: success", true}, {"", false},
                                                               {"UNSUCCESSFUL", false}, {"Unsuccess: no box", false}, {"FAIL", false}};
    for (const auto &r : replies) EXPECT_EQ(VornRegistration::IsSuccessReply(QString::fromLatin1(r.reply)), r.ok) << r.reply;
    SiteSetupRecord s;
    s.ConnectionType = "2";
    s.DataDialPrefix = " 9 ";
    s.DataDialNumber = "5551234 ";
    s.DataDialPostfix = "#";
    // Prefix and number are trimmed and joined by a comma, and the suffix follows directly. A
    // blank prefix drops its comma as well.
    EXPECT_EQ(VornRegistration::PhoneOf(s), "9,5551234#");
    s.DataDialPrefix = "  ";
    EXPECT_EQ(VornRegistration::PhoneOf(s), "5551234#");
    s.ConnectionType = "1";
    // Without a modem connection there is no phone, even though the number is still in the record.
    EXPECT_EQ(VornRegistration::PhoneOf(s), "");
}

// Captions are padded or cut to the field width so that values line up: "Volume" gains two blanks
// to fill 8, and "Temperature" is cut to "Temperat".
TEST(PropertiesTables, ValueLinesHoldTheirCaptionInAFixedField)
{
    EXPECT_EQ(ValueLine("Volume", 8, "   12"), "Volume     12");
    EXPECT_EQ(ValueLine("Temperature", 8, "1"), "Temperat1");
    const QStringList panel = PreviewValueLines(1, false);
    ASSERT_EQ(panel.size(), 12);
    // left() returns fewer characters for a shorter line, so this requires at least 21 in each.
    for (const QString &l : panel) EXPECT_EQ(l.left(21).size(), 21);
    EXPECT_TRUE(panel[0].startsWith(StringTable::text(1049)));
    EXPECT_TRUE(panel[10].startsWith(StringTable::text(755)));
    EXPECT_EQ(PreviewValueLines(1, true).size(), 4);
}

// Draws the picture in memory and probes single pixels: inside the fill, on the level line, above
// it and outside the circle.
TEST(PropertiesTables, RoundTankExampleIsThreeQuartersFull)
{
    TankSetupArrays().TankLabel[3] = QStringLiteral("Unleaded");
    // Colours are stored with red in the low byte, so 0x0000FF is the red fill and 0x00FF00 the
    // green level line.
    const StyleExample::Colours c{0x0000FF, 0xFFFFFF, 0x00FF00, 0, 0x808080};
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    const QImage img = StyleExample::Draw(QSize(233, 207), font, 1, 3, c);
    const QRect box = StyleExample::CircleBox();
    const int x = box.center().x(), y = StyleExample::LevelLineY();
    EXPECT_NEAR(y - box.top(), box.height() / 4.0, 1.0) << "a quarter of the height below the top";
    // Ten pixels away from the line keeps the probe clear of the line itself.
    EXPECT_EQ(img.pixelColor(x, y + 10), QColor(255, 0, 0)) << "fill below the level";
    EXPECT_EQ(img.pixelColor(x, box.bottom() - 5), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(x, y - 10), QColor(255, 255, 255)) << "empty above";
    EXPECT_EQ(img.pixelColor(x, y), QColor(0, 255, 0)) << "the level line";
    EXPECT_EQ(img.pixelColor(box.left() + 2, box.top() + 2), QColor(128, 128, 128)) << "outside the circle";
    EXPECT_EQ(img.pixelColor(2, 200), QColor(128, 128, 128));
    // A style of -1, a list without a choice, leaves just the background.
    const QImage none = StyleExample::Draw(QSize(50, 50), font, -1, 3, c);
    EXPECT_EQ(none.pixelColor(25, 25), QColor(128, 128, 128));
    // Blanks are trimmed before the text is cut to the width. The width is measured in the same
    // font, so three letters of a fixed-pitch face fit.
    EXPECT_EQ(StyleExample::FitLabel("  Unleaded  ", font, QFontMetrics(font).horizontalAdvance('m') * 3), "Unl");
}
