// Replies dated in the hour a change of offset skips or repeats on this computer, through the real
// replay program into the database and the capture files: every date as the console sent it.
#include "ReplayFixture.h"
#include "OmbrixADODB.h"
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

using namespace ReplyBuilder;

namespace {

struct ClockChange {
    // Name in the time zone database, given to the replay program in TZ.
    const char *zone;
    QByteArray skipped;  // YYMMDDHHmm in the hour the change skips
    QByteArray repeated; // YYMMDDHHmm in the hour it repeats
    QByteArray before, after; // an hour either side of the skipped one
};

// Berlin moves by an hour: 02:00 becomes 03:00 on 31 March 2024, so 02:30 does not exist, and
// 02:30 comes twice on 27 October. Lord Howe moves by half an hour only: 02:00 becomes 02:30 on 6
// October, so 02:15 is skipped, and 01:45 comes twice on 7 April.
const ClockChange kChanges[] = {
    {"Europe/Berlin", "2403310230", "2410270230", "2403310130", "2403310330"},
    {"Australia/Lord_Howe", "2410060215", "2404070145", "2410060115", "2410060315"},
};

// Builds the expected text by cutting the digits, without a date type that might move a skipped
// time: 2403310230 gives 2024-03-31 02:30:00.
QString storedText(const QByteArray &yymmddhhmm)
{
    const QByteArray &t = yymmddhhmm;
    return QStringLiteral("20%1-%2-%3 %4:%5:00")
        .arg(QString::fromLatin1(t.mid(0, 2)), QString::fromLatin1(t.mid(2, 2)), QString::fromLatin1(t.mid(4, 2)),
             QString::fromLatin1(t.mid(6, 2)), QString::fromLatin1(t.mid(8, 2)));
}

// The capture lines' form in C.UTF-8: MM/dd/yy,HH:mm:ss.
QByteArray captureText(const QByteArray &t)
{
    return t.mid(2, 2) + "/" + t.mid(4, 2) + "/" + t.mid(0, 2) + "," + t.mid(6, 2) + ":" + t.mid(8, 2) + ":00";
}

// Joins the contents of all files in the folder, so a test can look for a date without knowing
// which file it went to.
QByteArray captures(const QString &folder)
{
    QByteArray all;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
}

// GoogleTest finds this by the argument's namespace, so it has to stay beside ClockChange. Without
// it a failure would print the structure's raw bytes.
void PrintTo(const ClockChange &c, std::ostream *os) { *os << c.zone; }

QByteArray alarmEntry(int type, const QByteArray &date) { return "02" "00" + dec(type, 2) + "01" "02" + date; }

} // namespace

class ClockChangeReplay : public Replay, public ::testing::WithParamInterface<ClockChange> {
protected:
    // The cast makes the database return the stored text itself; a conversion to a local date and
    // time could shift the very hours under test. Sorting this text also sorts by time.
    QStringList storedDates(const QString &table)
    {
        QStringList out;
        QSqlQuery q(OmbrixADODB::MainConnection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT CAST([Date & time] AS TEXT) FROM ") + table
                           + QStringLiteral(" ORDER BY 1")))
            << q.lastError().text().toStdString();
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    int replay(int site, const QByteArray &bytes, QStringList *lines)
    {
        // Only the started program gets the zone; the test's own process keeps the computer's.
        extraEnvironment = {QStringLiteral("TZ=") + QLatin1String(GetParam().zone)};
        return finish(start({QStringLiteral("--site"), QString::number(site), QStringLiteral("--mode"), QStringLiteral("3"),
                             writeFile(QStringLiteral("r%1.bin").arg(site), bytes)}),
                      lines);
    }
};

TEST_P(ClockChangeReplay, InventoryAndAlarmHistoryKeepTheConsolesTimes)
{
    const ClockChange &c = GetParam();
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (12, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (12, 1, 2)"));
    // The entries are in time order with the skipped time in the middle, so a shifted time would
    // change a stored date.
    const QByteArray history = computer("i11100", alarmEntry(5, c.before) + alarmEntry(6, c.skipped) + alarmEntry(7, c.after));
    const QByteArray bytes = inventory(1, c.skipped) + inventory(1, c.repeated) + history;
    QStringList lines;
    ASSERT_EQ(replay(12, bytes, &lines), 0) << lines.join(QLatin1Char('|')).toStdString();

    QStringList inventoryDates{storedText(c.skipped), storedText(c.repeated)};
    // Which date comes first depends on the zone: Berlin skips in March and repeats in October,
    // Lord Howe repeats in April and skips in October.
    inventoryDates.sort();
    EXPECT_EQ(storedDates(QStringLiteral("[Inventory Data]")), inventoryDates);
    EXPECT_EQ(storedDates(QStringLiteral("[Alarm Data]")),
              QStringList({storedText(c.before), storedText(c.skipped), storedText(c.after)}));
    const QByteArray written = captures(env().path(QStringLiteral("txtfiles")));
    for (const QByteArray &d : {c.skipped, c.repeated, c.before, c.after})
        EXPECT_TRUE(written.contains(captureText(d))) << d.constData() << "\n" << written.constData();
    // All dates sent lie in 2024, so this one could only come from a time that was lost on the
    // way.
    EXPECT_FALSE(written.contains("12/30/99")) << written.constData();

    // The same history again adds nothing; one entry later than the newest adds one.
    ASSERT_EQ(replay(12, computer("i11100", alarmEntry(5, c.before) + alarmEntry(6, c.skipped) + alarmEntry(7, c.after)
                                                + alarmEntry(8, c.after.left(8) + "59")),
                     &lines),
              0);
    // Three entries from the first run and one new. For Berlin the new one is at 03:59, after the
    // newest stored, 03:30.
    EXPECT_EQ(storedDates(QStringLiteral("[Alarm Data]")).size(), 4);
}

// Shift times are the clock times of the site's shift starts, on both change days.
TEST_P(ClockChangeReplay, ShiftInventoryTimesAreTheShiftStarts)
{
    const ClockChange &c = GetParam();
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type], [ShiftTime1]) VALUES (13, '3', '22:00')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (13, 1, 2)"));
    QByteArray block = dec(1, 2) + "x" + dec(1, 2) + "xx";
    for (int i = 0; i < 13; ++i) block += single(100.0f + i);
    // An hour after the change on each change day.
    const QByteArray days[] = {c.after.left(6), c.repeated.left(6)};
    for (const QByteArray &day : days) {
        SCOPED_TRACE(day.constData());
        // Each day is checked by itself, so the rows of the day before must go first.
        exec(QStringLiteral("DELETE FROM [Inventory Data]"));
        QStringList lines;
        ASSERT_EQ(replay(13, computer("i20400", block, kETX, day + "0330"), &lines), 0) << lines.join(QLatin1Char('|')).toStdString();
        // The century is put in front because Qt reads a two-digit year as 19xx.
        const QDate report = QDate::fromString(QStringLiteral("20") + QString::fromLatin1(day), QStringLiteral("yyyyMMdd"));
        // A report of 31 March 2024 gives rows at 22:00 on 29 and 30 March. Days are counted on a
        // plain date, so no change of offset enters the expected values.
        EXPECT_EQ(storedDates(QStringLiteral("[Inventory Data]")),
                  QStringList({report.addDays(-2).toString(QStringLiteral("yyyy-MM-dd 22:00:00")),
                               report.addDays(-1).toString(QStringLiteral("yyyy-MM-dd 22:00:00"))}));
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockChangeReplay, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ClockChange> &i) {
                             // Test names may not hold a slash, so Europe/Berlin becomes Berlin.
                             return std::string(i.param.zone).substr(std::string(i.param.zone).find('/') + 1);
                         });
