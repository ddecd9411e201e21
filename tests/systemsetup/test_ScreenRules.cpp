/*
 * Checks the rules behind five set-up screens: header lines, languages, security codes, Euro
 * protocol and reference temperature. Each rule set turns stored values into what its screen
 * shows, and builds a batch with the set commands first and the "i" requests after them. Some fill
 * functions also correct the values passed to them, so the tests look at both the result and the
 * argument afterwards. Entries that cannot be sent are found by separate check functions, whose
 * results mark the first bad field or carry a message.
 */
#include "ConsoleSetupModel.h"
#include "EuroProtocolRules.h"
#include "HeaderRules.h"
#include "LanguageRules.h"
#include "SecurityRules.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TemperatureRules.h"
#include <gtest/gtest.h>

TEST(ScreenRules, HeaderLinesArePaddedToTwentyAndCheckedFirst)
{
    const QStringList lines{"", "A LINE OF TWENTY CHR", "trailing  ", "longer than twenty characters"};
    // Each command is six characters of code and number plus exactly twenty of text, 26 in all:
    // short lines are padded with blanks and long ones cut.
    const QStringList batch = HeaderRules::saveBatch(lines);
    EXPECT_EQ(batch.mid(0, 4), QStringList({"S50301" + QString(20, ' '), "S50302A LINE OF TWENTY CHR",
                                             "S50303trailing            ", "S50304longer than twenty c"}));
    EXPECT_EQ(batch.mid(4), QStringList({"i50301", "i50302", "i50303", "i50304"}));
    for (const QString &c : batch.mid(0, 4)) EXPECT_EQ(c.size(), 26);

    EXPECT_EQ(HeaderRules::firstUnprintable({"ok", QStringLiteral("bad\t"), "fine", QString(QChar(0xE9))}), 1);
    EXPECT_EQ(HeaderRules::firstUnprintable({"ok", "", "fine", QString("end") + QChar(127)}), 3);
    EXPECT_EQ(HeaderRules::firstUnprintable({"a", "b", "c", "d"}), -1);

    // Only blanks at the end are removed, so a lone blank becomes an empty line while leading
    // blanks stay.
    SiteSetupRecord site;
    site.Header1 = "  LEAD KEPT  ";
    site.Header2 = " ";
    EXPECT_EQ(HeaderRules::fill(site), QStringList({"  LEAD KEPT", "", "", ""}));
}

TEST(ScreenRules, LanguageListsFallbacksAndCommands)
{
    // The first four members go in, the next three are the expected list positions, and the last
    // three are the codes expected in the values after fill.
    struct Case { qint16 language, units, serial; bool typeC; int system, unitsPos, serialPos; qint16 language2, units2, serial2; };
    // Positions are not codes: language 4 is at position 5, and units 1 at position 0. A language
    // without an entry, such as 8, shows position 0 but keeps its code, whereas serial -1 is
    // replaced by 0.
    const Case cases[] = {
        {4, 1, 4, false, 5, 0, 4, 4, 1, 4},
        {15, 2, 1, false, 1, 1, 0, 15, 2, 1},
        {15, 2, 15, false, 1, 1, 0, 15, 2, 15},    // Chinese is not a serial language: English shown, code kept
        {2, 3, 2, true, 0, 0, 0, 2, 0, 2},         // type C: French shows English; units 3 become 0
        {0, 0, -1, false, 0, 0, 0, 0, 0, 0},
        {8, 1, 12, false, 0, 0, 0, 8, 1, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // fill changes v, so each case needs its own.
        LanguageRules::Values v{c.language, c.units, c.serial};
        const LanguageRules::Positions p = LanguageRules::fill(v, c.typeC);
        EXPECT_EQ(p.system, c.system);
        EXPECT_EQ(p.units, c.unitsPos);
        EXPECT_EQ(p.serial, c.serialPos);
        EXPECT_EQ(v.systemLanguage, c.language2);
        EXPECT_EQ(v.systemUnits, c.units2);
        EXPECT_EQ(v.serialLanguage, c.serial2);
    }
    EXPECT_EQ(LanguageRules::systemLanguageTexts(true), QList<int>({2001, 4867}));
    EXPECT_EQ(LanguageRules::serialLanguageTexts(true), QList<int>({2001}));
    EXPECT_EQ(LanguageRules::serialLanguageTexts(false).size(), 9);
    // The second argument is the code to keep when the text is not in the list: text 4867 is
    // system language 15, but the serial list lacks it and 3 comes back.
    EXPECT_EQ(LanguageRules::systemLanguageOfText(StringTable::text(4867), 1), 15);
    EXPECT_EQ(LanguageRules::serialLanguageOfText(StringTable::text(4867), 3), 3);
    EXPECT_EQ(LanguageRules::systemLanguageOfText(StringTable::text(4714), 1), 4);
    // The first command carries the units digit before the two-digit language: units 1 and
    // language 4 give s51700 followed by 1 and 04.
    EXPECT_EQ(LanguageRules::saveBatch({4, 1, 11}), QStringList({"s51700104", "s8830011", "i51700", "i88300"}));
    EXPECT_EQ(LanguageRules::saveBatch({15, 2, 1})[0], "s51700215");
    // Equal codes select message 4899, different ones 4900.
    EXPECT_EQ(LanguageRules::doneMessage(4, 4), 4899);
    EXPECT_EQ(LanguageRules::doneMessage(4, 1), 4900);
}

TEST(ScreenRules, SecurityCommandsAndWhatTheModelKeeps)
{
    SecurityRules::Values c{{true, "AB12"}, {false, "XYZ"}};
    // The digit after the port's command is the switch, and the code follows only when it is on;
    // "XYZ" is therefore dropped here and by saved() as well.
    EXPECT_EQ(SecurityRules::saveBatch(c), QStringList({"S536011AB12", "S536020", "i53601", "i53602"}));
    const SecurityRules::Values saved = SecurityRules::saved(c);
    EXPECT_TRUE(saved.comm1.enabled);
    EXPECT_EQ(saved.comm1.code, "AB12");
    EXPECT_FALSE(saved.comm2.enabled);
    EXPECT_TRUE(saved.comm2.code.isEmpty());
    // A port that is on with an empty code sends the switch digit alone.
    c.comm1 = {true, ""};
    c.comm2 = {true, "SIXSIX"};
    EXPECT_EQ(SecurityRules::saveBatch(c).mid(0, 2), QStringList({"S536011", "S536021SIXSIX"}));
    // Ports are reported as 1 or 2, and 0 means no bad code, unlike the zero-based header check. A
    // port that is off is checked too: the second call reports port 2.
    EXPECT_EQ(SecurityRules::firstUnprintable({{true, "a\x01"}, {true, "b\x02"}}), 1);
    EXPECT_EQ(SecurityRules::firstUnprintable({{true, "ok"}, {false, QString(QChar(0xFC))}}), 2);
    EXPECT_EQ(SecurityRules::firstUnprintable({{true, "ok"}, {false, ""}}), 0);
}

TEST(ScreenRules, EuroProtocolListsTakeOnlyTheirPositions)
{
    // Prefix 2 and leak test format -1 are not positions in their lists, so fill sets both to 0 in
    // v as well.
    EuroProtocolRules::Values v{1, 2, 2, -1};
    const EuroProtocolRules::Controls c = EuroProtocolRules::fill(v);
    EXPECT_EQ(c.hProtocolFormat, 1);
    EXPECT_EQ(c.euroProtocolPrefix, 0);
    EXPECT_EQ(v.euroProtocolPrefix, 0);
    EXPECT_FALSE(c.stickHeightOffset);
    EXPECT_EQ(v.stickHeightOffset, 2); // the check box leaves the value to the console's read-back
    EXPECT_EQ(v.leakTestFormat, 0);
    EXPECT_EQ(EuroProtocolRules::saveBatch(c), QStringList({"S514001", "S51F000", "S60B000", "S633000", "i51400",
                                                            "i51F00", "i60B00", "i63300"}));
    // The last two requests come in the opposite order to those of the save batch.
    EXPECT_EQ(EuroProtocolRules::readBatch(), QStringList({"i51400", "i51F00", "i63300", "i60B00"}));
}

TEST(ScreenRules, TemperatureTextRangeAndUnit)
{
    const QLocale c = QLocale::c();
    const QLocale de(QLocale::German);
    struct Fill { double value; const char *text; };
    // At most two decimals are shown, without closing zeros and without a zero before the
    // separator. The separator itself always stays, so 0 is shown as a lone "." and 12.999 rounds
    // to "13.".
    for (const Fill &f : {Fill{15, "15."}, Fill{15.5, "15.5"}, Fill{0.25, ".25"}, Fill{0, "."}, Fill{-40, "-40."},
                          Fill{48.904, "48.9"}, Fill{12.999, "13."}})
        EXPECT_EQ(TemperatureRules::fillText(f.value, c), QString::fromLatin1(f.text)) << f.value;
    EXPECT_EQ(TemperatureRules::fillText(15.5, de), "15,5");

    struct Entry { const char *text; const char *unit; bool ok; double value; const char *message; };
    const char *numeric = "You must enter a numeric value for the TC Reference!!";
    const char *c48 = "You must enter a number between -40 and 48.9 for the TC reference";
    const char *f120 = "You must enter a number between -40 and 120 for the TC reference";
    // Only a capital "C" selects the limit of 48.9; "F", an empty unit and "c" allow up to 120.
    // Both limits belong to the range. A lone "." reads as 0, so the text that fillText gives for
    // zero is accepted again.
    const Entry entries[] = {
        {"48.9", "C", true, 48.9, ""}, {"49", "C", false, 0, c48},      {"-40", "C", true, -40, ""},
        {"-40.1", "C", false, 0, c48}, {"120", "F", true, 120, ""},     {"120.5", "F", false, 0, f120},
        {"120", "", true, 120, ""},    {"100", "c", true, 100, ""},     {".", "C", true, 0, ""},
        {"15.", "C", true, 15, ""},    {"abc", "C", false, 0, numeric}, {"", "F", false, 0, numeric},
    };
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.text);
        const TemperatureRules::Check got = TemperatureRules::check(QString::fromLatin1(e.text), QString::fromLatin1(e.unit), c);
        EXPECT_EQ(got.ok, e.ok);
        if (e.ok) EXPECT_DOUBLE_EQ(got.value, e.value);
        EXPECT_EQ(got.message, QString::fromLatin1(e.message));
    }
    EXPECT_DOUBLE_EQ(TemperatureRules::check("15,5", "C", de).value, 15.5);
    // The command has a decimal point, and a whole number is sent without one: 15 goes out as
    // "15", not as the "15." of the screen.
    EXPECT_EQ(TemperatureRules::saveBatch(1, 15.5), QStringList({"S50D001", "S50E0015.5", "i50D00", "i50E00", "i51700"}));
    EXPECT_EQ(TemperatureRules::saveBatch(0, 15)[0], "S50D000");
    EXPECT_EQ(TemperatureRules::saveBatch(0, 15)[1], "S50E0015");
}
