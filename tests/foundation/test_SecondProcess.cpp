/*
 * Runs helper programs as separate processes against the fixture's database, to check that both
 * sides reach the same file, see each other's rows and wait for each other's locks. Each helper
 * gets the fixture's process environment, so it works on the same test installation. Most tests
 * call run, which waits for the exit and returns the trimmed output; the lock test calls start
 * alone, because it must talk to the child while it is running.
 */
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QProcess>

class SecondProcess : public OmbrixTest {
protected:
    void start(QProcess &p, const QString &program, const QStringList &args)
    {
        p.setEnvironment(env().processEnvironment());
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
    {
        QProcess p;
        start(p, program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        if (exitCode)
            *exitCode = p.exitCode();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
};

TEST_F(SecondProcess, OpensTheSameDatabaseByTheSameName)
{
    exec("CREATE TABLE [Scratch] ([Version] TEXT)");
    exec("INSERT INTO [Scratch] ([Version]) VALUES ('from the test')");
    EXPECT_EQ(run(DBCHILD_PATH, {"path"}), env().path("data/Ombrix.db"));
    EXPECT_EQ(run(DBCHILD_PATH, {"count", "[Scratch]"}), "1");
}

TEST_F(SecondProcess, SetupToolReportsTheExistingDataSourceAndKeepsItsRows)
{
    exec("CREATE TABLE [Scratch] ([Version] TEXT)");
    exec("INSERT INTO [Scratch] ([Version]) VALUES ('kept')");
    int code = -1;
    const QString out = run(SETUPDB_PATH, {}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(out.contains(env().path("data/Ombrix.db"))) << out.toStdString();
    EXPECT_TRUE(out.contains(env().odbcIni())) << out.toStdString();
    EXPECT_EQ(count("[Scratch]"), 1);
}

TEST_F(SecondProcess, StatementBlockedByAnotherProgramSucceedsOnceItReleasesTheLock)
{
    OmbrixADODB::CloseConnection();
    ASSERT_TRUE(ODBC_DSN::setAttribute("Ombrix", "Timeout", "150"));
    ASSERT_TRUE(OmbrixADODB::OpenConnection());

    QProcess child;
    start(child, DBCHILD_PATH, {"hold"});
    // waitForReadyRead may return with only part of a line, so the loop goes on until a full line
    // can be read.
    while (!child.canReadLine())
        ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child did not take the lock";
    ASSERT_EQ(child.readLine().trimmed(), "locked");

    OmbrixADODB::setPauseFunction([&](int ms) {
        env().pauses.append(ms);
        // The first pause makes the child finish, and waiting for its exit ensures the lock is
        // gone before the statement is tried again, so one pause is enough.
        if (env().pauses.size() == 1) {
            child.write("go\n");
            child.closeWriteChannel();
            child.waitForFinished(10000);
        }
    });
    EXPECT_TRUE(OmbrixADODB::ExecuteSqlNoRet("INSERT INTO [Ombrix] ([Version]) VALUES (?)", {"parent"}));
    EXPECT_EQ(env().pauses.size(), 1);
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(child.readAll().contains("released"));
    EXPECT_EQ(count("[Ombrix]", "[Version] IN ('child', 'parent')"), 2);
}
