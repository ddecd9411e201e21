// What the real ombrix_p asks the console simulator for each due row: its first commands by
// console type, then each data kind's list by console-type group, version and feature flags, in
// the order the console received them; and the alarms a run writes.
#include "PollerRunFixture.h"
#include <QDir>

namespace {
// One scenario for runCase: the site's settings, its due rows, and the exact text the console
// record and the alarms must give. The texts are plain pointers, some taken with c_str() from
// strings local to a test, so those strings must outlive the cases.
struct Case {
    const char *rule;
    const char *type;
    const char *version;
    // Column names of [Site Setup], put into the statement as they stand; a name with a blank in
    // it would be split in two.
    const char *flags; // feature flag columns set, blank separated
    bool tanks;
    int density;
    std::vector<std::pair<const char *, const char *>> rows; // data type, storage type, in due order
    // Begins with the first commands of the console type, before those of any row. The whole text
    // is compared, so an extra, missing or reordered command fails the case.
    const char *commands;                                    // as the console received them
    // Left empty, it demands that the run writes no such alarm.
    const char *alarms = "";                                 // alarm types of category 99, in order
};

// Start of the M5 and M8 tank set-up lists, each of which adds its own tail. The M1 list has no
// i60300 or i62200 and is therefore spelled out in full.
const char *const kTankSetupM5 = "i60100 i60200 i60300 i60400 i60700 i60900 i61200 i62100 i62200 i62300 i62800 i62900";
}

// Table-driven: each test fills an array of cases and runCase plays them one by one, each with a
// new console simulator and one complete poller run. The cases of a test share its database and
// folders.
class PollerCommandLists_ : public PollerRunTest {
protected:
    // A failed ASSERT leaves only this method; the loops in the tests still go on to the next
    // case.
    void runCase(const Case &c)
    {
        SCOPED_TRACE(c.rule);
        // Without this, rows and alarms of the previous case would count in this one.
        for (const char *table : {"[Site Setup]", "[Polling Queue]", "[Alarm Data]", "[CustomCommands]"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // The tank rows are kept and switched both ways, because the case before may have left
        // them on or off.
        exec("UPDATE [Tank Setup Information] SET [Active Flag] = ?", {c.tanks ? 2 : 0});
        // The blanks around the commands and the && are deliberate: ' i20100 && i11200 ' must
        // reach the console as i20100, then i11200. Only cases with kind 101 or 13 have rows for
        // these.
        exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType])"
             " VALUES (1, 'Tanks', ' i20100 && i11200 ', 101), (2, 'Alarms', 'i11100', 13)");
        // The simulator picks a free port itself, so it must be running before addSite can store
        // that port.
        console.reset();
        startConsole({"--port", "0"});
        addSite("3", console->tcpPort());
        ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Type] = ?, [Software Version] = ?, [MassDensity] = ? WHERE [Site ID] = ?",
                         {QString::fromLatin1(c.type), QString::fromLatin1(c.version), c.density, kSite}));
        // A column name cannot be bound as a value, so it goes into the statement text. An empty
        // flags text gives no pass at all.
        for (const QString &flag : QString::fromLatin1(c.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ASSERT_TRUE(exec(QStringLiteral("UPDATE [Site Setup] SET [%1] = -1 WHERE [Site ID] = ?").arg(flag), {kSite}));
        // Rows fall due one minute apart from an hour ago, which fixes their order. The longest
        // case has 12 rows, the last due 49 minutes ago; a 61st row would no longer be safely in
        // the past.
        const QDateTime first = QDateTime::currentDateTime().addSecs(-3600);
        int i = 0;
        for (const auto &[dataType, storage] : c.rows)
            exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
                 " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
                 " VALUES (?, ?, ?, ?, 3, 0, 0, 0, ?, 1, 0)",
                 {kSite, first.addSecs(60 * i++), QString::fromLatin1(dataType), QString::fromLatin1(storage),
                  first.addSecs(-3600)});
        ASSERT_TRUE(runPoller());
        EXPECT_EQ(recorded().join(QLatin1Char(' ')).toStdString(), c.commands);
        EXPECT_EQ(commAlarms().join(QLatin1Char(' ')).toStdString(), c.alarms);
        // Every row must have moved on, including those that sent no command or ended in alarm 13.
        EXPECT_EQ(count("[Polling Queue]", "[Date & time] < ?", {QDateTime::currentDateTime()}), 0);
        EXPECT_EQ(inProcessRows(), 0);
    }
};

// The JQX-M5 family ("0", "1", "2"): lists by version and feature flags.
TEST_F(PollerCommandLists_, M5FamilyListsFollowVersionAndFlags)
{
    const std::string m5TankSetupV25 = std::string(kTankSetupM5) + " i70200 i70700 i10100 i61D00";
    const std::string m5TankSetupV12 = std::string(kTankSetupM5) + " i78200 i10100";
    const std::string m5Setup2 = "i70100 i70600 i71100 i74100 i74600 i74B00 i75100 i7A100";
    const std::string v25 = "i10100 i90200 i20700 i30100 i30600 "
                            "i50301 i50302 i50303 i50304 i51700 i90200 i79800 i79900 i*0100 " + m5Setup2 + " "
                            + m5TankSetupV25 + " i20700 i39100";
    // Compliance and line leak each ask i38300, hence the pair. Unlike version 25, the console
    // set-up asks i50500 where that one asks i51700.
    const std::string v12 = "i10100 i90200 i38300 i38300 " + m5TankSetupV12
                            + " i20700 i50301 i50302 i50303 i50304 i50500 i90200 i79800 i79900 i*0100 " + m5Setup2;
    // By row: 3 gives i20700 i37300, 6 gives i37300, 12 gives i39200, 2 gives the two iC07
    // commands, and 10 the rest.
    const std::string v26 = "i10100 i90200 i20700 i37300 i37300 i39200 iC070000 iC070001[0A] "
                            "i50301 i50302 i50303 i50304 i51700 i90200 i79800 i79900 i*0100 " + m5Setup2;
    // In the second case, after i10100 i90200, kind 0 gives i20B00, 1 gives i11100 i11200, 2
    // nothing, 3 i10100, 4 i20200, 5 i20100 to i20400, and 6 and 7 i10100 each. Kind 2 is passed
    // over without an alarm.
    const Case cases[] = {
        {"M5, version 25, liquid and vapour sensors, tanks: compliance, console set-up in two texts, tank set-up"
         " with the sensors' set-up and i61D00, tank test, tanker load below version 26",
         "1", "25", "Liquid Vapor", true, 0, {{"3", "0"}, {"10", "0"}, {"8", "0"}, {"9", "0"}, {"12", "0"}}, v25.c_str()},
        {"M5 without flags or tanks: each list's own fallback; reconciliation not served by type 1", "1", "25", "", false,
         0, {{"0", "0"}, {"1", "0"}, {"2", "0"}, {"3", "0"}, {"4", "0"}, {"5", "0"}, {"6", "0"}, {"7", "0"}},
         "i10100 i90200 i20B00 i11100 i11200 i10100 i20200 i20100 i50201 i50202 i50203 i50204 i20400 i10100 i10100"},
        {"M5, version 12, QEXD: i38300 for compliance and line leak, the older console set-up list, no i61D00", "1",
         "12", "QEXD", false, 0, {{"3", "0"}, {"6", "0"}, {"8", "0"}, {"9", "0"}, {"10", "0"}}, v12.c_str()},
        {"M5-R, version 26, QEXD, tanks: i37300, reconciliation ending in LF CR, tanker load i39200", "0", "26", "QEXD",
         true, 0, {{"3", "0"}, {"6", "0"}, {"12", "0"}, {"2", "0"}, {"10", "0"}}, v26.c_str()},
        {"M3, version exactly 1, QEXD, tanks: i20700 and i37300, tank test i20300", "2", "1", "QEXD", true, 0,
         {{"3", "0"}, {"6", "0"}, {"9", "0"}}, "i10100 i90200 i20700 i37300 i37300 i20300"},
        {"M5, version 0, QEXD, tanks: i20300, i38300, tank test i20300", "1", "0", "QEXD", true, 0,
         {{"3", "0"}, {"6", "0"}, {"9", "0"}}, "i10100 i90200 i20300 i38300 i38300 i20300"},
    };
    for (const Case &c : cases) runCase(c);
}

// JQX-M8 ("4", "E") and JQX-M1 ("3", "C"), and the commands two data kinds share.
TEST_F(PollerCommandLists_, M8AndM1ListsAndSharedCommands)
{
    const std::string m8TankSetupV23 = std::string(kTankSetupM5) + " i10100 i61E00 iL0500";
    const std::string m8TankSetupV22 = std::string(kTankSetupM5) + " i10100 i61E00";
    // By row after the first two commands: 8 the tank set-up, 4 i21500 i20200, 5 i21400 to i20400,
    // 2 the iC07 pair, 10 i50301 to i51700, 9 and 3 i20700 each, 12 i39100.
    const std::string m8v23 = "i10100 i90700 " + m8TankSetupV23
                              + " i21500 i20200 i21400 i50201 i50202 i50203 i50204 i20400 iC070000 iC070001[0A]"
                                " i50301 i50302 i50303 i50304 i51700 i20700 i20700 i39100";
    const std::string m8v22 = "i10100 i90700 " + m8TankSetupV22 + " i23400 i50201 i50202 i50203 i50204 i20400 i21500 i20200 i39100";
    // The i11300 after i62900 still belongs to the tank set-up. Kind 12 sends nothing and leaves
    // alarm 13, and the closing i31900 comes from kind 23.
    const std::string m1 = "i11300 i90200 i20700 i10100 i31B00 i60100 i60200 i60400 i60700 i60900 i61200 i62100 i62300"
                           " i62800 i62900 i11300 i20700 i50301 i50302 i50303 i50304 i51700 i90200 i31900";
    // The last two cases show that a shared command is asked once per run, by whichever row comes
    // first. With 3, 7, 23, compliance takes iB3800 and i31900, leaving 7 only i30100 and 23
    // nothing; with 7, 3, 23, the sensor row takes iB3800 and compliance only i31900.
    const Case cases[] = {
        {"M8, version 23, mass density 1: iL0500 and i61E00, delivery i21500 first, inventory i21400", "4", "23", "",
         true, 1, {{"8", "0"}, {"4", "0"}, {"5", "0"}, {"2", "0"}, {"10", "0"}, {"9", "0"}, {"3", "0"}, {"12", "0"}},
         m8v23.c_str()},
        {"M6, version 22, mass density 2: no iL0500, inventory i23400", "E", "22", "", false, 2,
         {{"8", "0"}, {"5", "0"}, {"4", "0"}, {"12", "0"}}, m8v22.c_str()},
        {"M1 with tanks and Zorv: its first commands, compliance, line leak fallback, Zorv sensor, its tank set-up,"
         " tank test, console set-up with i90200, the Zorv sump test; no tanker load list",
         "3", "16", "Zorv ZSLD", true, 0,
         {{"3", "0"}, {"6", "0"}, {"7", "0"}, {"8", "0"}, {"9", "0"}, {"10", "0"}, {"12", "0"}, {"23", "0"}}, m1.c_str(),
         "13"},
        {"M1N without tanks: compliance i10100, reconciliation served", "C", "16", "", false, 0, {{"3", "0"}, {"2", "0"}},
         "i11300 i90200 i10100 iC070000 iC070001[0A]"},
        {"Vac and ZSLD: compliance asks B3800 and 31900 once; sensor leaves B3800 out; the sump test is finished",
         "1", "25", "Liquid Vac ZSLD", false, 0, {{"3", "0"}, {"7", "0"}, {"23", "0"}},
         "i10100 i90200 i30100 iB3800 i31900 i30100"},
        {"Vac and ZSLD, sensor first: compliance leaves B3800 out, the sump test is finished", "1", "25", "Vac ZSLD",
         false, 0, {{"7", "0"}, {"3", "0"}, {"23", "0"}}, "i10100 i90200 iB3800 i31900"},
    };
    for (const Case &c : cases) runCase(c);
}

// Consoles without computer format: their first commands, then the set-up state is collected
// again, so the feature flags of the site no longer apply.
TEST_F(PollerCommandLists_, OtherConsoleTypesGetTheirOwnLists)
{
    // The rule texts name G1A0 and D1A0 but the record shows 1A0 for both, so these cases cannot
    // tell the two apart. In the first, kinds 7, 0, 8 and 2 send nothing and raise no alarm,
    // although Liquid is set; only 12 gives the 13.
    const Case cases[] = {
        {"Varrow (5): line leak G1A0&&G1E0, sensor finished, tanks' compliance i20800, no adjusted delivery, no tank"
         " set-up, no reconciliation, no tanker load list",
         "5", "16", "GEXD Liquid", true, 0,
         {{"6", "0"}, {"7", "0"}, {"3", "0"}, {"0", "0"}, {"9", "0"}, {"8", "0"}, {"10", "0"}, {"2", "0"}, {"1", "0"},
          {"4", "0"}, {"5", "0"}, {"12", "0"}},
         "1A0 1E0 1A0 1E0 i20800 i20800 i50301 i50302 i50303 i50304 i11100 i11200 i20200 i20100", "13"},
        {"Varrow without tanks: compliance D1A0&&D1E0", "5", "16", "", false, 0, {{"3", "0"}}, "1A0 1E0 1A0 1E0"},
        {"JQX-M2 (B): its own model-M2 commands; sensor finished", "B", "16", "", true, 0,
         {{"1", "0"}, {"3", "0"}, {"4", "0"}, {"5", "0"}, {"6", "0"}, {"7", "0"}, {"8", "0"}, {"9", "0"}, {"10", "0"}},
         "1A0 1E0 140 1G0 i20700 150 100 i11300 A30 A31 A32 A33 A34 A35 A36 A37 A38 i20700 A30"},
        {"Any other console type: i11300 first and as the fallback", "X", "16", "", true, 0,
         {{"3", "0"}, {"6", "0"}, {"7", "0"}, {"8", "0"}, {"9", "0"}, {"0", "0"}},
         "i11300 i20700 i11300 i11300 i60100 i60200 i60700 i11300 i20700 i20B00"},
    };
    for (const Case &c : cases) runCase(c);
}

// The alarms a run writes: 13 only where a data kind has no list for the site.
TEST_F(PollerCommandLists_, NoListMeansFailure13AndNothingElseDoes)
{
    // 13 has two meanings here: in the rows it is a data type, in the last text an alarm type. In
    // the second case 101 with storage type 1 sends its commands, while the same kind with storage
    // type 0 sends none and gives the alarm.
    const Case cases[] = {
        {"site set-up (11) asks nothing and writes the site set-up file; the site-box kinds (14 to 16) of a site"
         " without a box have no list",
         "1", "25", "", false, 0, {{"11", "0"}, {"14", "0"}, {"15", "0"}, {"16", "0"}}, "i10100 i90200", "13 13 13"},
        {"custom kinds to a capture file: their commands, trimmed (101, and 13, which has no list of its own);"
         " to the database: no list",
         "1", "25", "", false, 0, {{"101", "1"}, {"13", "1"}, {"101", "0"}}, "i10100 i90200 i20100 i11200 i11100", "13"},
        {"a kind the console does not serve is finished quietly: adjusted delivery on Varrow", "5", "16", "", false, 0,
         {{"0", "0"}, {"7", "0"}, {"2", "0"}, {"8", "0"}}, "1A0 1E0"},
        {"tanker load on M1", "3", "16", "", false, 0, {{"12", "0"}}, "i11300 i90200", "13"},
    };
    for (const Case &c : cases) runCase(c);
    // Written by kind 11 in the first case; it is still there because runCase clears tables, not
    // files.
    EXPECT_TRUE(QFileInfo::exists(txtFile("SSU00070.txt")));
    // Exactly one capture file, named after the custom command: the 101 row with storage type 0
    // must not add a second.
    EXPECT_EQ(QDir(txtFile("")).entryList({"Tanks00070*.txt"}).size(), 1);
}
