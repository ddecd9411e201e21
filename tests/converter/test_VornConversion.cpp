// The web application's database: its tables copied, its event log turned into alarm and regulatory rows.
#include "Clock.h"
#include "ConverterTest.h"
#include "StringTable.h"

TEST_F(ConverterTest, WebApplicationRunFillsAlarmDataAndRegulatory)
{
    // Rows made from the log are stamped with the time of the run, so a fixed clock lets the query
    // below expect exactly 2024-06-01 12:30:00. The row taken from the old file keeps its own 2008
    // date.
    Clock::set(QDateTime(QDate(2024, 6, 1), QTime(12, 30)));
    const QString old = oldDatabase("vorn-old.sql");
    const QString fresh = env().path("vorn.db");
    makeDatabase(fresh, fixture("vorn-new.sql"));
    ASSERT_EQ(convert(old, fresh, 1), ConversionDriver::Outcome::Converted) << env().prompts.join("|").toStdString();
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(view.statuses.last(), LoadResString(4800));
    EXPECT_EQ(rowCount(fresh, "Flow"), 2);
    EXPECT_EQ(rowCount(fresh, "USERS"), 0); // not in the old file: empty
    // The old row of a known event, then the unprocessed log rows; 2000 on device 11 moves to a known sub-device.
    EXPECT_EQ(rows(fresh, "SELECT [EventID], [Device], [Device_ID], [SubDevice], CAST([Retrieved_Date] AS TEXT), [Viewed] "
                          "FROM [AlarmData] ORDER BY [ID]"),
              (QList<QVariantList>{{2000, 5, 1, 0, "2008-02-01 09:00:00", -1},
                                   {2000, 4, 2, 0, "2024-06-01 12:30:00", 0},
                                   {2001, 11, 1, 6, "2024-06-01 12:30:00", 0}}));
    EXPECT_EQ(rows(fresh, "SELECT [EventID], [Fueling_Position], [Value1], [Value3] FROM [Regulatory] ORDER BY [ID]"),
              (QList<QVariantList>{{3000, 2, "1", "3"}, {3000, 7, "10.5", "9"}}));
    // Row 4 alone keeps PROCESSED at 0 while the other four end at -1, so the run may not mark the
    // whole table in one sweep.
    EXPECT_EQ(rows(fresh, "SELECT [ID], [PROCESSED] FROM [ALARMLOG] ORDER BY [ID]"),
              (QList<QVariantList>{{1, -1}, {2, -1}, {3, -1}, {4, 0}, {5, -1}}));
    // Again: the same rows, not twice.
    ASSERT_EQ(convert(old, fresh, 1), ConversionDriver::Outcome::Converted);
    EXPECT_EQ(rowCount(fresh, "AlarmData"), 3);
    EXPECT_EQ(rowCount(fresh, "Regulatory"), 2);
}

TEST_F(ConverterTest, WebApplicationRunNeedsVersion30008)
{
    const QString old = oldDatabase("vorn-old.sql");
    // Run on a file that already exists, the script changes the old database in place. Version 3.0
    // is below the 3.0008 that the prompt names.
    makeDatabase(old, "UPDATE [Ombrix] SET [Version] = '3.0';");
    const QString fresh = env().path("vorn.db");
    makeDatabase(fresh, fixture("vorn-new.sql"));
    // Taken after the new database is built and before the run, so the comparison at the end
    // covers every byte of the file and not just row counts.
    const QByteArray before = bytes(fresh);
    EXPECT_EQ(convert(old, fresh, 1), ConversionDriver::Outcome::VersionTooOld);
    EXPECT_EQ(env().prompts, QStringList{LoadResString(6115) + " 3.0008"});
    EXPECT_EQ(bytes(fresh), before);
}

TEST_F(ConverterTest, WebApplicationTableWithOtherColumnsStopsTheRunUnchanged)
{
    const QString old = oldDatabase("vorn-old.sql");
    // The extra column is in the old Flow table only, so its columns no longer match those of the
    // new one.
    makeDatabase(old, "ALTER TABLE [Flow] ADD COLUMN [Extra] TEXT;");
    const QString fresh = env().path("vorn.db");
    makeDatabase(fresh, fixture("vorn-new.sql"));
    const QByteArray before = bytes(fresh);
    EXPECT_EQ(convert(old, fresh, 1), ConversionDriver::Outcome::Failed);
    // This is an ASSERT because first() must not be called on an empty list. Only the number at
    // the start of the message is compared; the text after it is free.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("-2147217900 ")) << env().prompts.first().toStdString();
    EXPECT_EQ(bytes(fresh), before);
}
