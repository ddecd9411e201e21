/*
 * Checks the images that a marker pass gives the site tree, from three sources: unviewed alarm
 * rows, calibration files and the web application's answers. A test sets up its sources, runs
 * pass() and compares images() and the alarm and warning site lists. One test calls
 * CheckForAlarmsAndWarnings() directly, to show that it returns while answers are still due and
 * that busy() tells when the round is over. The last test has the real terminal program store the
 * alarm row instead of inserting it.
 */
#include "ConsoleFixtures.h"
#include "MarkersFixture.h"
#include "ReplyBuilder.h"
#include "SimulatorProcess.h"
#include "SiteManagerFakes.h"
#include "TabulonFiles.h"
#include "TreeMarkers.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using SiteManagerFakes::waitUntil;

TEST_F(TreeMarkersTest, NothingUnviewedAndNoWebApplicationLeavesEveryNodePlain)
{
    alarm(12, "02", "05", 0, "3", -1);  // viewed
    alarm(13, "02", "05", 0, "1");      // history row
    alarm(14, "07", "07");              // no alarm type: level 0
    pass();
    // The last three entries are sites 12, 13 and 14, plain at 4. The four before them are groups,
    // which show 1 when plain, 2 for a warning and 3 for an alarm.
    EXPECT_EQ(images(), QList<int>({4, 1, 1, 1, 1, 4, 4, 4}));
    EXPECT_TRUE(markers->lstAlarmSites().isEmpty());
    EXPECT_TRUE(markers->lstWarningSites().isEmpty());
    EXPECT_GE(shows, 1);
}

TEST_F(TreeMarkersTest, RowsAndCalibrationLevelsGiveTheSiteImagesAndMarkEveryAncestor)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, QString>> rows; // category, type of site 12
        QStringList files;                        // calibration files
        QList<int> expected;
    };
    // Site images combine both sources: 5 is a warning and 6 an alarm, 8 and 9 are the same with
    // calibration level 1, and 10 is level 2 alone. A calibration level by itself leaves the
    // groups at 1. An .OUT file outranks an .ERR file, so both together give level 1. 000120_x.OUT
    // belongs to another site, as the whole six-digit number has to match.
    const QList<Case> cases{
        {"warning", {{"03", "01"}}, {}, {4, 2, 2, 2, 2, 5, 4, 4}},
        {"alarm three levels down", {{"02", "05"}, {"02", "05"}}, {}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"alarm and warning", {{"03", "01"}, {"02", "05"}}, {}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"level 1 and warning", {{"03", "01"}}, {"000012_20260115abcd.OUT"}, {4, 2, 2, 2, 2, 8, 4, 4}},
        {"level 1 and alarm", {{"02", "05"}}, {"000012_20260115abcd.out", "000012_20260115abcd.ERR"}, {4, 3, 3, 3, 3, 9, 4, 4}},
        {"level 2 alone", {}, {"000012_20260115abcd.Err"}, {4, 1, 1, 1, 1, 10, 4, 4}},
        {"other kinds only", {}, {"000012_20260115abcd.HST", "000012_20260115abcd.DGN", "000120_x.OUT"}, {4, 1, 1, 1, 1, 4, 4, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [Alarm Data]");
        // A file left from the case before would change the site's calibration level in this one.
        for (const QString &f : QDir(txtFiles()).entryList(QDir::Files))
            QFile::remove(txtFiles() + f);
        for (const auto &[category, type] : c.rows)
            alarm(12, category, type);
        for (const QString &f : c.files)
            calibrationFile(f);
        pass();
        EXPECT_EQ(images(), c.expected);
        // Two alarm rows of one site put it in the list once.
        EXPECT_LE(markers->lstAlarmSites().size(), 1);
        // A site with both kinds of row counts as an alarm site and is kept out of the warning
        // list.
        for (const QString &id : markers->lstAlarmSites())
            EXPECT_FALSE(markers->lstWarningSites().contains(id));
    }
}

TEST_F(TreeMarkersTest, AWarningBesideAnAlarmLeavesTheSharedAncestorsAtAlarm)
{
    alarm(12, "02", "05");
    alarm(13, "03", "01");
    alarm(14, "03", "01");
    alarm(99999, "02", "05"); // no node
    pass();
    // The groups shared with sites 13 and 14 keep 3, the higher mark, although those sites are at
    // warning.
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 5, 5}));
    // A site without a node is still listed; it just has nothing to draw.
    EXPECT_EQ(markers->lstAlarmSites(), QStringList({"12", "99999"}));
    EXPECT_EQ(markers->lstWarningSites(), QStringList({"13", "14"}));
}

TEST_F(TreeMarkersTest, TheWebApplicationsAnswersMarkSitesAsTheyRead)
{
    struct Case {
        const char *name;
        QStringList behaviour; // lines of the servlet's section
        QList<int> expected;
    };
    // ALARM wins when both words occur, and case does not matter. A case without an answer should
    // follow one that leaves site 12 plain, since an unanswered site can keep the mark of its last
    // answer, as the round limit test below shows.
    const QList<Case> cases{
        {"alarm", {"reply.12=alarms exist"}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"warning", {"reply.12=Warning"}, {4, 2, 2, 2, 2, 5, 4, 4}},
        {"both words", {"reply.12=WARNING ALARM"}, {4, 3, 3, 3, 3, 6, 4, 4}},
        {"false", {"reply.12=FALSE"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        {"garbage", {"reply.12=<html>%%?</html>"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        // An error page that echoes the address names the servlet: it must mark nothing.
        {"HTTP 500", {"reply=Error in UnviewedAlarmsExist: ALARM WARNING", "http=500"}, {4, 1, 1, 1, 1, 4, 4, 4}},
        {"too slow", {"reply.12=ALARM", "wait.12=5000"}, {4, 1, 1, 1, 1, 4, 4, 4}},
    };
    state.bVornReady = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines{"[UnviewedAlarmsExist]"};
        lines << c.behaviour;
        startVorn(lines);
        pass();
        EXPECT_EQ(images(), c.expected);
        QStringList asked;
        for (const QString &call : vorn->calls())
            asked << call.mid(call.indexOf(QLatin1Char('?')));
        // The questions may reach the server in any order, so they are sorted; the comparison then
        // shows that each site was asked exactly once.
        asked.sort();
        EXPECT_EQ(asked, QStringList({"?SiteID=12", "?SiteID=13", "?SiteID=14"}));
        vorn.reset();
    }
}

TEST_F(TreeMarkersTest, AWebWarningForASiteWithAnAlarmRowShowsTheAlarm)
{
    state.bVornReady = true;
    alarm(13, "02", "05");
    startVorn({"[UnviewedAlarmsExist]", "reply.13=WARNING", "reply.14=WARNING"});
    pass();
    // Site 13 keeps the 6 of its row despite the web warning, and site 14 gets 5. The third and
    // fourth groups stay at 1, as just site 12 lies below them.
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 1, 1, 4, 6, 5}));
    EXPECT_EQ(markers->lstWarningSites(), QStringList({"14"}));
}

TEST_F(TreeMarkersTest, ASlowWebApplicationNeverHoldsTheCallerAndACallDuringThePassReturnsAtOnce)
{
    state.bVornReady = true;
    alarm(13, "02", "05");
    startVorn({"[UnviewedAlarmsExist]", "reply=ALARM", "wait=800"});
    QElapsedTimer t;
    t.start();
    markers->CheckForAlarmsAndWarnings();
    // The server holds its answers for 800 ms, so a return within 500 ms cannot have waited for
    // one.
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_TRUE(markers->busy());
    EXPECT_EQ(image("S13"), 6); // the rows show at once
    EXPECT_EQ(image("S12"), 4);
    const int before = shows;
    markers->CheckForAlarmsAndWarnings(); // nested: nothing
    EXPECT_EQ(shows, before);
    ASSERT_TRUE(waitUntil([this] { return !markers->busy(); }, 10000));
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 6, 6}));
    // One question per site: the nested call added none.
    EXPECT_EQ(vorn->calls().size(), 3);

    // A round that outlasts its limit is cut; the unanswered sites keep their last answers.
    startVorn({"[UnviewedAlarmsExist]", "reply=FALSE", "wait=5000", "reply.14=FALSE", "wait.14=0"});
    // Far below the 5 s wait of sites 12 and 13, while site 14 answers at once and so gets in
    // before the cut.
    markers->setRoundLimit(600);
    t.restart();
    pass();
    EXPECT_LT(t.elapsed(), 3000);
    // Site 14 drops to 4 on its FALSE. Site 12 keeps 6 from the ALARM of the round before, and
    // site 13 is at alarm through its row in any case.
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 6, 4}));
}

TEST_F(TreeMarkersTest, TheSiteLevelReadsTheFolder)
{
    calibrationFile("000012_20260115abcd.ERR");
    calibrationFile("000013_20260115abcd.HST");
    calibrationFile("000014_20260115abcd.err");
    calibrationFile("000014_x.OUT");
    // 12 has an .ERR file alone, level 2. 14 has both kinds, and .OUT brings it to 1. An .HST file
    // gives no level, and neither does an empty set of files, as for site 1.
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(12), 2);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(13), 0);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(14), 1);
    EXPECT_EQ(TabulonFiles::TabulonSiteLevel(1), 0);
}

// An alarm the terminal program saw marks its site: the real ombrix_t, open on site 12 against
// consolesim reporting tank 1's high water, stores the current alarm from the reply its site window
// reads for display, and the next pass shows the site and its groups at alarm.
TEST_F(TreeMarkersTest, AnAlarmTheTerminalSawMarksItsSite)
{
    QTemporaryDir replies;
    ASSERT_TRUE(ConsoleFixtures::writeReply(replies.path(), "i10100", ReplyBuilder::computer("i10100", "020501")));
    SimulatorProcess console(QStringLiteral("consolesim"));
    // Port 0 lets the system pick a free port; tcpPort() then supplies the number written to the
    // site's set-up below.
    ASSERT_TRUE(console.start({"--fixtures", replies.path(), "--port", "0"})) << console.errorText().toStdString();
    exec("UPDATE [Site Setup] SET [Type] = '1', [Connection Type] = '3', [TCPAddress] = '127.0.0.1', [TCPPort] = ?,"
         " [QuickConnect] = 0 WHERE [Site ID] = 12",
         {console.tcpPort()});
    exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (12, 1, 2)");
    // A pass before the terminal starts proves that the site is plain, so the later mark can come
    // only from what the terminal stored.
    pass();
    ASSERT_EQ(image("S12"), 4);

    QProcess terminal;
    terminal.setStandardOutputFile(QProcess::nullDevice());
    terminal.setStandardErrorFile(QProcess::nullDevice());
    terminal.start(SimulatorProcess::programPath("ombrix_t"), {"12"});
    ASSERT_TRUE(terminal.waitForStarted(10000));
    // Kept in a variable rather than asserted at once: a failed assertion would leave the test
    // before the terminal is told to end.
    const bool stored = waitUntil([this] { return count("[Alarm Data]", "[Site ID] = 12 AND [Priority Code] = '3'") == 1; },
                                  45000);
    terminal.terminate();
    terminal.waitForFinished(10000);
    ASSERT_TRUE(stored);
    pass();
    EXPECT_EQ(images(), QList<int>({4, 3, 3, 3, 3, 6, 4, 4}));
    EXPECT_EQ(markers->lstAlarmSites(), QStringList({"12"}));
}
