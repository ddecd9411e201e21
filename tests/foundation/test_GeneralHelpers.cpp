/*
 * Checks small helper functions by direct calls with fixed inputs: texts for SQL and storage, key
 * filters, reply times, modem commands, temporary files and waiting. Several helpers also change
 * an argument or a static variable, so the tests look at what is left behind as well as at the
 * result. Tests that alter process-wide state, such as the default locale or the modem setup text,
 * depend on the order of their statements.
 */
#include "Clock.h"
#include "GeneralFiles.h"
#include "GeneralText.h"
#include "OmbrixFixture.h"
#include "OmbrixADODB.h"
#include "StoredText.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTimer>

class Helpers : public OmbrixTest {
public:
    // The database stays closed; sqlValue is used below only to convert values.
    Helpers() { openDatabase = false; }
};

TEST_F(Helpers, TextsForSql)
{
    EXPECT_EQ(General::EscapeSingleQuotes("'"), "''");
    EXPECT_EQ(General::EscapeSingleQuotes("plain"), "plain");
    // Starts empty, so Enclose fills it with the left mark and the caller can see which right mark
    // was used. A right mark that is already given is kept, as with "[" and "]".
    QString right;
    EXPECT_EQ(General::Enclose("x", "'", right), "'x'");
    EXPECT_EQ(right, "'");
    EXPECT_EQ(General::Enclose("x", "#"), "#x#");
    QString other = "]";
    EXPECT_EQ(General::Enclose("x", "[", other), "[x]");
    // The decimal sign is a point and there is no grouping or exponent, so 1000000 is not
    // shortened to 1e+06.
    EXPECT_EQ(General::FormatNumberForSQL(1234.5), "1234.5");
    EXPECT_EQ(General::FormatNumberForSQL(-0.25), "-0.25");
    EXPECT_EQ(General::FormatNumberForSQL(1000000), "1000000");
    // Minutes are not padded and seconds are written as 00 whatever they were: 9:07:45 becomes
    // "9:7:00".
    EXPECT_EQ(General::FormatDateTimeMDY(QDateTime(QDate(2007, 3, 5), QTime(9, 7, 45))), "3/5/2007 9:7:00");
    EXPECT_TRUE(General::FormatDateTimeMedium(QDateTime(QDate(2007, 3, 5), QTime(9, 5, 45))).endsWith(" 9:5:00"));
    EXPECT_EQ(General::MakeValidFileName("a/b\\c?d:e*f<g>h|i"), "a_b_c_d_e_f_g_h_i");
    EXPECT_EQ(General::Capitalize("CANCEL"), "Cancel");
    EXPECT_EQ(General::Capitalize("oK"), "Ok");
    EXPECT_EQ(General::Capitalize(""), "");
    // The argument is consumed: the result joins all the pieces, while the variable keeps only the
    // text after the last line feed. Without a line feed both stay whole, and a carriage return is
    // not removed.
    QString lf = "a\nb\nc";
    EXPECT_EQ(General::RemoveLineFeeds(lf), "abc");
    EXPECT_EQ(lf, "c");
    QString none = "a\rb";
    EXPECT_EQ(General::RemoveLineFeeds(none), "a\rb");
    EXPECT_EQ(none, "a\rb");
    EXPECT_EQ(General::GetLabelWidthCorrection("x"), 0);
}

// The stored texts are Qt's own formats, also at the edges of the year range and when invalid.
TEST_F(Helpers, StoredDateTexts)
{
    const QList<QDateTime> cases = {
        QDateTime(QDate(2005, 1, 1), QTime(0, 0)),        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), QDateTime(QDate(1, 1, 1), QTime(1, 2, 3)),
        QDateTime(QDate(999, 7, 4), QTime(12, 0, 9)),     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(10000, 1, 1), QTime(0, 0)),       QDateTime(QDate(-44, 3, 15), QTime(6, 30)),
        QDateTime(QDate(2020, 1, 1), QTime(7, 8, 9), Qt::UTC), QDateTime()};
    // Each value is compared with Qt's own formatting. The default QDateTime at the end of the
    // list is invalid, and Qt's text for it is empty.
    for (const QDateTime &when : cases) {
        SCOPED_TRACE(qPrintable(when.toString(Qt::ISODateWithMs)));
        EXPECT_EQ(OmbrixADODB::sqlValue(when), QVariant(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        EXPECT_EQ(OmbrixADODB::sqlValue(when.date()), QVariant(when.date().toString(QStringLiteral("yyyy-MM-dd"))));
        EXPECT_EQ(OmbrixADODB::sqlValue(when.time()), QVariant(when.time().toString(QStringLiteral("HH:mm:ss"))));
    }
    EXPECT_EQ(StoredText::dateTime(QDate(2007, 3, 5), QTime(9, 7, 45)), "2007-03-05 09:07:45");
    // An invalid date empties the whole text even though the time is valid; no half-filled text is
    // returned.
    EXPECT_TRUE(StoredText::dateTime(QDate(), QTime(9, 7)).isEmpty());
    EXPECT_TRUE(StoredText::time(QTime()).isEmpty());
}

TEST_F(Helpers, RegionalSeparators)
{
    // The default locale belongs to the whole process, so the old one is kept and put back at the
    // end.
    const QLocale old;
    QLocale::setDefault(QLocale::c());
    // The test process runs in the C locale: '.' decimals and ',' grouping of the standard format.
    EXPECT_EQ(General::regionalDecimalSeparator(), QChar('.'));
    EXPECT_EQ(General::RemoveThousandsSeparator("1,234,567.5"), "1234567.5");
    EXPECT_EQ(General::RemoveThousandsSeparator("100"), "100"); // zeros stay
    QLocale::setDefault(old);
}

TEST_F(Helpers, KeyFilters)
{
    // The result is the key code if the key is let through and 0 if it is dropped. Flags go by
    // position: with the second set, '5' passes and '-' does not; the third is tried with '.', the
    // sixth with 'a', the seventh with code 13 and the eighth with '%'.
    EXPECT_EQ(General::FilterKeyAscii('-', false, true), 0);
    EXPECT_EQ(General::FilterKeyAscii(8, true), 8);
    EXPECT_EQ(General::FilterKeyAscii('5', false, true), '5');
    EXPECT_EQ(General::FilterKeyAscii('a', true, true), 0);
    EXPECT_EQ(General::FilterKeyAscii('a', false, false, false, false, false, true), 'a');
    EXPECT_EQ(General::FilterKeyAscii(13, false, false, false, false, false, false, true), 13);
    EXPECT_EQ(General::FilterKeyAscii('%', false, false, false, false, false, false, false, true), '%');
    EXPECT_EQ(General::FilterKeyAscii('.', false, false, true), '.');
    for (int key : {8, int('-'), int('.'), int('0'), int('9')}) {
        int k = key;
        // Works on its argument in place: an accepted key is left as it was, and a refused one
        // becomes 0.
        General::FilterNumericKey(k);
        EXPECT_EQ(k, key);
    }
    int k = 'a';
    General::FilterNumericKey(k);
    EXPECT_EQ(k, 0);
}

TEST_F(Helpers, ReplyDatesAndTimesOfDay)
{
    bool ok = false;
    // The ten digits are year, month, day, hour and minute, two each. Years from 90 belong to the
    // 1900s and lower ones to the 2000s, so 90 gives 1990 and 89 gives 2089.
    EXPECT_EQ(General::ParseReplyDateTime("9001011200", &ok), QDateTime(QDate(1990, 1, 1), QTime(12, 0)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(General::ParseReplyDateTime("8912311159"), QDateTime(QDate(2089, 12, 31), QTime(11, 59)));
    EXPECT_EQ(General::ParseReplyDateTime("0001010000"), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Ten zeros name no real date, yet they are accepted and give the zero date instead of an
    // invalid one.
    EXPECT_EQ(General::ParseReplyDateTime("0000000000"), General::zeroDate());
    // ok is still true from the first call, so the failing call has to clear it.
    EXPECT_FALSE(General::ParseReplyDateTime("05AB011200", &ok).isValid());
    EXPECT_FALSE(ok);

    auto at = [](int h, int m) { return QDateTime(QDate(2007, 1, 1), QTime(h, m)); };
    // An end earlier than the start counts as the next day: 22:00 to 2:00 is 4 hours, or 4/24 of a
    // day. The other way round is 20 hours.
    EXPECT_DOUBLE_EQ(General::TimeOfDayDifference(at(22, 0), at(2, 0)), 1.0 / 6);
    EXPECT_DOUBLE_EQ(General::TimeOfDayDifference(at(2, 0), at(22, 0)), 20.0 / 24);
    EXPECT_DOUBLE_EQ(General::TimeOfDayDifference(at(5, 0), at(5, 0)), 0);
    // A range whose start is later than its end runs over midnight, so 23:00 and 5:00 lie inside
    // 22:00 to 6:00. Both ends are excluded, and a range with equal ends contains nothing.
    EXPECT_TRUE(General::IsTimeOfDayBetween(at(22, 0), at(6, 0), at(23, 0)));
    EXPECT_TRUE(General::IsTimeOfDayBetween(at(22, 0), at(6, 0), at(5, 0)));
    EXPECT_FALSE(General::IsTimeOfDayBetween(at(22, 0), at(6, 0), at(22, 0)));
    EXPECT_FALSE(General::IsTimeOfDayBetween(at(22, 0), at(6, 0), at(6, 0)));
    EXPECT_FALSE(General::IsTimeOfDayBetween(at(22, 0), at(6, 0), at(12, 0)));
    EXPECT_TRUE(General::IsTimeOfDayBetween(at(6, 0), at(22, 0), at(12, 0)));
    EXPECT_FALSE(General::IsTimeOfDayBetween(at(6, 0), at(6, 0), at(6, 0)));
}

TEST_F(Helpers, ModemCommandsComeOffTheFront)
{
    // Takes commands until the static text is empty. Each call has to shorten that text, or the
    // loop would not end.
    auto split = [](const QString &s) {
        ModemConnectionString::ModemSetupString = s;
        QStringList out;
        while (!ModemConnectionString::ModemSetupString.isEmpty())
            out << ModemConnectionString::GetNextModemCommand();
        return out;
    };
    EXPECT_EQ(split("V1E0X4&C1&D2Q0S7=90"), QStringList({"V1", "E0", "X4", "&C1", "&D2", "Q0", "S7=90"}));
    // A command without a digit is not split off: "&F" stays joined to "&C1", and the last "X"
    // below stays with "E0".
    EXPECT_EQ(split("&F&C1E0"), QStringList({"&F&C1", "E0"}));
    EXPECT_EQ(split("E0X"), QStringList({"E0X"}));
}

TEST_F(Helpers, TemporaryFilesGetUniqueNames)
{
    QSet<QString> names;
    for (int i = 0; i < 20; ++i) {
        // The earlier files are left in place, so each call must avoid the names already taken.
        // The set drops repeats, so a size of 20 means that all the names differ.
        const QString name = General::CreateUniqueTempFile("tempfntinfo", env().base());
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(QFileInfo(name).isFile());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20);
    EXPECT_TRUE(General::GetTempFolder().endsWith('/'));
    const QString one = *names.begin();
    General::DeleteFileIfExists(one);
    EXPECT_FALSE(QFile::exists(one));
    General::DeleteFileIfExists(one); // gone already: nothing happens
    QDir().mkpath(env().path("folder"));
    // A folder is left alone even though its path exists.
    General::DeleteFileIfExists(env().path("folder"));
    EXPECT_TRUE(QFileInfo(env().path("folder")).isDir());
    EXPECT_FALSE(General::IsDevelopmentMode());
}

TEST_F(Helpers, WaitSecondsLetsEventsRun)
{
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(50);
    QElapsedTimer e;
    e.start();
    Clock::set(QDateTime(QDate(2007, 1, 1), QTime(23, 59, 59))); // the clock standing still does not matter
    // The timer can fire only if the wait processes events. About 20 ticks fit into a second;
    // asking for 5 leaves room for a slow machine. QElapsedTimer measures real time, whatever the
    // program's clock was set to.
    General::WaitSeconds(1);
    EXPECT_GE(e.elapsed(), 1000);
    EXPECT_LT(e.elapsed(), 3000);
    EXPECT_GE(ticks, 5);
    e.restart();
    // Zero seconds must return almost at once.
    General::WaitSeconds(0);
    EXPECT_LT(e.elapsed(), 100);
}
