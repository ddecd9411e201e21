// The front panel's display and lamps, the close batches, the key table and the raw terminal's
// custom button bar, as plain logic.
#include "FrontPanelDisplay.h"
#include "FrontPanelFrames.h"
#include "FrontPanelKeys.h"
#include "TerminalButtonBar.h"
#include "TerminalListText.h"
#include <gtest/gtest.h>
#include <QSet>

namespace {
// Gives a 25-character caption: one leading space, then the text padded to 24. That leading space
// is why a cursor column of 00 in a reply comes out as caption character 2. leftJustified does not
// cut text that is longer than 24.
QString blank24(const QString &s) { return QLatin1Char(' ') + s.leftJustified(24, QLatin1Char(' ')); }
}

TEST(FrontPanelDisplay, DisplayRepliesSetLinesCursorAndLamps)
{
    struct Case {
        const char *what;
        QByteArray reply;
        // What ProcessResponse returns; when it is false, the captions, cursor and lamp flags must
        // still be at their initial values.
        bool used;
        QString line1, line2;
        // Positions in the caption, counted from 1, with 0 for no mark. Row field "00" gives 1 and
        // "01" gives 2. The column field is hex: "03" gives 3 + 2 = 5, and "17" is 23, which gives
        // 0. With "A&B" and "04" the result is 4 + 2 + 1 = 7, because the doubled ampersand before
        // the cursor takes one more character.
        int row, column;
        // In these cases a lamp blinks when the two four-character halves of its field match, case
        // included: "WxyzWxyz" does and "abcdABCD" does not. When a cursor field is not hex, the
        // lamp flags are not taken from the reply even if the halves match.
        bool alarm, warning;
    };
    const QByteArray ok = frontPanelFrame("TANK 1  REGULAR", "1234 GAL", "01", "00", "AAAAAAAA", "CCCCDDDD");
    const Case cases[] = {
        {"cursor on line 2, first character", ok, true, blank24("TANK 1  REGULAR"), blank24("1234 GAL"), 2, 2, true, false},
        {"no echo", QByteArray(ok).replace("0@3", "0@4"), false, "", "", 0, 0, false, false},
        {"87 characters from the echo", ok.left(1 + 87), false, "", "", 0, 0, false, false},
        {"88 characters from the echo", ok.left(1 + 88), true, blank24("TANK 1  REGULAR"), blank24("1234 GAL"), 2, 2, true, false},
        {"column 23 is past the limit", frontPanelFrame("A", "B", "00", "17"), true, blank24("A"), blank24("B"), 1, 0, false, false},
        {"row 02 marks nothing", frontPanelFrame("A", "B", "02", "03", "AAAAAAAA", "CCCCCCCC"), true, blank24("A"), blank24("B"), 0, 5, true, true},
        {"an ampersand counts", frontPanelFrame("A&B", "C", "00", "04"), true, QLatin1Char(' ') + QString("A&&B").leftJustified(25), blank24("C"), 1, 7, false, false},
        {"lamp fields compared exactly", frontPanelFrame("A", "B", "00", "00", "abcdABCD", "WxyzWxyz"), true, blank24("A"), blank24("B"), 1, 2, false, true},
        {"cursor fields not hex", frontPanelFrame("X", "Y", "0G", "00", "AAAAAAAA", "CCCCCCCC"), true, blank24("X"), blank24("Y"), 0, 0, false, false},
        {"cursor column not hex", frontPanelFrame("X", "Y", "00", " 1", "AAAAAAAA", "CCCCCCCC"), true, blank24("X"), blank24("Y"), 0, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrontPanelDisplay d;
        EXPECT_EQ(d.ProcessResponse(c.reply), c.used);
        EXPECT_EQ(d.caption(1), c.line1);
        EXPECT_EQ(d.caption(2), c.line2);
        EXPECT_EQ(d.CursorRow, c.row);
        EXPECT_EQ(d.CursorColumn, c.column);
        EXPECT_EQ(d.bAlarmLEDBlinking, c.alarm);
        EXPECT_EQ(d.bWarningLEDBlinking, c.warning);
        EXPECT_EQ(d.alarmPicture(), FrontPanelDisplay::Dark); // only the tick shows the lamps
    }
    // A bad cursor field keeps the cursor and lamps the last good reply set.
    FrontPanelDisplay d;
    d.ProcessResponse(ok);
    d.ProcessResponse(frontPanelFrame("NEW", "TEXT", "zz", "00", "AAAABBBB", "CCCCCCCC"));
    EXPECT_EQ(d.caption(1), blank24("NEW"));
    EXPECT_EQ(d.CursorRow, 2);
    EXPECT_EQ(d.CursorColumn, 2);
    EXPECT_TRUE(d.bAlarmLEDBlinking);
    EXPECT_FALSE(d.bWarningLEDBlinking);
}

TEST(FrontPanelDisplay, TicksBlinkTheLampsAndMarkTheCursor)
{
    using D = FrontPanelDisplay;
    struct Case {
        QByteArray alarm, warning;
        QList<int> alarmPictures, warningPictures;
    };
    // The warning's phase depends on the alarm. When both blink they alternate, red on odd ticks
    // and yellow on even ones; when the warning blinks alone, it lights on the first tick. A lamp
    // that is not blinking stays dark throughout.
    const Case cases[] = {
        {"AAAAAAAA", "CCCCCCCC", {D::Red, D::Dark, D::Red, D::Dark}, {D::Dark, D::Yellow, D::Dark, D::Yellow}},
        {"AAAABBBB", "CCCCCCCC", {D::Dark, D::Dark, D::Dark, D::Dark}, {D::Yellow, D::Dark, D::Yellow, D::Dark}},
        {"AAAAAAAA", "CCCCDDDD", {D::Red, D::Dark, D::Red, D::Dark}, {D::Dark, D::Dark, D::Dark, D::Dark}},
    };
    for (const Case &c : cases) {
        D d;
        d.ProcessResponse(frontPanelFrame("LINE ONE", "LINE TWO", "01", "00", c.alarm, c.warning));
        QList<int> alarm, warning;
        // Four ticks cover two full on and off cycles, and the pictures are read after each tick
        // because Tick is what changes them.
        for (int i = 0; i < 4; ++i) {
            d.Tick();
            alarm << d.alarmPicture();
            warning << d.warningPicture();
        }
        EXPECT_EQ(alarm, c.alarmPictures) << c.alarm.constData();
        EXPECT_EQ(warning, c.warningPictures) << c.warning.constData();
        EXPECT_EQ(d.nBlinkCount, 4);
        // The first character of line 2 (caption character 2) is the mark; the next reply puts it back.
        EXPECT_EQ(d.caption(2), QLatin1Char(' ') + QChar(127) + QString("INE TWO").leftJustified(23));
        EXPECT_EQ(d.caption(1), blank24("LINE ONE"));
    }
}

TEST(FrontPanelDisplay, CloseBatchesFollowTypeAndVersion)
{
    struct Case {
        const char *type, *version;
        bool terminal;
        const char *units;
    };
    // Only the last command of the batch varies. For type "1", version "14" gives i50500 but
    // "14.5" gives i51700, so the fraction counts. "x16" is not taken as 16. Types "3" and "D" get
    // i51700 even with an empty or low version, while "E" appears with both endings.
    const Case cases[] = {
        {"1", "14", false, "i50500"}, {"1", "16", false, "i51700"}, {"3", "", false, "i51700"},
        {"D", "2", false, "i51700"},  {"1", "14.5", false, "i51700"}, {"0", "x16", false, "i50500"},
        {"0", "12", true, "i50500"},  {"4", "1", true, "i51700"},   {"E", "", true, "i51700"},
        {"E", "12", false, "i50500"}, {"2", "25B", true, "i51700"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConsoleCloseBatch::For(c.type, c.version, c.terminal),
                  QStringLiteral("i50301&&i50302&&i50303&&i50304&&") + c.units)
            << c.type << " " << c.version;
}

TEST(FrontPanelKeys, TwentyFourKeysInTheirBlocks)
{
    const auto &keys = FrontPanelKeys::Keys();
    ASSERT_EQ(keys.size(), 24);
    // Sets drop duplicates, so a code or a place used twice would leave fewer than 24 entries and
    // fail the size checks after the loop.
    QSet<QString> codes, places;
    for (const auto &k : keys) {
        const QString code = QLatin1String(k.code);
        EXPECT_TRUE(code.startsWith("0@1") && code.size() == 5) << k.control;
        codes << code;
        // Block, row and column together identify a place; the same row and column may occur once
        // in each block.
        places << QString("%1 %2 %3").arg(k.right).arg(k.row).arg(k.column);
        const QString name = QLatin1String(k.control);
        // For the digit keys, the last two digits of the code are the decimal character code of
        // the digit. For pic5 that is 10 + 5 + 38 = 53, hence "0@153". The length test keeps
        // longer names that end in a digit, such as picBlank1, out of this rule.
        if (name.size() == 4 && name[3].isDigit()) EXPECT_EQ(code.mid(3).toInt(), 10 + name[3].unicode() - '0' + 38);
    }
    EXPECT_EQ(codes.size(), 24);
    EXPECT_EQ(places.size(), 24);
    EXPECT_EQ(QString(FrontPanelKeys::KeyOf("pic5")->code), "0@153");
    EXPECT_EQ(QString(FrontPanelKeys::KeyOf("picAlarm")->code), "0@115");
    EXPECT_EQ(FrontPanelKeys::KeyPlace(*FrontPanelKeys::KeyOf("picTank")), QRect(2160, 3120, 815, 800));
    EXPECT_EQ(FrontPanelKeys::KeyPlace(*FrontPanelKeys::KeyOf("picBlank1")), QRect(3600, 1800, 815, 800));
    // The sizes also show that the pictures load, since a null Qt picture has size 0 by 0.
    EXPECT_EQ(FrontPanelKeys::ButtonPicture(48).size(), QSize(50, 49));
    EXPECT_EQ(FrontPanelKeys::LampPicture(4).size(), QSize(30, 30));
}

TEST(TerminalButtonBar, PagesOfTenInTwoRows)
{
    // A fixed 100 units per character keeps the results independent of the fonts installed on the
    // machine.
    const auto width = [](const QString &t) { return int(t.size()) * 100; };
    struct Case {
        int n;
        QList<int> firstPage;       // visible buttons once shown
        bool downVisible;
        QList<QList<int>> pages;     // visible buttons after each cmdDown
        QList<bool> downVisibleAfter, downEnabledAfter;
    };
    // With 23 buttons, the second Down reaches the last page, 20 to 22, and hides the down arrow
    // but leaves it enabled. The third finds no further page, keeps the same buttons and disables
    // the arrow. With 7 buttons the first Down already has nowhere to go.
    const Case cases[] = {
        {0, {}, false, {{}}, {false}, {false}},
        {7, {0, 1, 2, 3, 4, 5, 6}, true, {{0, 1, 2, 3, 4, 5, 6}}, {true}, {false}},
        {23, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true,
         {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {20, 21, 22}, {20, 21, 22}}, {true, false, false}, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        TerminalButtonBar bar(QRect(90, 960, 9255, 4890), 375);
        QList<TerminalButtonBar::Entry> entries;
        // Entry 3 is the only disabled one. It must still be shown on its page, and its disabled
        // state is checked again after the bar is hidden.
        for (int i = 0; i < c.n; ++i) entries.append({QString("C%1").arg(i), i != 3});
        bar.LayoutCustomButtons(entries, width);
        bar.ShowButtonBar();
        // Captures by reference, so each call reads the buttons as they are at that moment.
        auto visible = [&] {
            QList<int> v;
            for (int i = 0; i < bar.buttons.size(); ++i)
                if (bar.buttons[i].visible) v << i;
            return v;
        };
        EXPECT_EQ(visible(), c.firstPage);
        EXPECT_TRUE(bar.upVisible);
        EXPECT_FALSE(bar.upEnabled);
        EXPECT_EQ(bar.downVisible, c.downVisible);
        // The list gives up two rows of 375 to the bar, 750 in all, even when there are no
        // buttons; hiding the bar must give the full height back.
        EXPECT_EQ(bar.listPlace.height(), 4890 - 750);
        for (int p = 0; p < c.pages.size(); ++p) {
            bar.Down();
            EXPECT_EQ(visible(), c.pages[p]) << p;
            EXPECT_EQ(bar.downVisible, c.downVisibleAfter[p]) << p;
            EXPECT_EQ(bar.downEnabled, c.downEnabledAfter[p]) << p;
            EXPECT_TRUE(bar.upEnabled);
        }
        bar.HideButtonBar();
        EXPECT_TRUE(visible().isEmpty());
        EXPECT_FALSE(bar.upVisible || bar.downVisible);
        EXPECT_EQ(bar.listPlace.height(), 4890);
        if (c.n > 3) EXPECT_FALSE(bar.buttons[3].enabled);
    }
    // Places: two rows of five from the list's left, ten to a page; arrows in the sixth column.
    TerminalButtonBar bar(QRect(90, 960, 9255, 4890), 375);
    QList<TerminalButtonBar::Entry> entries;
    for (int i = 0; i < 12; ++i) entries.append({QString("C%1").arg(i), true});
    bar.LayoutCustomButtons(entries, width);
    bar.ShowButtonBar();
    // Six columns share the list's width: 9255 / 6 = 1542.5, expected as 1543. The bar's top row
    // starts at 960 + 4890 - 750 = 5100, just below the shortened list.
    const int w = 1543, top0 = 960 + 4890 - 750;
    EXPECT_EQ(bar.buttonWidth, w);
    EXPECT_EQ(bar.buttons[0].place, QRect(90, top0, w, 375));
    EXPECT_EQ(bar.buttons[4].place, QRect(90 + 4 * w, top0, w, 375));
    EXPECT_EQ(bar.buttons[5].place, QRect(90, top0 + 375, w, 375));
    EXPECT_EQ(bar.buttons[9].place, QRect(90 + 4 * w, top0 + 375, w, 375));
    // Button 10 opens the second page and takes the same place as button 0, so only visibility
    // keeps the pages from overlapping.
    EXPECT_EQ(bar.buttons[10].place, QRect(90, top0, w, 375));
    EXPECT_EQ(bar.upPlace, QRect(90 + 5 * w, top0, w, 375));
    EXPECT_EQ(bar.downPlace, QRect(90 + 5 * w, top0 + 375, w, 375));
}

TEST(TerminalButtonBar, CaptionsFitTheirButton)
{
    const auto width = [](const QString &t) { return int(t.size()) * 100; };
    EXPECT_EQ(TerminalButtonBar::FitCaption("SHORT", 1543, width), "SHORT");
    const QString fitted = TerminalButtonBar::FitCaption("A VERY LONG COMMAND NAME", 1543, width);
    EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
    // 120 units of the button's width are kept free, leaving 1423. The 14 characters of "A VERY
    // LONG..." take 1400, and one more would make 1500.
    EXPECT_LE(width(fitted), 1543 - 120);
    EXPECT_EQ(fitted, "A VERY LONG...");
    EXPECT_EQ(TerminalButtonBar::FitCaption("ABC", 10, width), "..."); // never endless
    // Each line is ended by CR LF, not just separated by it, so the empty last entry still adds a
    // line end of its own.
    EXPECT_EQ(TerminalListText::ClipboardText({"a", "b c", ""}), "a\r\nb c\r\n\r\n");
}
