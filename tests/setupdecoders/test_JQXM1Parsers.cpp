/*
 * Feeds console replies to the JQXM1 parsers and checks the values they leave in the shared
 * console model. Most replies take the whole way through the fixture's computer or dispatch, so
 * the reply check and the choice of parser are tested too; a few tests call a parser or text
 * helper directly. The model keeps its values from one reply to the next within a test, and
 * several checks depend on that. The meter map parser is also compared with a plain line-by-line
 * reading written here.
 */
#include "ConsoleSetupModel.h"
#include "ReplyRoadState.h"
#include "SetupFixture.h"
#include "decoders/JQXM1SetUpCommands.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace rb;
namespace jqx = decoders::JQXM1SetUpCommands;

namespace {
// Returns a reference, so the tests can set values such as AutoDialPort before a reply arrives.
JQXM1Members &model() { return consoleSetupModel().jqxm1; }
}

class JQXM1Parsers : public SetupDecoderTest {};

TEST_F(JQXM1Parsers, SingleValueRepliesFillTheModel)
{
    // The value is read through a function because the model changes only when the reply is
    // dispatched, after this table has been built.
    const struct { const char *command; QByteArray data; std::function<int()> value; int want; } cases[] = {
        {"i50C00", "1", [] { return int(model().PrinterPageEject); }, 1},
        {"i50D00", "1", [] { return int(model().PrintTCVolume); }, 1},
        {"i51100", "2", [] { return int(model().AutoPrintShiftReports); }, 1},
        {"i51200", "1", [] { return int(model().AutoPrintDayCloseReports); }, 1},
        {"i54400", "0", [] { return int(model().AutoPrintDeliveryReports); }, 0},
        {"i51400", "3", [] { return int(model().HProtocolFormat); }, 3},
        {"i51A00", "1", [] { return int(model().DaylightSavingEnabled); }, 1},
        {"i51F00", "2", [] { return int(model().EuroProtocolPrefix); }, 2},
        {"i55C00", "07", [] { return int(model().AlarmRelay); }, 7},
        {"i79500", "03", [] { return int(model().DPXReportPeriod); }, 3},
        {"i79600", "14", [] { return int(model().DPXReportDays); }, 14},
        {"i79700", "01", [] { return int(model().DPXThresholdAlarm); }, 0},
        {"i79700", "02", [] { return int(model().DPXThresholdAlarm); }, 1},
        {"i60B00", "1", [] { return int(model().StickHeightOffset); }, 1},
        {"i63300", "2", [] { return int(model().LeakTestFormat); }, 2},
        {"i88300", "11", [] { return int(model().SerialLanguage); }, 11},
        {"i88400", "1", [] { return int(model().CommHandshaking); }, 1},
        {"i88500", "04", [] { return int(model().ModemType); }, 4},
        {"i88A00", "1", [] { return int(model().CommType); }, 1},
        {"i88B00", "5", [] { return int(model().PrinterLanguage); }, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(computer(c.command, c.data, 0));
        EXPECT_EQ(c.value(), c.want);
    }
    // A field that is not a number keeps the old value.
    ASSERT_TRUE(computer("i55C00", "X7", 0));
    // The 7 was left by the i55C00 row of the table above.
    EXPECT_EQ(model().AlarmRelay, 7);

    ASSERT_TRUE(computer("i50100", "0612311405", 0));
    // The digits are two each for year, month, day, hour and minute: 06 12 31 14 05 is 14:05 on 31
    // December 2006.
    EXPECT_EQ(model().ConsoleDateTime, QDateTime(QDate(2006, 12, 31), QTime(14, 5)));
    ASSERT_TRUE(computer("i50E00", f32(15.5f), 0));
    // 15.5 has an exact float form, so nothing is lost on the way to double.
    EXPECT_DOUBLE_EQ(model().TCReferenceTemperature, 15.5);
    ASSERT_TRUE(computer("i88100", "38400" "1" "2" "8" "1" "03", 0));
    // The pieces join into one text: five digits of baud rate, four single digits of which the
    // third is the data bits, and two digits for the rings.
    EXPECT_EQ(model().CommBaudRate, 38400);
    EXPECT_EQ(model().CommDataBits, 8);
    EXPECT_EQ(model().ModemAnswerOnRings, 3);
    ASSERT_TRUE(computer("i88600", text("ATS0=1", 20), 0));
    ASSERT_TRUE(computer("i88C00", text("ATDT", 20), 0));
    EXPECT_EQ(model().ModemDialInString, QString::fromLatin1(text("ATS0=1", 20)));
    EXPECT_EQ(model().ModemDialOutString.trimmed(), "ATDT");
}

TEST_F(JQXM1Parsers, DaylightSavingRuleByItem)
{
    ASSERT_TRUE(computer("i51B02", "10" "5" "1" "02" "00", 0));
    EXPECT_EQ(model().DaylightSavingEnd.Month, 10);
    EXPECT_EQ(model().DaylightSavingEnd.Week, 5);
    EXPECT_EQ(model().DaylightSavingEnd.Hour, 2);
    // The i51B02 reply carries the end rule only, so the start rule must still be empty; i51B01
    // fills it next.
    EXPECT_EQ(model().DaylightSavingStart.Month, 0);
    ASSERT_TRUE(computer("i51B01", "03" "5" "1" "01" "30", 0));
    EXPECT_EQ(model().DaylightSavingStart.Minute, 30);
}

TEST_F(JQXM1Parsers, AutoDialRecordsOfTheChosenPort)
{
    const QByteArray numbers = "01" + text("5551111", 20) + "02" + text("5552222", 20) + "03" + text("5553333", 20);
    // The port has to be set before the reply is read, since it decides which record is kept: port
    // 2 takes record 02.
    model().AutoDialPort = 2;
    ASSERT_TRUE(computer("i52302", numbers, 0));
    EXPECT_EQ(model().AutoDialPhoneNumber.trimmed(), "5552222");
    // No record 05 exists in these replies. What remains is the value of the last record: 5553333
    // here, then 05 for the retries and 30 for the delay.
    model().AutoDialPort = 5;
    ASSERT_TRUE(computer("i52305", numbers, 0));
    EXPECT_EQ(model().AutoDialPhoneNumber.trimmed(), "5553333");
    ASSERT_TRUE(computer("i52605", "0103" "0205", 0));
    ASSERT_TRUE(computer("i52705", "0130", 0));
    EXPECT_EQ(model().AutoDialRetries, 5);
    EXPECT_EQ(model().AutoDialRetryDelay, 30);
}

// A stop at a bad port number is logged under the parser's own name.
TEST_F(JQXM1Parsers, AStopInAnAutoDialReplyNamesItsParser)
{
    const struct {
        const char *command, *parser;
    } cases[] = {{"i52305", "ParseAutoDialPhoneNumber"}, {"i52605", "ParseAutoDial526"}, {"i52705", "ParseAutoDial527"}};
    for (const auto &c : cases) {
        // "X1" cannot be read as a port number, so each parser stops at its first record. The
        // outcome call is used because it returns the list of stops.
        const parser::DispatchOutcome out = ReplyRoad::outcome(kSite, 0, true, rb::computer(c.command, "X1" + text("1", 20)));
        ASSERT_EQ(out.stops.size(), 1) << c.command;
        EXPECT_EQ(out.stops[0].decoder, c.parser) << c.command;
    }
}

TEST_F(JQXM1Parsers, DialOutAlarmsOnlyOfTheListedKinds)
{
    // port 3; records: (2,3) on port 3 enabled, (2,6) not a dial-out type, (18,27) disabled, (20,27) port 1.
    ASSERT_TRUE(computer("i52C00", "03" "04" "02030301" "02060301" "18270300" "20270101", 0));
    EXPECT_EQ(model().AutoDialPort, 3);
    // The lists are indexed by port less one, so [2] is port 3 and [0] is port 1. Each record goes
    // by its own port digits, not by the port at the head of the reply.
    EXPECT_EQ(model().AutoDialAlarmCount[2], 1);
    EXPECT_EQ(model().AutoDialAlarmCount[0], 1);
    EXPECT_EQ(model().AutoDialAlarms[2][0].Type, 3);
    EXPECT_EQ(model().AutoDialAlarms[0][0].Category, 20);
    // A port outside 1..7 ends the reply; the entries before it stay.
    ASSERT_TRUE(computer("i52C00", "01" "02" "02030101" "02030801", 0));
    EXPECT_EQ(model().AutoDialAlarmCount[0], 1);
    // The port 3 entry of the first reply is gone, so a new reply clears all lists before it fills
    // them.
    EXPECT_EQ(model().AutoDialAlarmCount[2], 0);
}

TEST_F(JQXM1Parsers, SecurityCodesStayInTheModelAndOutOfLogsAndTables)
{
    ASSERT_TRUE(computer("i53601", "1" "735291", 1));
    ASSERT_TRUE(computer("i53602", "0" "864213", 1));
    EXPECT_TRUE(model().Comm1SecurityEnabled);
    EXPECT_EQ(model().Comm1SecurityCode, "735291");
    EXPECT_FALSE(model().Comm2SecurityEnabled);
    EXPECT_EQ(model().Comm2SecurityCode, "864213");
    // A new code for the second port must leave the first port's code alone.
    ASSERT_TRUE(computer("i53602", "1" "111111", 1));
    EXPECT_EQ(model().Comm1SecurityCode, "735291");
    EXPECT_EQ(count("[Site Setup]", "[Security Code] LIKE '%735291%' OR [Security Code] LIKE '%111111%'"), 0);
    QDirIterator it(env().base(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Database files and their companions such as .db-wal are passed over; the query above
        // looks into the table instead.
        if (path.endsWith(QLatin1String(".db")) || path.contains(QLatin1String(".db-"))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("735291")) << path.toStdString();
    }
}

TEST_F(JQXM1Parsers, MeterEventsKeepTheLastFiveNewestFirst)
{
    QList<QByteArray> lines{"METER EVENTS", "", "DATE     EVENT", "-------------"};
    for (int i = 1; i <= 7; ++i) lines << "EVENT LINE " + QByteArray::number(i);
    lines << "";
    ASSERT_TRUE(dispatch(display("I@A200", lines), 0));
    // The list counts from 1. The console sends the oldest event first, so of seven events number
    // 7 lands in [1], number 3 in [5], and 1 and 2 drop out.
    EXPECT_EQ(model().MeterEvents[1], "EVENT LINE 7");
    EXPECT_EQ(model().MeterEvents[5], "EVENT LINE 3");
}

TEST_F(JQXM1Parsers, MeterMapRows)
{
    model().MeterMap(7, 7) = 5;
    const QList<QByteArray> lines{"METER MAP", "DISP  SIDE  FP  MTR  TANK", "-------------------------",
                                  "  1  A*  02   04    X", "  1  B   03   -1    2", "  1  A   05   06    3", ""};
    ASSERT_TRUE(dispatch(display("I7B100", lines), 0));
    // An X in the tank column is stored as 99, and the star after the side letter is ignored.
    EXPECT_EQ(model().MeterMap(2, 4), 99);
    EXPECT_EQ(model().MeterMap(5, 6), 3);
    // The 5 set beforehand is gone, because the map is cleared before the rows are read.
    EXPECT_EQ(model().MeterMap(7, 7), 0);
    // No "----" line: the map is cleared and nothing else happens.
    ASSERT_TRUE(dispatch(display("I7B100", {"METER MAP", "  1  A  05  06  3"}), 0));
    EXPECT_EQ(model().MeterMap(5, 6), 0);
}

namespace {
// The meter map as the line cutter and the blank collapser read it, one copy a line.
std::array<std::array<qint16, 101>, 100> meterMapByLines(const QByteArray &reply)
{
    // The second index is shifted by one so that -1 to 99 fits into 0 to 100.
    std::array<std::array<qint16, 101>, 100> map{};
    QByteArray text = reply;
    for (;;) {
        // Text that runs out before a dash line gives an all-zero map.
        if (text.isEmpty()) return map;
        if (jqx::NextLine(text).contains("----")) break;
    }
    for (;;) {
        QByteArray line = jqx::NextLine(text);
        if (line.isEmpty()) return map;
        line = jqx::CollapseBlanks(line).replace('*', ' ').trimmed();
        QList<QByteArray> f = line.split(' ');
        // Replacing stars can leave two blanks side by side, and the split then yields empty
        // fields that would shift the columns.
        f.removeAll(QByteArray());
        // A bad row ends the reading, but the rows before it stay in the map; the same holds for
        // the number checks below.
        if (f.size() < 5) return map;
        bool ok[3] = {};
        const int first = f[2].toInt(&ok[0]), second = f[3].toInt(&ok[1]);
        const int value = f[4].contains('X') ? 99 : f[4].toInt(&ok[2]);
        // For an X the third flag is never set, so the number check applies only to other values.
        // It also keeps the value within qint16: 99999 ends the reading.
        if (!f[4].contains('X')) {
            if (!ok[2] || value < -32768 || value > 32767) return map;
        }
        if (!ok[0] || !ok[1] || first < 0 || first > 99 || second < -1 || second > 99) return map;
        // A meter of -1 is a valid row without a cell, so the reading goes on with the next line.
        if (second != -1) map[first][second + 1] = qint16(value);
    }
}
} // namespace

TEST_F(JQXM1Parsers, MeterMapReadInPlaceAsTheLinesCutIt)
{
    const QByteArray dash = "-------------------------";
    const QByteArray cases[] = {
        "METER MAP\r\n" + dash + "\r\n  1  A*  02   04    X\r\n  1  B   03   05    2\r\n\r\n",
        // CR alone between lines while a CR LF stands further on: the cutter takes two characters.
        "METER MAP\r" + dash + "\r  1  A  02  04  3\r  1  A  05  06  7\r\n",
        "METER MAP\n" + dash + "\n\t1 A 02 04 3\t\n1 A 05 06 7 \n 1 A 08 09 4",
        "METER MAP\r" + dash + "\r1 A 02 04 3\rx\r1 A 05 06 7\r",
        "----\rX 1 A 02 04 3\r\n",
        "----\r\r1 A 02 04 3\r\n1 A 05 06 7\r\n",
        // Rows of tabs inside fields, stars at the ends, too few fields, numbers out of range.
        "--\r\n----\r\n*1 A 02 04 5*\r\n1 A 03\t 04 6\r\n1 A 05 06 7\r\n",
        "----\n1 A 02 04 5\n1 A 03 04\n1 A 05 06 7\n",
        "----\n1 A 02 -1 5\n1 A 100 04 6\n1 A 05 06 7\n",
        "----\n1 A 02 04 99999\n",
        "----\n1 A +02 04 -5\n1 A 2 -02 1\n",
        "no dashes at all\r\n1 A 02 04 5\r\n",
        "----",
        "",
    };
    for (const QByteArray &reply : cases) {
        SCOPED_TRACE(reply.toStdString());
        // A leftover cell in each round shows that the parser clears the map even when the reply
        // is empty or has no dash line.
        model().MeterMap(7, 7) = 5;
        // Called directly, since these texts are bare report bodies and not whole replies.
        jqx::ParseMeterMap(reply, 0);
        EXPECT_TRUE(model().MeterMapCells == meterMapByLines(reply));
    }
}

TEST(JQXM1Text, NextLineAndCollapseBlanks)
{
    // NextLine returns the text up to the line end and cuts both from its argument, whether CR LF,
    // CR or LF ends the line. Text without a line end comes back whole and leaves the argument
    // empty, which is how a caller's loop finishes.
    QByteArray t = "one\r\ntwo\rthree";
    EXPECT_EQ(jqx::NextLine(t), "one");
    EXPECT_EQ(t, "two\rthree");
    EXPECT_EQ(jqx::NextLine(t), "two");
    EXPECT_EQ(t, "three");
    EXPECT_EQ(jqx::NextLine(t), "three");
    EXPECT_TRUE(t.isEmpty());
    QByteArray l = "a\nb";
    EXPECT_EQ(jqx::NextLine(l), "a");
    EXPECT_EQ(jqx::CollapseBlanks("a   b  c"), "a b c");
}
