// The LQT report parsers on status and programming reports of the 2000, 3000 and 4000 models.
#include "LqtReports.h"
#include "uLQTScreenParse.h"
#include <gtest/gtest.h>

using LqtReports::Status;

namespace {
QString report(const Status &s) { return QString::fromLatin1(LqtReports::statusReport(s)); }
// A report of model m that differs from the default one only by what statusReport makes of the
// model.
Status model(int m)
{
    Status s;
    s.model = m;
    return s;
}

// Runs f and turns a thrown Exception into "class: message", so that one string comparison checks
// both. Anything thrown that is not an Exception passes through and fails the test, and "no
// failure" matches none of the expected texts.
template <typename F>
std::string failure(F &&f)
{
    try {
        f();
    } catch (const Exception &e) {
        return std::string(e.ClassName()) + ": " + e.Message().toStdString();
    }
    return "no failure";
}
}

TEST(LQTParsers, ConfigurationItemsOfEveryModel)
{
    // These items sit in rows that statusReport writes alike for every model, so the base parser
    // must read them the same from all three.
    for (int m : {2000, 3000, 4000}) {
        SCOPED_TRACE(m);
        const QString r = report(model(m));
        EXPECT_EQ(TLQTParser::ExtractDateTime(r), QDateTime(QDate(2003, 1, 15), QTime(10, 15)));
        EXPECT_EQ(TLQTParser::ExtractStatus(r), 0);
        EXPECT_EQ(TLQTParser::ExtractLocation(r), "DEPOT FIVE");
        EXPECT_EQ(TLQTParser::ExtractCallbackPhone(r), "555-0123456");
        EXPECT_EQ(TLQTParser::ExtractCallTime(r), QTime(2, 0));
        EXPECT_TRUE(TLQTParser::ExtractCallEnabled(r));
        EXPECT_TRUE(TLQTParser::ExtractAutoDSM(r));
    }
    const QString r2 = report(model(2000));
    const auto t2 = TLQT2000Parser::ExtractProbeTarget(r2);
    // Probes are counted from 1, so index 0 is left out of the comparison. "NA" for probe 3 is
    // read as -1, which keeps it apart from a target of 0.
    EXPECT_EQ((std::vector<int>{t2->Targets[1], t2->Targets[2], t2->Targets[3], t2->Targets[4]}), (std::vector<int>{25, 30, -1, 40}));
    for (int m : {3000, 4000}) {
        const QString r = report(model(m));
        // The array is copied out of the parser's result, so it stays valid after that temporary
        // is gone, and one comparison serves both models. All eight targets are checked here, from
        // both rows of the report.
        const std::array<qint32, 9> t = m == 3000 ? TLQT3000Parser::ExtractProbeTarget(r)->Targets : TLQT4000Parser::ExtractProbeTarget(r)->Targets;
        EXPECT_EQ((std::vector<int>(t.begin() + 1, t.end())), (std::vector<int>{25, 30, -1, 40, 50, 60, 70, 80})) << m;
    }
    EXPECT_EQ(TLQTParser::ExtractVersion(QString::fromLatin1(LqtReports::programmingReport("2.07"))), "2.07");
}

TEST(LQTParsers, AlarmsOfEveryModel)
{
    // Current liquid names probes 1 and 2, prior liquid 3, current vapor 4, prior vapor none.
    const std::vector<std::vector<int>> expected = {{2, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 0}};
    for (int m : {2000, 3000, 4000}) {
        const QString r = report(model(m));
        // The alarm type constructors take state before type, while Status::alarms is indexed by
        // type before state. Type 0 is liquid and 1 vapor; state 0 is current and 1 prior.
        for (int type = 0; type <= 1; ++type)
            for (int state = 0; state <= 1; ++state) {
                std::array<quint8, 9> flags{};
                if (m == 2000)
                    flags = TLQT2000Parser::ExtractAlarms(r, TLQTAlarmType(state, type))->Flags;
                else if (m == 3000)
                    flags = TLQT3000Parser::ExtractAlarms(r, TLQT3000AlarmType(state, type))->Flags;
                else
                    flags = TLQT4000Parser::ExtractAlarms(r, TLQTAlarmType(state, type))->Flags;
                // A flag of 2 means the probe is named in the field, 0 that it is not. For current
                // vapor, type 1 and state 0 pick expected[1 * 2 + 0], where only probe 4 is set.
                // Flags 5 to 8 are not compared.
                EXPECT_EQ((std::vector<int>(flags.begin() + 1, flags.begin() + 5)), expected[type * 2 + state]) << m << " " << type << state;
            }
    }
    // The 3000's alarm headings are its own: the liquid and vapor words are not in its report.
    EXPECT_EQ(failure([] { TLQT2000Parser::ExtractAlarms(report(model(3000)), TLQTAlarmType(0, 0)); }),
              "ENonFatalError: Alarm field not found. [LQTParser.ExtractAlarmField]");
}

TEST(LQTParsers, LineValuesOfThe4000)
{
    const QString r = report(model(4000));
    EXPECT_EQ(TLQT4000Parser::ExtractNumPumps(r), 2);
    EXPECT_EQ(TLQT4000Parser::ExtractPumpOffPeriod(r), 30);
    EXPECT_EQ(TLQT4000Parser::ExtractPumpShutdownMode(r), 1);
    // Fault mended: the field after the state word, so both alarmed lines are flagged.
    const auto current = TLQT4000Parser::ExtractPumpAlarms(r, TLQTAlarmType(0, 2));
    EXPECT_EQ((std::vector<int>(current->Flags.begin() + 1, current->Flags.begin() + 5)), (std::vector<int>{2, 2, 0, 0}));
    const auto prior = TLQT4000Parser::ExtractPumpAlarms(r, TLQTAlarmType(1, 2));
    EXPECT_EQ((std::vector<int>(prior->Flags.begin() + 1, prior->Flags.begin() + 5)), (std::vector<int>{0, 2, 0, 0}));
    const auto air = TLQT4000Parser::ExtractPumpAlarms(r, TLQTAlarmType(1, 3));
    EXPECT_EQ((std::vector<int>(air->Flags.begin() + 1, air->Flags.begin() + 5)), (std::vector<int>{0, 2, 0, 0}));
    // Type 1 is a probe alarm, which this method refuses by throwing. The message is searched for
    // within the text, so the exception's class is left unchecked.
    EXPECT_NE(failure([&] { TLQT4000Parser::ExtractPumpAlarms(r, TLQTAlarmType(0, 1)); }).find("Cannot extract pump alarms with alarm type: VAPOR ALARMS . [LQT4000Parser.ExtractPumpAlarms]"), std::string::npos);

    const auto std = TLQT4000Parser::ExtractStdLeakTest(r);
    // Dates are counted from 1, so Dates[1] comes from std[0]. The report writes month before day
    // and a 12-hour clock: "11:30 PM 12-31-2002" becomes 23:30 on 31 December.
    EXPECT_EQ(std->Dates[1], QDateTime(QDate(2003, 1, 14), QTime(9, 0)));
    EXPECT_FALSE(std->Dates[2].isValid()); // NA
    EXPECT_EQ(std->Dates[3], QDateTime(QDate(2002, 12, 31), QTime(23, 30)));
    EXPECT_EQ(std->Dates[4], QDateTime(QDate(2003, 1, 2), QTime(8, 5)));
    const auto prec = TLQT4000Parser::ExtractPrecLeakTest(r);
    EXPECT_FALSE(prec->Dates[1].isValid());
    EXPECT_EQ(prec->Dates[2], QDateTime(QDate(2003, 1, 10), QTime(7, 45)));
    EXPECT_FALSE(prec->Dates[3].isValid() || prec->Dates[4].isValid()); // blank

    const auto pressure = TLQT4000Parser::ExtractLinePressure(r);
    // "NA" gives -1, "12,5" is read with its comma as a decimal point, and "?" gives 0 instead of
    // an error. Comparing doubles exactly works because 12.5 has an exact binary form.
    EXPECT_EQ((std::vector<double>(pressure.begin() + 1, pressure.end())), (std::vector<double>{12.5, -1.0, 12.5, 0.0}));
    const auto time = TLQT4000Parser::ExtractLineTime(r), target = TLQT4000Parser::ExtractLineTarget(r);
    // Each "TIME:a/b" field holds the time before the slash and the target after it, so
    // "TIME:15/20" gives 15 and 20. A blank after the colon is accepted, "NA" gives -1 in both
    // lists, and "0/0" stays a real zero.
    EXPECT_EQ((std::vector<int>(time.begin() + 1, time.end())), (std::vector<int>{15, -1, 7, 0}));
    EXPECT_EQ((std::vector<int>(target.begin() + 1, target.end())), (std::vector<int>{20, -1, 9, 0}));
}

TEST(LQTParsers, ValuesThatAreReadOtherwise)
{
    // One variation: change edits a default Status, check reads the report made from it, and what
    // names the case in a failure's trace.
    struct Case {
        const char *what;
        std::function<void(Status &)> change;
        std::function<void(const QString &)> check;
    };
    // The default model is 4000, so the checks may call the 4000 parser as well as the base one.
    // Add a case by changing only the fields it is about; the rest of the report stays as in the
    // tests above.
    const std::vector<Case> cases = {
        {"call time disabled", [](Status &s) { s.callTime = "DISABLED"; },
         [](const QString &r) {
             // "DISABLED" stands in the call time column itself, so it both turns calling off and
             // leaves no valid time.
             EXPECT_FALSE(TLQTParser::ExtractCallEnabled(r));
             EXPECT_FALSE(TLQTParser::ExtractCallTime(r).isValid());
         }},
        {"standard time", [](Status &s) { s.clockMode = "STM"; }, [](const QString &r) { EXPECT_FALSE(TLQTParser::ExtractAutoDSM(r)); }},
        {"alarm status", [](Status &s) { s.status = "ALARM"; }, [](const QString &r) { EXPECT_EQ(TLQTParser::ExtractStatus(r), 2); }},
        {"ALARMS is not ALARM", [](Status &s) { s.status = "ALARMS"; }, [](const QString &r) { EXPECT_EQ(TLQTParser::ExtractStatus(r), 0); }},
        {"off period ?", [](Status &s) { s.offPeriod = "?"; s.probeMode = "?"; },
         [](const QString &r) {
             // Here "?" is an accepted value that reads as -1, while in the number of pumps, the
             // next case, it throws.
             EXPECT_EQ(TLQT4000Parser::ExtractPumpOffPeriod(r), -1);
             EXPECT_EQ(TLQT4000Parser::ExtractPumpShutdownMode(r), -1);
         }},
        {"pumps ?", [](Status &s) { s.pumps = "?"; },
         [](const QString &r) { EXPECT_NE(failure([&] { TLQT4000Parser::ExtractNumPumps(r); }).find("Error extracting number of pumps. [LQTParser.ExtractNumPumps]"), std::string::npos); }},
        {"target with a letter", [](Status &s) { s.targets[2] = "4X"; },
         [](const QString &r) { EXPECT_NE(failure([&] { TLQT4000Parser::ExtractProbeTarget(r); }).find("EConvertError"), std::string::npos); }},
        {"alarm digits 10 flag probe 1", [](Status &s) { s.alarms[0][0] = "10"; },
         [](const QString &r) { EXPECT_EQ(TLQT4000Parser::ExtractAlarms(r, TLQTAlarmType(0, 0))->Flags[1], 2); }},
        {"no leak tests", [](Status &s) { s.withLeakTests = false; },
         [](const QString &r) { EXPECT_NE(failure([&] { TLQT4000Parser::ExtractPrecLeakTest(r); }).find("Error extracting precision leak test. [LQT4000Parser.ExtractPrecLeakTest]\r\nNo Data"), std::string::npos); }},
        // Fault mended: a later "NA" of the report does not spoil its date.
        {"report date with NA targets", [](Status &) {}, [](const QString &r) { EXPECT_TRUE(TLQTParser::ExtractDateTime(r).isValid()); }},
        {"report date NA", [](Status &s) { s.date = "NA"; },
         [](const QString &r) { EXPECT_NE(failure([&] { TLQTParser::ExtractDateTime(r); }).find("EParseError: Cannot parse Date/Time."), std::string::npos); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Status for each case keeps one change from reaching the next.
        Status s;
        c.change(s);
        c.check(report(s));
    }
}

TEST(LQTParsers, ShapesAndMessages)
{
    // An empty line in the middle is kept as an empty item, so a value's distance from its heading
    // does not shift. The CR LF that ends the text adds no item.
    EXPECT_EQ(TLQTParser::SplitLines("A\r\nB\r\n\r\nC"), QStringList({"A", "B", "", "C"}));
    EXPECT_EQ(TLQTParser::SplitLines("A\r\n"), QStringList({"A"}));
    // An empty report reads as status 0, the same as "NORMAL", whereas text without the full
    // "SYSTEM STATUS" wording throws, as the list below shows.
    EXPECT_EQ(TLQTParser::ExtractStatus(""), 0);
    // Each entry pairs a call with the start of its expected failure text. "LOCATION" on the last
    // line gives the list index error, not the "not found" one: the heading is there, but the line
    // below it that should hold the value is not.
    const std::vector<std::pair<std::function<void()>, std::string>> failures = {
        {[] { TLQTParser::ExtractField("X\r\n", "LOCATION", 10); }, "ENonFatalError: LOCATION string not found. [LQTParser.ExtractField]"},
        {[] { TLQTParser::ExtractField("A\r\nLOCATION", "LOCATION", 10); }, "Exception: List index out of bounds"},
        {[] { TLQTParser::ExtractVersion("VERSION2.0\r\n"); }, "EParseError: Cannot parse software version. Unexpected characters in response. [LQTParser.ExtractVersion]"},
        {[] { TLQTParser::ExtractVersion("SOFTWARE VERSION 2.0"); }, "EParseError: Cannot parse software version. End of version string not found. [LQTParser.ExtractVersion]"},
        {[] { TLQTParser::ExtractVersion("COMMAND ?\r\n"); }, "EParseError: Cannot parse software version. Version string not found. [LQTParser.ExtractVersion]"},
        {[] { TLQTParser::ExtractStatus("STATUS: NORMAL"); }, "EParseError: Unable to parse system status. [LQTParser.ExtractStatus]"},
        {[] { TLQTParser::ExtractAlarmField("X\r\n", TLQTAlarmType(0, 0)); }, "ENonFatalError: Alarm field not found. [LQTParser.ExtractAlarmField]"},
        {[] { TLQTParser::ParseDateTime("   "); }, "ENoDataError: Date value is blank."},
        {[] { TLQTParser::ParseDateTime("NA"); }, "ENoDataError: Date value not available"},
        {[] { TLQT4000Parser::ExtractLinePressure("X\r\n"); }, "ENoDataError: No Data"},
        {[] { TLQTParser::ExtractDateTime("NO DIGITS"); }, "EParseError: Cannot parse Date/Time. [LQTParser.ExtractDateTime]"},
    };
    // Only as many characters as the expected text has are compared, so a message may go on after
    // it. A shorter message is compared whole and fails.
    for (const auto &[f, message] : failures)
        EXPECT_EQ(failure(f).substr(0, message.size()), message);
}
