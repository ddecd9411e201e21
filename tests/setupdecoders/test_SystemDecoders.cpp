/*
 * Sends constructed replies to the system set-up decoders and checks the three places a value can
 * reach: the current site record, the site's database row and the console setup model. The helpers
 * build the data part of a reply, and the fixture dispatches it, with optional arguments for the
 * storage mode and the display flag. State is kept between the replies of one test, so many steps
 * depend on those before them and cannot be reordered. The last test calls the version comparison
 * directly.
 */
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "SetupFixture.h"
#include "SiteSetupRecord.h"
#include "SiteSetupSetters.h"
#include "decoders/SystemSetupDecoders.h"

using namespace rb;
namespace sys = decoders::system;

namespace {
// The 24-character first identification text of an i902 reply.
QByteArray revisionText(const QByteArray &part, const QByteArray &version, char revision)
{
    // The text is 24 characters long only with a six-character part number and a three-character
    // version: 10 + 6 + 1 + 3 + 1 + 1 + 2.
    return "CONSOLE   " + part + " " + version + " " + QByteArray(1, revision) + "  ";
}

QByteArray i902(const QByteArray &part, const QByteArray &version, char revision)
{
    return computer("i90200", revisionText(part, version, revision) + text("SECOND TEXT", 24));
}

// A counted text of the i907 reply: two hex digits of length, then the text.
QByteArray counted(const QByteArray &t) { return hex(quint32(t.size()), 2) + t; }

// References to the live model, so a check made after a reply sees the new values.
UnitsMembers &units() { return consoleSetupModel().units; }
PortDiscoveryMembers &ports() { return consoleSetupModel().ports; }
}

class SystemDecoders : public SetupDecoderTest {};

// The type and version follow from the part number as well as from the version field. Leading
// zeros go, so 005 with B gives 5B, and 117 gives 17B for one part number while 102 stays 102C for
// another.
TEST_F(SystemDecoders, IdentificationGivesTypeAndVersion)
{
    struct Case {
        const char *type; QByteArray part; QByteArray version; char rev; const char *wantType; const char *wantVersion;
    } cases[] = {
        {"1", "349783", "017", 'A', "3", "17A"},  // JQX-M1: version V
        {"1", "349850", "102", 'C', "D", "102C"},
        {"1", "349792", "005", 'B', "C", "5B"},
        {"1", "330276", "117", 'B', "1", "17B"},  // V mod 100
        {"1", "346325", "003", 'F', "1", "25F"},  // thousands 346: the part number's last two digits
        {"0", "123056", "001", 'G', "0", "16G"},  // type 0 stays; the number the version began with
        {"1", "123456", "001", 'H', "2", "16H"},  // fourth digit 4: type 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part.constData());
        CurrentSite().EquipmentType = QString::fromLatin1(c.type);
        // A starting version of 16 makes it visible when a part number keeps the old number and
        // takes only the new letter, as in 16G and 16H.
        CurrentSite().SoftwareVersion = QStringLiteral("16");
        ASSERT_TRUE(dispatch(i902(c.part, c.version, c.rev)));
        EXPECT_EQ(CurrentSite().EquipmentType, c.wantType);
        EXPECT_EQ(CurrentSite().SoftwareVersion, c.wantVersion);
        EXPECT_EQ(siteColumn("Type").toString(), c.wantType);
        EXPECT_EQ(siteColumn("Software Version").toString(), c.wantVersion);
        EXPECT_EQ(consoleSetupModel().identification.ConsoleRevisionText2, QString::fromLatin1(text("SECOND TEXT", 24)));
    }
}

TEST_F(SystemDecoders, JqxM1IdentificationResetsTheSiteFeaturesAndABadPartNumberChangesNothing)
{
    // Values other than 0 are put into the row and the record first, otherwise the reset could not
    // be seen.
    exec("UPDATE [Site Setup] SET [LineLeak] = -1, [QEXD] = -1 WHERE [Site ID] = 21");
    CurrentSite().QEXD = -1;
    ASSERT_TRUE(dispatch(i902("349783", "017", 'A')));
    EXPECT_EQ(siteColumn("QEXD").toInt(), 0);
    EXPECT_EQ(siteColumn("LineLeak").toInt(), 0);
    EXPECT_EQ(CurrentSite().QEXD, 0);
    EXPECT_TRUE(CurrentSite().IsJQXM1Family);

    // The X makes the part number unreadable as a number. The reply still counts as handled, but
    // version 18B must not replace the 17A stored above.
    ASSERT_TRUE(dispatch(i902("34X783", "018", 'B')));
    EXPECT_EQ(CurrentSite().SoftwareVersion, "17A");
    EXPECT_EQ(siteColumn("Software Version").toString(), "17A");
}

TEST_F(SystemDecoders, SoftwareVersionAboveTheOldSixDigitNumberMakesTypeE)
{
    // The two versions lie on either side of the limit: 342003 keeps type 1 and 342004 gives type
    // E.
    for (const auto &[version, wantType] : {std::pair{QByteArray("342003.01"), "1"}, std::pair{QByteArray("342004.02"), "E"}}) {
        CurrentSite().EquipmentType = QStringLiteral("1");
        // Cleared in each round, so that the -1 found below comes from this reply and not from the
        // round before.
        CurrentSite().dpx = 0;
        CurrentSite().QEXD = 0;
        // Each counted text carries its own length, so the later fields have no fixed position:
        // the version takes 11 characters, "09342003.01", and XY takes four, "02XY".
        const QByteArray data = counted(version) + counted("XY") + "01" + "ZZ" + counted("AB") + "02" + "0C" + "0A";
        ASSERT_TRUE(computer("i90700", data));
        EXPECT_EQ(CurrentSite().EquipmentType, wantType);
        EXPECT_EQ(siteColumn("Software Version").toString(), QString::fromLatin1(version));
        EXPECT_EQ(CurrentSite().dpx, -1);
        EXPECT_EQ(siteColumn("dpx").toInt(), -1);
        EXPECT_EQ(CurrentSite().QEXD, -1);   // memory only
        EXPECT_EQ(siteColumn("QEXD").toInt(), 0);
    }
    // A counted text longer than what remains ends the decoder after the version.
    CurrentSite().dpx = 0;
    // FF announces 255 characters where two follow. The version before it is kept, the reply still
    // counts as handled, and dpx stays at the 0 set above.
    ASSERT_TRUE(computer("i90700", counted("342010.03") + "FF" + "AB"));
    EXPECT_EQ(CurrentSite().SoftwareVersion, "342010.03");
    EXPECT_EQ(CurrentSite().dpx, 0);
}

TEST_F(SystemDecoders, FeaturesTankerLoadAndIsdByCount)
{
    // n at 66 (the 49th data character), tanker load at 80, ISD at 88.
    auto reply = [](int n) {
        // An index into the data is the position in the reply minus 18, so 66, 80 and 88 become
        // 48, 62 and 70.
        QByteArray d(80, '0');
        d.replace(48, 2, hex(quint32(n), 2));
        d.replace(62, 2, "01");
        d.replace(70, 2, "01");
        // The qualifier is needed: inside a test the plain name finds the fixture's member, which
        // sends a reply instead of building one.
        return rb::computer("i90500", d);
    };
    // Both start switched on, so the first reply has to switch them off. Both replies carry 01 for
    // the two features and differ only in n: with 6 the fields are not counted in, with 11 they
    // are.
    CurrentSite().TankerLoad = -1;
    CurrentSite().ISD = true;
    ASSERT_TRUE(dispatch(reply(6)));
    EXPECT_EQ(CurrentSite().TankerLoad, 0);
    EXPECT_FALSE(CurrentSite().ISD);
    ASSERT_TRUE(dispatch(reply(11)));
    EXPECT_EQ(CurrentSite().TankerLoad, -1);
    EXPECT_TRUE(CurrentSite().ISD);
    EXPECT_EQ(siteColumn("Tanker Load").toInt(), -1);
    EXPECT_EQ(siteColumn("ISD").toInt(), -1);
}

TEST_F(SystemDecoders, FeatureBitsSwitchReconciliationAndTypeOnlyWithTheDisplayFlag)
{
    CurrentSite().EquipmentType = QStringLiteral("0");
    // The same data is sent twice. Without the display flag type 0 stays, with it the type becomes
    // 1, so only the flag makes the difference.
    ASSERT_TRUE(computer("i*0100", "0010", 1, false));
    EXPECT_EQ(CurrentSite().EquipmentType, "0");
    ASSERT_TRUE(computer("i*0100", "0010"));  // 16 characters or fewer: all bytes 0
    EXPECT_EQ(CurrentSite().EquipmentType, "1");
    EXPECT_EQ(siteColumn("Type").toString(), "1");
    EXPECT_EQ(CurrentSite().dpx, 0);
    ASSERT_TRUE(computer("i*0100", "00300000000000000000000000000000"));
    EXPECT_EQ(CurrentSite().EquipmentType, "0");
    EXPECT_EQ(siteColumn("dpx").toInt(), -1);
    EXPECT_TRUE(consoleSetupModel().features.HasVarianceAnalysis);
    EXPECT_TRUE(consoleSetupModel().features.HasFuelManagement);
}

TEST_F(SystemDecoders, ReconciliationThresholdAndOffset)
{
    // Both values can be held exactly as a single, so comparing them as doubles needs no
    // tolerance.
    ASSERT_TRUE(computer("i79800", f32(2.5f)));
    ASSERT_TRUE(computer("i79900", f32(0.5f)));
    EXPECT_DOUBLE_EQ(siteColumn("DPX Threshold").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(siteColumn("DPX Offset").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(CurrentSite().DPXOffset, 0.5);
}

TEST_F(SystemDecoders, ShiftTimesInMemoryAndInTheTable)
{
    // EE00 stands for a shift that is switched off: it is stored as the letter D, in memory and in
    // the table.
    ASSERT_TRUE(computer("i50203", "EE00"));
    const ShiftTime &s3 = consoleSetupModel().shifts.ShiftTimeSettings[3];
    EXPECT_FALSE(s3.Enabled);
    EXPECT_EQ(s3.Time, "D");
    EXPECT_EQ(siteColumn("ShiftTime3").toString(), "D");
    // The same time has two forms, 0630 in memory and 06:30 in the table.
    ASSERT_TRUE(computer("i50203", "0630"));
    EXPECT_TRUE(s3.Enabled);
    EXPECT_EQ(s3.Time, "0630");
    EXPECT_EQ(siteColumn("ShiftTime3").toString(), "06:30");
    ASSERT_TRUE(computer("i50209", "0700"));  // shift 9: nothing stored
    EXPECT_EQ(siteColumn("ShiftTime3").toString(), "06:30");
}

TEST_F(SystemDecoders, HeaderLinesAndSetupTexts)
{
    ASSERT_TRUE(computer("i50302", "MAIN STREET 5"));
    ASSERT_TRUE(computer("i50305", "NOT STORED"));
    ASSERT_TRUE(computer("i50303", "ERROR"));
    // Sent without the display flag, so Header4 in memory stays empty.
    ASSERT_TRUE(computer("i50304", "O'HARA", 1, false));
    EXPECT_EQ(CurrentSite().Header2, "MAIN STREET 5");
    EXPECT_EQ(CurrentSite().Header3, " ");
    EXPECT_EQ(CurrentSite().Header4, "");
    EXPECT_EQ(siteColumn("Header2").toString(), "MAIN STREET 5");
    EXPECT_EQ(siteColumn("Header3").toString(), " ");
    // The apostrophe has to reach the table unchanged, although it is also the quote character of
    // SQL.
    ASSERT_TRUE(computer("i50301", "O'HARA FUELS"));
    EXPECT_EQ(siteColumn("Header1").toString(), "O'HARA FUELS");

    ASSERT_TRUE(computer("i79000", "HVB TEXT"));
    // The first two characters, AA, are not part of the stored text.
    ASSERT_TRUE(computer("i79200", "AAHVB 792"));
    ASSERT_TRUE(computer("i79300", "0600"));
    ASSERT_TRUE(computer("i50F00", "05"));
    EXPECT_EQ(consoleSetupModel().shifts.HvbText790, "HVB TEXT");
    EXPECT_EQ(consoleSetupModel().shifts.HvbText792, "HVB 792");
    EXPECT_EQ(consoleSetupModel().shifts.DpxShiftSetting, "0600");
    EXPECT_EQ(units().SystemDateTimeFormat, 5);
    EXPECT_TRUE(units().bTime24Hour);
}

TEST_F(SystemDecoders, UnitsWithAndWithoutTheDisplayFlag)
{
    // A value that neither the record nor the reply holds, so the check below shows that the row
    // was written.
    exec("UPDATE [Site Setup] SET [Units] = '9' WHERE [Site ID] = 21");
    // Without the display flag the codes reach the model only. The site record keeps units 1, and
    // it is the record's value that goes into the row.
    ASSERT_TRUE(computer("i50500", "22", 1, false));
    EXPECT_EQ(units().UnitsCode, 2);
    EXPECT_EQ(units().LanguageCode, 2);
    EXPECT_EQ(CurrentSite().Units, "1");
    EXPECT_EQ(siteColumn("Units").toString(), "1"); // the unchanged units written again
    EXPECT_FALSE(units().bReloadSiteSetup);

    // The first digit is the units and the rest the language, 2 and 03. LanguageAndUnits holds
    // them the other way round, language first.
    ASSERT_TRUE(computer("i51700", "203"));
    EXPECT_EQ(CurrentSite().Units, "2");
    EXPECT_EQ(CurrentSite().Language, "3");
    EXPECT_EQ(units().LanguageAndUnits, (std::array<qint16, 2>{3, 2}));
    EXPECT_EQ(siteColumn("Units").toString(), "2");
    EXPECT_TRUE(units().bReloadSiteSetup);
}

TEST_F(SystemDecoders, UnitsOfASiteWithoutALanguageAreStillRead)
{
    // A blank language counts as not set yet and does not stop the decoder.
    CurrentSite().Language = QStringLiteral(" ");
    ASSERT_TRUE(computer("i50500", "21"));
    EXPECT_EQ(CurrentSite().Units, "2");
    EXPECT_EQ(CurrentSite().Language, "1");
    // A language that is some other text ends the decoder with nothing changed.
    CurrentSite().Language = QStringLiteral("EN");
    ASSERT_TRUE(computer("i50500", "13"));
    EXPECT_EQ(CurrentSite().Units, "2");
    EXPECT_EQ(units().UnitsCode, 2);
}

TEST_F(SystemDecoders, CommModulesStopAtTheClosingAmpersands)
{
    // Three records of two digits for the number and one for the mode: 1 in mode 1, 2 in mode 0
    // and 3 in mode 1. Two rows result, and none numbered 0, so the end of the reply is not taken
    // for another module.
    ASSERT_TRUE(computer("i52100", "011020031"));
    EXPECT_EQ(count("[Comm Setup Information]", "[Site ID] = 21"), 2);
    EXPECT_EQ(count("[Comm Setup Information]", "[Site ID] = 21 AND [Comm Number] = 0"), 0);
    ASSERT_TRUE(computer("i52200", "01" + text("MODEM BOARD", 20)));
    EXPECT_EQ(scalar("SELECT [Label] FROM [Comm Setup Information] WHERE [Site ID] = 21 AND [Comm Number] = 1")
                  .toString().trimmed(), "MODEM BOARD");
    // Each contact has a two-digit number, a two-digit length and its text: 01, 05 and PUMP1, then
    // 02, 03 and OUT.
    ASSERT_TRUE(computer("i5G100", "0105PUMP1" "0203OUT"));
    EXPECT_EQ(count("[Contact Setup Information]", "[Site ID] = 21"), 2);
}

TEST_F(SystemDecoders, PortDiscoveryAndEndCharacters)
{
    // Ports 1 and 3 in mode 1; port 3 is a serial port (kind 1), port 1 a modem port (kind 3).
    ASSERT_TRUE(computer("i53100", "011020031"));
    EXPECT_EQ(ports().PortModes[3], 1);
    // Each record starts with the port number and its kind, two digits each: port 1 of kind 3,
    // then port 3 of kind 1. The port found here decides which records of the next two replies are
    // used.
    ASSERT_TRUE(computer("i87100", "01030000" "03010000"));
    EXPECT_EQ(ports().DiscoveredPort, 3);
    EXPECT_TRUE(CurrentSite().SiteETXEnabled);
    EXPECT_EQ(siteColumn("SiteETXEnabled").toInt(), -1);
    // One record per port: port 3 ends display replies with ETX LF and computer replies with ETX.
    ASSERT_TRUE(computer("i53700", QByteArray("\x04 ") + "ZZ" + QByteArray("\x03\x0A")));
    // A blank in place of the second end character is stored as 0, and ComputerETX then holds one
    // character only.
    ASSERT_TRUE(computer("i53800", QByteArray("\x04 ") + "ZZ" + QByteArray("\x03 ")));
    EXPECT_EQ(CurrentSite().SiteETXDisplay1, 3);
    EXPECT_EQ(CurrentSite().SiteETXDisplay2, 10);
    EXPECT_EQ(CurrentSite().DisplayETX, QStringLiteral("\x03\x0A"));
    EXPECT_EQ(siteColumn("SiteETXComputer2").toInt(), 0);
    EXPECT_EQ(CurrentSite().ComputerETX, QStringLiteral("\x03"));

    // No fitting port: the end characters are off, the port found before is kept.
    CurrentSite().ConnectionType = QStringLiteral("3");
    ASSERT_TRUE(computer("i87100", "03010000"));
    EXPECT_FALSE(CurrentSite().SiteETXEnabled);
    EXPECT_EQ(ports().DiscoveredPort, 3);
    // No data: 3 and 0, also without the display flag.
    ASSERT_TRUE(computer("i53700", "", 1, false));
    EXPECT_EQ(siteColumn("SiteETXDisplay1").toInt(), 3);
    EXPECT_EQ(siteColumn("SiteETXDisplay2").toInt(), 0);
    // The short form sets the flag directly.
    ASSERT_TRUE(computer("i53100", "1"));
    EXPECT_TRUE(CurrentSite().SiteETXEnabled);
}

TEST_F(SystemDecoders, MassDensityFlags)
{
    // The result depends on the order: i545 alone leaves 0, i560 sets 1, and only then does the
    // same i545 raise it to 2.
    CurrentSite().MassDensity = 0;
    ASSERT_TRUE(computer("i54500", "1"));
    EXPECT_EQ(CurrentSite().MassDensity, 0);
    ASSERT_TRUE(computer("i56000", "1"));
    EXPECT_EQ(siteColumn("MassDensity").toInt(), 1);
    ASSERT_TRUE(computer("i54500", "1"));
    EXPECT_EQ(CurrentSite().MassDensity, 2);
    EXPECT_EQ(siteColumn("MassDensity").toInt(), 2);
}

TEST_F(SystemDecoders, ModelM2HeaderAndIdentification)
{
    // The four header lines of 20 characters each start after 57 characters that are not looked at
    // here. The text ERROR gives an empty line, unlike the blank stored for an i503 reply, and
    // outer blanks are cut.
    QByteArray header(57, ' ');
    header += text("FIRST LINE", 20) + text("ERROR", 20) + text("  THIRD  ", 20) + text("FOURTH", 20);
    ASSERT_TRUE(m2("A30", header));
    EXPECT_EQ(CurrentSite().Header1, "FIRST LINE");
    EXPECT_EQ(CurrentSite().Header2, "");
    EXPECT_EQ(CurrentSite().Header3, "THIRD");
    EXPECT_EQ(siteColumn("Header3").toString(), "THIRD");

    // The first digit after the six-character name serves twice: 23 is the version, and its 2 is
    // also the units code.
    ASSERT_TRUE(m2("A80", "JQXM2 " "23"));
    EXPECT_EQ(CurrentSite().EquipmentType, "B");
    EXPECT_EQ(CurrentSite().SoftwareVersion, "23");
    EXPECT_EQ(siteColumn("Units").toString(), "2");
    EXPECT_EQ(consoleSetupModel().identification.ConsoleRevisionText1, "JQXM2 ");
    // The site record holds the decoded units too: a later save keeps them.
    EXPECT_EQ(CurrentSite().Units, "2");
    // SaveUnits is called directly here, so the site it works on has to be set first.
    parser::context().ParseSiteID = kSite;
    dbutil::SaveUnits();
    EXPECT_EQ(siteColumn("Units").toString(), "2");
    EXPECT_FALSE(consoleSetupModel().identification.M2VersionGroupFlag);

    // A console outside the family: the units are left alone.
    ASSERT_TRUE(m2("A80", "OTHER " "13"));
    EXPECT_TRUE(parser::context().bNotJqxConsole);
    EXPECT_EQ(siteColumn("Units").toString(), "2");
    EXPECT_TRUE(consoleSetupModel().identification.M2VersionGroupFlag);
}

// The checks agree with mode 0 as less, 1 as equal, 2 as greater, 3 as greater or equal and 4 as
// less or equal. Compared as plain text, 9A would come after 10A.
TEST(VersionCompare, ComparesByLeadingNumberWidth)
{
    EXPECT_TRUE(sys::CompareVersionString("9A", "10A", 0));
    EXPECT_TRUE(sys::CompareVersionString("9B", "10A", 0));
    EXPECT_TRUE(sys::CompareVersionString("9B", "9A", 3));
    EXPECT_TRUE(sys::CompareVersionString("25B", "25B", 1));
    EXPECT_TRUE(sys::CompareVersionString("26A", "25B", 2));
    EXPECT_TRUE(sys::CompareVersionString("25A", "25B", 4));
    // More leading digits do not make a version higher here: 003 is not ranked above 25.
    EXPECT_FALSE(sys::CompareVersionString("003.B", "25B", 3));
    try {
        sys::CompareVersionString("1", "2", 5);
        // Reached only if the call returns. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "no error for mode 5";
    } catch (const sys::VersionCompareError &e) {
        EXPECT_EQ(e.number(), 1001);
        EXPECT_EQ(e.source(), "CompareVersionString");
        EXPECT_EQ(e.description(), "Unknown comparison type: 5");
    }
}
