/*
 * Checks the CSV error log by writing records through uErrorLog and parsing the file back. The
 * small parser in csvFields undoes the quoting, so the tests compare field contents and not raw
 * text. A last test blocks the log's place and expects a false result instead of an exception.
 */
#include "Clock.h"
#include "OmbrixFixture.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "unt_DateUtils.h"
#include <QDir>
#include <QFile>

namespace {
class ErrorLogTest : public OmbrixTest {
protected:
    ErrorLogTest() { openDatabase = false; }
    // A log that does not exist or cannot be opened reads as empty text.
    QString log()
    {
        QFile f(env().path("Log/ErrorLog.csv"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Splits one CSV record (quoted fields may hold commas, quotes and line breaks).
QStringList csvFields(const QString &record)
{
    QStringList fields;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one character, so both are consumed here; a
            // single one ends the quoted part.
            if (c == '"' && i + 1 < record.size() && record.at(i + 1) == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no comma behind it and is added here; an empty record therefore gives one
    // empty field.
    fields << cur;
    return fields;
}
}

TEST_F(ErrorLogTest, WritesOneRecordOfSevenFields)
{
    // Stops the clock at a known time, so the time field can be compared with Clock::now()
    // afterwards.
    Clock::set(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    const EFatalError e("the reason");
    ASSERT_TRUE(uErrorLog::LogError(0, "TComManager", "DestroyComModule", "a message", &e));
    QString text = log();
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Takes off the record's line end, which would otherwise count as part of the last field.
    text.chop(2);
    const QStringList f = csvFields(text);
    ASSERT_EQ(f.size(), 7) << text.toStdString();
    EXPECT_EQ(f.at(1), "0");
    EXPECT_EQ(f.at(2), "TComManager");
    EXPECT_EQ(f.at(3), "DestroyComModule");
    EXPECT_EQ(f.at(4), "a message");
    EXPECT_EQ(f.at(5), "the reason");
    EXPECT_EQ(f.at(6), unt_DateUtils::FormatC(Clock::now()));
}

TEST_F(ErrorLogTest, FieldsWithCommasQuotesOrLineBreaksStayOneField)
{
    const Exception e("line one\r\nline \"two\"");
    ASSERT_TRUE(uErrorLog::LogError(7, "Unit", "Proc", "a, b, c", &e));
    ASSERT_TRUE(uErrorLog::LogWarning(7, "Unit", "Proc", "a, b, c", &e));
    const QString text = log();
    // Two equal records split exactly in the middle, which shows without parsing that both
    // functions write the same.
    const int half = int(text.size() / 2);
    EXPECT_EQ(text.left(half), text.mid(half)) << "LogWarning writes the same record";
    QString first = text.left(half);
    first.chop(2);
    const QStringList f = csvFields(first);
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f.at(4), "a, b, c");
    EXPECT_EQ(f.at(5), "line one\r\nline \"two\"");
}

TEST_F(ErrorLogTest, UnwritableLogIsSkippedAndTheCallerGoesOn)
{
    // The log's place is taken by a folder: it cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(env().path("Log/ErrorLog.csv")));
    EXPECT_FALSE(uErrorLog::LogError(0, "U", "P", "m"));
    // The log folder's place is taken by a file.
    TestEnvironment other;
    QFile blocker(other.path("Log"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(uErrorLog::LogWarning(0, "U", "P", "m"));
}
