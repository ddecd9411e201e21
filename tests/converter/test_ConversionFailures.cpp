// Runs that must change nothing: bad or same paths, an extra old column, a missing old table.
#include "ConverterTest.h"
#include "StringTable.h"
#include <QFile>

TEST_F(ConverterTest, BadOrSamePathsChangeNothing)
{
    const QString old = oldDatabase("old-4.1.sql");
    const QString fresh = freshTemplate();
    const QString text = env().path("notes.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    const QByteArray before = bytes(fresh);
    using O = ConversionDriver::Outcome;
    const struct {
        QString oldPath, newPath;
        O outcome;
        int text;
    } cases[] = {
        {old, env().path("missing.db"), O::NewPathInvalid, 4798},
        {old, text, O::NewPathInvalid, 4798},
        {QString(), fresh, O::OldPathInvalid, 4796},
        {text, fresh, O::OldPathInvalid, 4796},
        {env().base() + "/./new.db", fresh, O::SameFile, 4799},
    };
    for (const auto &c : cases) {
        env().prompts.clear();
        EXPECT_EQ(convert(c.oldPath, c.newPath), c.outcome) << c.oldPath.toStdString();
        EXPECT_EQ(env().prompts, QStringList{LoadResString(c.text)});
    }
    EXPECT_EQ(bytes(fresh), before);
    EXPECT_EQ(bytes(old).left(16), QByteArray("SQLite format 3\0", 16));
}

TEST_F(ConverterTest, AnExtraOldColumnStopsTheRunAndTheNewFileStaysAsItWas)
{
    const QString old = oldDatabase("old-4.1.sql");
    makeDatabase(old, "ALTER TABLE [DPX Data] ADD COLUMN [Extra] TEXT;");
    const QString fresh = freshTemplate();
    makeDatabase(fresh, "INSERT INTO [Alarm Data] ([Site ID], [State]) VALUES (99, '2');");
    const QByteArray before = bytes(fresh);
    const QByteArray oldBefore = bytes(old);
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Failed);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("ERROR: EXTRA FIELD FOUND! -2147217900 Table: DPX Data--"))
        << env().prompts.first().toStdString();
    EXPECT_NE(view.statuses.last(), LoadResString(4800));
    EXPECT_EQ(bytes(fresh), before);
    EXPECT_EQ(bytes(old), oldBefore);
    EXPECT_EQ(rowCount(fresh, "Alarm Data"), 1);
}

TEST_F(ConverterTest, AListedTableMissingInTheOldFileStopsTheRunUnchanged)
{
    const QString old = oldDatabase("old-4.1.sql");
    makeDatabase(old, "DROP TABLE [Pump Setup Information];");
    const QString fresh = freshTemplate();
    const QByteArray before = bytes(fresh);
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Failed);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("-2147217865, ")) << env().prompts.first().toStdString();
    EXPECT_EQ(view.statuses.last(), QStringLiteral("Pump Setup Information"));
    EXPECT_EQ(bytes(fresh), before);
}

TEST_F(ConverterTest, AFailingFixUpEndsTheRunNotTheProgram)
{
    const QString old = oldDatabase("old-3.1.sql");
    const QString fresh = freshTemplate();
    makeDatabase(fresh, "DROP TABLE [Alarm Type Information];");
    const QByteArray before = bytes(fresh);
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Failed);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("-2147217865 ")) << env().prompts.first().toStdString();
    EXPECT_EQ(bytes(fresh), before);
    // The next run on sound files works.
    env().prompts.clear();
    EXPECT_EQ(convert(old, freshTemplate("second.db")), ConversionDriver::Outcome::Converted);
}

TEST_F(ConverterTest, APathWithAQuoteOrBracketIsBoundNotWritten)
{
    const QString old = oldDatabase("old-3.1.sql", "it's [old] #1?.db");
    const QString fresh = freshTemplate();
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted) << env().prompts.join("|").toStdString();
    EXPECT_EQ(rowCount(fresh, "CustomCommands"), 1);
}

TEST_F(ConverterTest, AnAccessFileThatCannotBeReadIsReportedAndChangesNothing)
{
    const QString access = env().path("old.mdb");
    QFile f(access);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4076, '\0'));
    f.close();
    const QString fresh = freshTemplate();
    const QByteArray before = bytes(fresh);
    const ConversionDriver::Outcome outcome = convert(access, fresh);
    EXPECT_TRUE(outcome == ConversionDriver::Outcome::NotOpened || outcome == ConversionDriver::Outcome::Failed);
    EXPECT_FALSE(env().prompts.isEmpty());
    EXPECT_NE(view.statuses.last(), LoadResString(4800));
    EXPECT_EQ(bytes(fresh), before);
}
