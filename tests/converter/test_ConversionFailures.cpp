// Runs that must change nothing: bad or same paths, an extra old column, a missing old table.
#include "ConverterTest.h"
#include "ODBC_DSN.h"
#include "SiteManagerLock.h"
#include "StringTable.h"
#include <QLockFile>
#include <QProcess>
#include <QFile>
#include <QFileInfo>

// Each case names a pair of paths and must end with its own outcome, exactly one message and a
// matching status line. The files are compared only after the last case, so one check covers
// damage done by any of them.
TEST_F(ConverterTest, BadOrSamePathsChangeNothingAndSayWhy)
{
    const QString old = oldDatabase("old-4.1.sql");
    const QString fresh = freshTemplate();
    // The file is closed when f goes out of scope, so the content is on disk before the path is
    // used.
    auto file = [this](const QString &name, const QByteArray &content) {
        const QString path = env().path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    };
    const QString text = file("notes.db", "not a database");
    // SQLite itself opens a file of 0 bytes as an empty database, so the driver has to refuse it
    // by its size.
    const QString empty = file("empty.db", "");
    const QString garbage = file("garbage.db", QByteArray(4096, '\x5a'));
    // A sound SQLite file without the expected tables: it passes a check of the header and must be
    // refused by its content.
    const QString foreign = env().path("foreign.db");
    makeDatabase(foreign, "CREATE TABLE recipes (name TEXT);");
    // Never created here. Opening a missing SQLite file can create it, hence the check after the
    // loop that it still does not exist.
    const QString defaultNew = env().path("data/Ombrix.db");
    const QByteArray before = bytes(fresh), foreignBefore = bytes(foreign);
    using O = ConversionDriver::Outcome;
    // The first text in says must stand in the first line of the message, the others anywhere in
    // it. The number is the string resource the message ends with: 4796 for the old path, 4798 for
    // the new one and 4799 for the same file. The last case spells the new file's path with an
    // extra /./, which a plain comparison of texts would miss.
    const struct {
        QString oldPath, newPath;
        O outcome;
        int text;
        QStringList says;
    } cases[] = {
        {old, env().path("missing.db"), O::NewPathInvalid, 4798, {"missing.db does not exist."}},
        {old, defaultNew, O::NewPathInvalid, 4798, {"Ombrix.db does not exist.", "ombrix_setupdb"}},
        {old, text, O::NewPathInvalid, 4798, {"notes.db is not a database"}},
        {old, foreign, O::NewPathInvalid, 4798, {"foreign.db is an SQLite database, but not one of Ombrix"}},
        {QString(), fresh, O::OldPathInvalid, 4796, {"No file is named."}},
        {text, fresh, O::OldPathInvalid, 4796, {"notes.db is not a database: it is neither an SQLite nor an Access file."}},
        {empty, fresh, O::OldPathInvalid, 4796, {"empty.db is empty (0 bytes)"}},
        {garbage, fresh, O::OldPathInvalid, 4796, {"garbage.db is not a database"}},
        {env().base(), fresh, O::OldPathInvalid, 4796, {"is a folder"}},
        {foreign, fresh, O::OldPathInvalid, 4796, {"no table [Site Setup]", "must be an Ombrix database of an earlier release"}},
        {env().base() + "/./new.db", fresh, O::SameFile, 4799, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oldPath.toStdString() + " -> " + c.newPath.toStdString());
        // Emptied for each case, so the size check below proves that this case raised one message
        // and not several.
        env().prompts.clear();
        EXPECT_EQ(convert(c.oldPath, c.newPath), c.outcome);
        ASSERT_EQ(env().prompts.size(), 1);
        // The first sentence names the fault; the request to enter another name follows it.
        EXPECT_TRUE(env().prompts.first().endsWith(LoadResString(c.text))) << env().prompts.first().toStdString();
        if (!c.says.isEmpty())
            EXPECT_TRUE(env().prompts.first().section('\n', 0, 0).contains(c.says.first())) << env().prompts.first().toStdString();
        for (const QString &words : c.says)
            EXPECT_TRUE(env().prompts.first().contains(words)) << env().prompts.first().toStdString();
        EXPECT_EQ(view.statuses.last(), ConversionDriver::leftUnchanged(env().prompts.first()));
        // Driver errors carry numbers such as -2147217865; a wrong path must be explained in
        // words, without such a number.
        EXPECT_FALSE(env().prompts.first().contains("-2147")) << env().prompts.first().toStdString();
    }
    EXPECT_EQ(bytes(fresh), before);
    EXPECT_EQ(bytes(foreign), foreignBefore);
    EXPECT_FALSE(QFileInfo::exists(defaultNew));
    // The length is given because the header ends with a zero byte: 15 characters and the zero
    // make 16.
    EXPECT_EQ(bytes(old).left(16), QByteArray("SQLite format 3\0", 16));
}

TEST_F(ConverterTest, AnExtraOldColumnStopsTheRunAndTheNewFileStaysAsItWas)
{
    const QString old = oldDatabase("old-4.1.sql");
    // The script runs on the finished old database, so only this one column sets it apart from a
    // file that converts.
    makeDatabase(old, "ALTER TABLE [DPX Data] ADD COLUMN [Extra] TEXT;");
    const QString fresh = freshTemplate();
    // A row of the new file's own. A run that had emptied or filled this table before it stopped
    // would change the count of 1 checked at the end.
    makeDatabase(fresh, "INSERT INTO [Alarm Data] ([Site ID], [State]) VALUES (99, '2');");
    // Must follow the insert above, or the comparison would fail on the test's own change.
    const QByteArray before = bytes(fresh);
    const QByteArray oldBefore = bytes(old);
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Failed);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("ERROR: EXTRA FIELD FOUND! -2147217900 Table: DPX Data--"))
        << env().prompts.first().toStdString();
    // The status line says that nothing was kept, and why; the bar is back at 0.
    EXPECT_EQ(view.statuses.last(), "The new database was left unchanged: " + env().prompts.first()) << view.statuses.last().toStdString();
    EXPECT_EQ(view.value, 0);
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
    // The name of the missing table was shown as a status, so the run had begun and stopped on the
    // way. The unchanged bytes below are therefore not due to a refusal of the path.
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Pump Setup Information")));
    EXPECT_EQ(view.statuses.last(), "The new database was left unchanged: " + env().prompts.first());
    EXPECT_EQ(bytes(fresh), before);
}

TEST_F(ConverterTest, AFailingFixUpEndsTheRunNotTheProgram)
{
    const QString old = oldDatabase("old-3.1.sql");
    const QString fresh = freshTemplate();
    // The table is missing in the new file this time. Only the renumbering of alarm types needs
    // it, so the failure comes from a fix-up and not from copying a table.
    makeDatabase(fresh, "DROP TABLE [Alarm Type Information];");
    const QByteArray before = bytes(fresh);
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Failed);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts.first().startsWith("-2147217865 ")) << env().prompts.first().toStdString();
    EXPECT_EQ(bytes(fresh), before);
    // The next run on sound files works.
    env().prompts.clear();
    // The same driver object is used again: a connection or transaction left open by the failed
    // run would show here.
    EXPECT_EQ(convert(old, freshTemplate("second.db")), ConversionDriver::Outcome::Converted);
}

TEST_F(ConverterTest, APathWithAQuoteOrBracketIsBoundNotWritten)
{
    // A quote would end an SQL string and a question mark reads as a parameter, so a path written
    // into a statement would fail here.
    const QString old = oldDatabase("old-3.1.sql", "it's [old] #1?.db");
    const QString fresh = freshTemplate();
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted) << env().prompts.join("|").toStdString();
    // The copied row proves that the data came from the file with the odd name.
    EXPECT_EQ(rowCount(fresh, "CustomCommands"), 1);
}

TEST_F(ConverterTest, AnAccessFileThatCannotBeReadIsReportedAndChangesNothing)
{
    const QString access = env().path("old.mdb");
    QFile f(access);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Has the header of an Access file and nothing but zeros after it: 20 + 4076 = 4096 bytes. The
    // length 20 is given because the literal contains zero bytes, at which it would otherwise end.
    f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4076, '\0'));
    // Closed explicitly, as f lives until the end of the test and buffered bytes might not be on
    // disk when the run starts.
    f.close();
    const QString fresh = freshTemplate();
    const QByteArray before = bytes(fresh);
    const ConversionDriver::Outcome outcome = convert(access, fresh);
    // Both outcomes are accepted, as such a file may be refused on opening or only when it is
    // first read.
    EXPECT_TRUE(outcome == ConversionDriver::Outcome::NotOpened || outcome == ConversionDriver::Outcome::Failed);
    EXPECT_FALSE(env().prompts.isEmpty());
    EXPECT_NE(view.statuses.last(), LoadResString(4800));
    EXPECT_EQ(bytes(fresh), before);
}

// The new database that the site manager of this base folder is using is refused, said first;
// with no site manager running it is converted into.
TEST_F(ConverterTest, TheDatabaseASiteManagerUsesIsRefusedWhileItRuns)
{
    const QString old = oldDatabase("old-3.1.sql");
    const QString live = freshTemplate("live.db");
    // Makes the file the database of the data source, which together with the held lock is what
    // leads to the refusal.
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", live));
    const QByteArray before = bytes(live);
    {
        // Lives only in this block. Leaving it releases the lock, and the same pair of files is
        // then expected to convert. tryLock(0) does not wait, so a lock held elsewhere fails the
        // test at once.
        QLockFile siteManager(SiteManagerLock::file()); // as a running ombrix_s holds it
        ASSERT_TRUE(siteManager.tryLock(0));
        EXPECT_EQ(convert(old, live), ConversionDriver::Outcome::NewPathInvalid);
        ASSERT_EQ(env().prompts.size(), 1);
        EXPECT_TRUE(env().prompts.first().startsWith(live + " is the database of the data source \"Ombrix\", which the site "
                                                     "manager (ombrix_s) is using now"))
            << env().prompts.first().toStdString();
        EXPECT_TRUE(env().prompts.first().contains("Close the site manager first"));
        EXPECT_EQ(bytes(live), before);
    }
    env().prompts.clear();
    EXPECT_EQ(convert(old, live), ConversionDriver::Outcome::Converted) << env().prompts.join('|').toStdString();
}

// While the operator thinks over a modem question, the new database is not locked: another
// program writes into it at once (busy time-out 0), and the run goes on and keeps what it wrote.
TEST_F(ConverterTest, AModemQuestionPendingHoldsNoLockOnTheNewDatabase)
{
    // A version before 3 is needed, since later ones ask no modem question and the writer below
    // would never run.
    const QString old = oldDatabase("old-2.5.sql");
    const QString fresh = freshTemplate();
    QStringList outside;
    view.whileAsked = [&](int) {
        QProcess writer;
        // The writer is a separate process, so it meets file locks as any other program would.
        // With a time-out of 0 a lock makes it fail immediately instead of waiting. The table is
        // created only if missing, because this runs once for each question.
        writer.start("sqlite3", {fresh, ".timeout 0",
                                 "CREATE TABLE IF NOT EXISTS outside (x); INSERT INTO outside VALUES (1);"});
        ASSERT_TRUE(writer.waitForFinished(10000));
        // Exit code and error text are joined, so a plain 0 means success without a message, and a
        // failure shows its reason in the comparison.
        outside << QString::number(writer.exitCode()) + QString::fromLocal8Bit(writer.readAllStandardError()).trimmed();
    };
    EXPECT_EQ(convert(old, fresh), ConversionDriver::Outcome::Converted) << env().prompts.join('|').toStdString();
    // Without this check a run that asked nothing would pass, as two empty lists are equal.
    ASSERT_FALSE(view.questions.isEmpty());
    EXPECT_EQ(outside, QStringList(view.questions.size(), "0"));
    // One row for each question must survive: the run may not put back an earlier state of the
    // file over what others wrote meanwhile.
    EXPECT_EQ(rowCount(fresh, "outside"), view.questions.size());
}
