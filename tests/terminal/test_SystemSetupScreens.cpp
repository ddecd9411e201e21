// The eight system setup screens against the console simulator: each opens after its read batch
// with the console's values, SAVE sends exactly its batch and the screen fills again from what
// the console reports back.
#include "SystemSetupRoadFixture.h"
#include "UpDown.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {
// One row of the test table, used in the order of its fields: open the screen with button, compare
// the reads, run shows, run edit, press SAVE, compare the saves, run showsAfter. The two lists are
// compared whole, so a missing, extra or reordered command fails the row.
struct ScreenCase {
    const char *button;
    const char *screen;
    QStringList reads;
    std::function<void(SystemSetupRoadTest &)> shows; // the console's values at opening
    std::function<void(SystemSetupRoadTest &)> edit;
    QStringList saves; // set commands and read-backs
    std::function<void(SystemSetupRoadTest &)> showsAfter; // what the console reported back
};

// Tries the name as a line edit, then a label, then a combo box, so one call serves each kind of
// control the rows compare. An unknown name records a failure but does not end the test; the empty
// text it returns cannot pass unnoticed even where "" is expected.
QString text(SystemSetupRoadTest &t, const char *name)
{
    if (auto *l = t.control<QLineEdit>(name)) return l->text();
    if (auto *l = t.control<QLabel>(name)) return l->text();
    if (auto *c = t.control<QComboBox>(name)) return c->currentText();
    ADD_FAILURE() << "no control " << name;
    return {};
}
// The name must belong to a check box on the open screen, because the result is used without a
// null check.
bool checked(SystemSetupRoadTest &t, const char *name) { return t.control<QCheckBox>(name)->isChecked(); }
// Clicks once whatever the size of delta; just its sign picks the arrow, and 0 counts as down.
void pressArrow(SystemSetupRoadTest &t, const char *upDown, int delta)
{
    UpDown *u = t.control<UpDown>(upDown);
    (delta > 0 ? u->upButton() : u->downButton())->click();
}
QString s(int n) { return StringTable::text(n); }

// The header set commands carry their line padded to 20 characters: "STATION ONE" is 11 characters
// plus 9 blanks, and an empty line is sent as these 20 blanks.
const QString kBlank20(20, QLatin1Char(' '));

// The lambdas take auto &t, which makes t a dependent type; that is why control<...> has to be
// written as t.template control<...> inside them.
QList<ScreenCase> cases()
{
    return {
        {"cmdHeader", "frmSystemSetupHeader", {"i50301", "i50302", "i50303", "i50304"},
         [](auto &t) {
             EXPECT_EQ(text(t, "txtHeader1"), "STATION ONE");
             // The comparison is exact: a blank header line must show as an empty field, although
             // SAVE sends it as 20 blanks.
             EXPECT_EQ(text(t, "txtHeader3"), "");
         },
         [](auto &t) { t.template control<QLineEdit>("txtHeader2")->setText("NEW STREET"); },
         {"S50301STATION ONE         ", "S50302NEW STREET          ", "S50303" + kBlank20, "S50304" + kBlank20,
          "i50301", "i50302", "i50303", "i50304"},
         [](auto &t) { EXPECT_EQ(text(t, "txtHeader2"), "NEW STREET"); }},
        {"cmdLanguage", "frmSystemSetupLangugage", {"i51700", "i88300"},
         [](auto &t) {
             EXPECT_EQ(text(t, "cmbbxSystemLanguage"), s(4714));
             EXPECT_EQ(text(t, "cmbbxSystemUnits"), s(1046));
             EXPECT_EQ(text(t, "cmbbxSystemSerialLanguage"), s(4712));
         },
         [](auto &t) { t.template control<QComboBox>("cmbbxSystemLanguage")->setCurrentIndex(3); },
         {"s51700103", "s8830002", "i51700", "i88300"},
         [](auto &t) { EXPECT_EQ(text(t, "cmbbxSystemLanguage"), s(4713)); }},
        {"cmdSecurity", "frmSystemSetupSecurity", {"i53601", "i53602"},
         [](auto &t) {
             EXPECT_TRUE(checked(t, "chbxCOMM1PwdEnabled"));
             EXPECT_EQ(text(t, "txtComm1Pwd"), "ABC123");
             EXPECT_FALSE(checked(t, "chbxCOMM2PwdEnabled"));
             // With the second port's code switched off, its entry field is disabled too, not just
             // empty.
             EXPECT_FALSE(t.template control<QLineEdit>("txtComm2Pwd")->isEnabled());
         },
         [](auto &t) {
             // Turns the two ports round. A port switched off is sent as the flag 0 with no code
             // (S53601 + 0), one switched on as the flag 1 followed by its code (S53602 + 1 +
             // XY9).
             t.template control<QCheckBox>("chbxCOMM1PwdEnabled")->click();
             t.template control<QCheckBox>("chbxCOMM2PwdEnabled")->click();
             t.template control<QLineEdit>("txtComm2Pwd")->setText("XY9");
         },
         {"S536010", "S536021XY9", "i53601", "i53602"},
         [](auto &t) {
             EXPECT_FALSE(checked(t, "chbxCOMM1PwdEnabled"));
             EXPECT_TRUE(checked(t, "chbxCOMM2PwdEnabled"));
             // Trimmed, so blanks padding the reported code do not matter.
             EXPECT_EQ(text(t, "txtComm2Pwd").trimmed(), "XY9");
         }},
        {"cmdEuroProtocol", "frmSystemSetupEuroProto", {"i51400", "i51F00", "i63300", "i60B00"},
         [](auto &t) {
             // This screen reads back in another order than it opens: i63300 comes before i60B00
             // at opening, but after it in the save batch. Both lists are checked in order, so
             // they must not be made alike.
             EXPECT_EQ(text(t, "cmbHProtocolFormat"), s(4959));
             EXPECT_EQ(text(t, "cmbLeakTestFormat"), s(4983));
             EXPECT_FALSE(checked(t, "chkbxStickHeightOffset")); // the console's 2 is not 1
         },
         [](auto &t) { t.template control<QCheckBox>("chkbxStickHeightOffset")->click(); },
         {"S514001", "S51F000", "S60B001", "S633001", "i51400", "i51F00", "i60B00", "i63300"},
         [](auto &t) { EXPECT_TRUE(checked(t, "chkbxStickHeightOffset")); }},
        {"cmdShiftTime", "frmSystemSetupShiftTime", {"i50F00", "i50201", "i50202", "i50203", "i50204", "i79300"},
         [](auto &t) {
             // Hour, minute and half of the day are joined so that one comparison covers the three
             // labels: 07:30 AM here, 01:45 PM for shift 3 below.
             EXPECT_EQ(text(t, "lblHour1") + text(t, "lblMin1") + text(t, "lblAMPM1"), "0730" + s(1012));
             EXPECT_EQ(text(t, "lblHour3") + text(t, "lblMin3") + text(t, "lblAMPM3"), "0145" + s(1013));
             EXPECT_FALSE(checked(t, "chkbxShift2"));
             // A shift that is off shows empty cells, not a zero time.
             EXPECT_EQ(text(t, "lblHour2"), "");
             EXPECT_TRUE(t.template control<QLabel>("Label4")->isHidden()); // no day close on type "3"
         },
         [](auto &t) {
             // The commands carry 24-hour times: shift 1 goes from 07:30 down to 0729, shift 3
             // from 1:45 PM up to 1445, and shift 2, just switched on, is sent as 0000.
             t.template control<QCheckBox>("chkbxShift2")->click();
             pressArrow(t, "udHour3", 1); // 1 PM up: 2 PM
             pressArrow(t, "udMin1", -1);
         },
         {"S502010729", "S502020000", "S502031445", "S50204EE00", "i50201", "i50202", "i50203", "i50204", "i79300"},
         [](auto &t) {
             // The midnight sent as 0000 comes back as 12:00 AM on the 12-hour clock.
             EXPECT_EQ(text(t, "lblHour2") + text(t, "lblMin2") + text(t, "lblAMPM2"), "1200" + s(1012));
             EXPECT_EQ(text(t, "lblHour3"), "02");
         }},
        {"cmdDayLightSavings", "frmSystemSetupTime", {"i50F00", "i51A00", "i51B01", "i51B02"},
         [](auto &t) {
             EXPECT_FALSE(checked(t, "chkbxDayLightSavings"));
             EXPECT_EQ(text(t, "lblStartDateMonth"), "");
             // While daylight saving is off, the date and hour cells are disabled as well as
             // blank.
             EXPECT_FALSE(t.template control<QLabel>("lblEndHour")->isEnabled());
         },
         [](auto &t) { t.template control<QCheckBox>("chkbxDayLightSavings")->click(); },
         {"S51A001", "S51B0104170200", "S51B0210670200", "i51A00", "i51B01", "i51B02"},
         [](auto &t) {
             // The edit ticks nothing but the box, yet the batch also carries both change dates.
             // The month 04 in S51B01 is shown as text 1067, and the time 0200 in S51B02 as 02
             // with the AM text.
             EXPECT_TRUE(checked(t, "chkbxDayLightSavings"));
             EXPECT_EQ(text(t, "lblStartDateMonth"), s(1067));
             EXPECT_EQ(text(t, "lblEndDateWeek"), s(4925));
             EXPECT_EQ(text(t, "lblEndHour") + text(t, "lblEndAMPM"), "02" + s(1012));
         }},
        {"cmdTemp", "frmSystemSetupTemp", {"i50D00", "i50E00", "i51700"},
         [](auto &t) {
             EXPECT_EQ(text(t, "txtTCRef"), "15.5");
             EXPECT_EQ(text(t, "lblTCRefUnits"), "F"); // no units table row: US gives F
             EXPECT_TRUE(checked(t, "chkbxPrintTCVolume"));
         },
         [](auto &t) {
             // The entry goes out as typed, right after the function code: S50E00 + 20.
             t.template control<QLineEdit>("txtTCRef")->setText("20");
             t.template control<QCheckBox>("chkbxPrintTCVolume")->click();
         },
         {"S50D000", "S50E0020", "i50D00", "i50E00", "i51700"},
         [](auto &t) {
             // The field held "20" when SAVE was pressed, so the added point shows that it was
             // filled again and not just left alone.
             EXPECT_EQ(text(t, "txtTCRef"), "20.");
             EXPECT_FALSE(checked(t, "chkbxPrintTCVolume"));
         }},
        {"cmdCurrentTime", "frmSystemSetupTimeDate", {"i50F00", "i50100"},
         [](auto &t) {
             EXPECT_EQ(text(t, "ComboBXSystemDateFormat"), s(4890));
             // The date format that the test sets for this row allows a single time format; the
             // next test picks one that allows two.
             EXPECT_EQ(t.template control<QComboBox>("ComboBxSystemTimeFormat")->count(), 1);
             EXPECT_EQ(text(t, "lblMonth") + text(t, "lblDay") + text(t, "lblYear"), s(1064) + "312024");
             EXPECT_EQ(text(t, "lblHour") + text(t, "lblMinute"), "1407");
             // isHidden() asks whether the label itself was hidden, so the answer does not depend
             // on its parent window being visible.
             EXPECT_TRUE(t.template control<QLabel>("lblAMPM")->isHidden());
         },
         [](auto &t) {
             pressArrow(t, "udMonth", 1); // February: the day comes down to the 29th
             // The clock was at 14:07 on 31 January 2024. The batch therefore carries 2402291408:
             // year 24, month 02, day 29, 14:08.
             pressArrow(t, "udMinute", 1);
         },
         {"S501002402291408", "S50F0005", "i50100", "i50F00"},
         [](auto &t) { EXPECT_EQ(text(t, "lblMonth") + text(t, "lblDay") + text(t, "lblMinute"), s(1065) + "2908"); }},
    };
}
}

// All eight rows run against one started site, so what one screen saves stays in the console while
// the later rows run. Their order matters wherever two screens read the same function.
TEST_F(SystemSetupRoadTest, EachScreenShowsTheConsoleSavesItsBatchAndShowsWhatTheConsoleTook)
{
    start();
    for (const ScreenCase &c : cases()) {
        SCOPED_TRACE(c.screen);
        // Set just before the last row, because the shift and daylight rows read i50F00 too and
        // expect a 12-hour clock with its AM/PM texts.
        if (QLatin1String(c.screen) == QLatin1String("frmSystemSetupTimeDate")) reply("i50F00", "05");
        SetupWindow *screen = open(QLatin1String(c.button));
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->objectName(), c.screen);
        // The mark is not set in this loop before opening, so the check relies on open() having
        // moved it to just before the read batch.
        EXPECT_EQ(recordedFrom(before), c.reads);
        EXPECT_EQ(screen->windowTitle(), "Ombrix [ Alpha ] [ " + screen->findChild<QLabel *>("lblHeader")->text() + " ]");
        c.shows(*this);
        c.edit(*this);
        // Message counts run on through the whole loop, so each row compares with the count taken
        // before its own save.
        const int saved = asked(4899);
        before = recorded().size();
        press(QStringLiteral("cmdSave"));
        EXPECT_EQ(recordedFrom(before), c.saves);
        EXPECT_EQ(asked(4899), saved + 1);
        // SAVE must leave the same window open, since showsAfter reads its controls next.
        ASSERT_EQ(shown(), screen);
        c.showsAfter(*this);

        // Nothing is left to save: BACK asks nothing and shows the menu.
        const int questions = asked(849);
        press(QStringLiteral("cmdBack"));
        // Message 849 is the question whether to save; an unchanged count means the refilled
        // screen no longer counts as edited.
        EXPECT_EQ(asked(849), questions);
        ASSERT_TRUE(shown());
        EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
    }
    // 4896 is the message of a failed save; it must not have come up in any of the eight rows.
    EXPECT_EQ(asked(4896), 0);
}

// The time format list follows the date format and converts the shown hour; the console's new
// format reaches the shift screen, where a shift switched on starts at midnight.
TEST_F(SystemSetupRoadTest, ClockFormatsSwitchTheHourCells)
{
    start();
    // The reply has to be in place before the screen opens, because opening reads the format.
    reply("i50F00", "05");
    ASSERT_TRUE(open("cmdCurrentTime"));
    auto *dates = control<QComboBox>("ComboBXSystemDateFormat");
    auto *times = control<QComboBox>("ComboBxSystemTimeFormat");
    dates->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it to reach the screen's handler.
    emit dates->activated(1); // month-day-year: the 12-hour clock first
    EXPECT_EQ(times->count(), 2);
    EXPECT_EQ(times->currentText(), s(4893));
    // The clock still stands at 14:07; on the 12-hour clock its hour becomes 02 with the PM text.
    EXPECT_EQ(text(*this, "lblHour") + text(*this, "lblAMPM"), "02" + s(1013));
    EXPECT_FALSE(control<QLabel>("lblAMPM")->isHidden());
    times->setCurrentIndex(1);
    emit times->activated(1);
    EXPECT_EQ(text(*this, "lblHour"), "14");
    EXPECT_TRUE(control<QLabel>("lblAMPM")->isHidden());
    before = recorded().size();
    press(QStringLiteral("cmdSave"));
    // Switching formats changed how the hour is shown, not the time: 14:07 on 31 January goes out
    // as 2401311407, followed by the new format code 04.
    EXPECT_EQ(recordedFrom(before), QStringList({"S501002401311407", "S50F0004", "i50100", "i50F00"}));
    press(QStringLiteral("cmdBack"));

    // The console now keeps time on a 24-hour clock (code 4): the shift screen has no AM/PM.
    ASSERT_TRUE(open("cmdShiftTime"));
    EXPECT_TRUE(control<QLabel>("lblAMPM1")->isHidden());
    // The same shift time that reads 01:45 PM on a 12-hour clock.
    EXPECT_EQ(text(*this, "lblHour3") + text(*this, "lblMin3"), "1345");
    // Moves shift 1 to 07:31, so the zeros expected after switching it off and on cannot be a time
    // it had kept.
    pressArrow(*this, "udMin1", 1);
    auto *shift1 = control<QCheckBox>("chkbxShift1");
    shift1->click();
    EXPECT_EQ(text(*this, "lblHour1"), "");
    shift1->click();
    EXPECT_EQ(text(*this, "lblHour1") + text(*this, "lblMin1"), "0000");
    pressArrow(*this, "udHour1", -1); // 0 down wraps to 23
    pressArrow(*this, "udMin1", -1);  // 0 down wraps to 59, the hour stays
    EXPECT_EQ(text(*this, "lblHour1") + text(*this, "lblMin1"), "2359");
    before = recorded().size();
    press(QStringLiteral("cmdSave"));
    // Just the first command matters here. value(0) gives an empty string when nothing was sent,
    // so that case fails the comparison instead of reading past the list.
    EXPECT_EQ(recordedFrom(before).value(0), "S502012359");
}
