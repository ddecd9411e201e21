// The run command's database set-up, run as a program.
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
struct Result {
    int code = -1;
    QString out, err;
};
}

class SetupDb : public OmbrixTest {
public:
    SetupDb() { openDatabase = false; }

protected:
    Result run(const QStringList &args, const QStringList &environment = {})
    {
        QProcess p;
        p.setEnvironment(environment.isEmpty() ? env().processEnvironment() : environment);
        p.start(SETUPDB_PATH, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // The indented command line that a refusal tells the user to type.
    static QString suggestedCommand(const QString &err)
    {
        for (const QString &line : err.split('\n')) {
            if (line.startsWith("    "))
                return line.trimmed();
        }
        return QString();
    }
    // The environment of the test without the variables that pick the base folder and DSN file.
    QStringList bareEnvironment()
    {
        QStringList e;
        for (const QString &kv : env().processEnvironment()) {
            if (!kv.startsWith("OMBRIX_HOME=") && !kv.startsWith("ODBCINI="))
                e << kv;
        }
        return e;
    }
};

TEST_F(SetupDb, HelpAndUnknownArguments)
{
    const struct {
        QStringList args;
        int code;
        bool onStdout;
        const char *text;
    } cases[] = {
        {{"--help"}, 0, true, "--repoint"},
        {{"-h"}, 0, true, "Usage: ombrix_setupdb"},
        {{"--bogus"}, 2, false, "unknown argument \"--bogus\""},
        {{"--repoint", "extra"}, 2, false, "unknown argument \"extra\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE((c.onStdout ? r.out : r.err).contains(c.text)) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE((c.onStdout ? r.err : r.out).isEmpty());
    }
    EXPECT_FALSE(ODBC_DSN::entryExists("Ombrix"));
    EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
}

TEST_F(SetupDb, SQLiteFileThatIsNoOmbrixDatabaseIsRefusedAndLeftAlone)
{
    QDir().mkpath(env().path("data"));
    makeForeignDatabase(env().path("data/Ombrix.db"));
    const qint64 size = QFileInfo(env().path("data/Ombrix.db")).size();
    Result r = run({});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not an Ombrix database")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(env().path("data/Ombrix.db"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("kept"));
    EXPECT_EQ(QFileInfo(env().path("data/Ombrix.db")).size(), size);

    // Pointed at elsewhere, the refusal gives the command that points it back at the default.
    makeForeignDatabase(env().path("foreign.db"));
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", env().path("foreign.db")));
    r = run({});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not an Ombrix database")) << r.err.toStdString();
    EXPECT_TRUE(suggestedCommand(r.err).endsWith("--repoint")) << r.err.toStdString();
}

TEST_F(SetupDb, DataSourceIntoAMissingFolderIsRefusedWithTheCommandThatRepointsIt)
{
    const QString lost = env().path("share/db/Ombrix.db");
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", lost));
    const Result refused = run({});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains(lost) && refused.err.contains("does not exist")) << refused.err.toStdString();
    const QString command = suggestedCommand(refused.err);
    ASSERT_TRUE(command.endsWith("--repoint")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(env().path("share")));

    // The command works as printed, typed in a shell that has neither variable set.
    QProcess shell;
    shell.setEnvironment(bareEnvironment());
    shell.start("/bin/sh", {"-c", command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(shell.readAllStandardOutput());
    EXPECT_TRUE(out.contains("re-pointed from " + lost)) << out.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("data/Ombrix.db"));
    EXPECT_TRUE(ODBC_DSN::isComplete("Ombrix"));
    EXPECT_TRUE(QFileInfo(env().path("data/Ombrix.db")).isFile());
    EXPECT_EQ(run({}).code, 0);
}

TEST_F(SetupDb, EntryWithoutADatabaseFileIsRefusedUntilRepointed)
{
    // What an interrupted write of an earlier version left behind.
    {
        QFile ini(env().odbcIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Ombrix]\nDriver=SQLite3\nRMAL=\n");
    }
    const Result refused = run({});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("names no database file")) << refused.err.toStdString();
    const Result repointed = run({"--repoint"});
    EXPECT_EQ(repointed.code, 0) << repointed.err.toStdString();
    EXPECT_TRUE(repointed.out.contains("created from the template")) << repointed.out.toStdString();
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("data/Ombrix.db"));
    EXPECT_TRUE(ODBC_DSN::isComplete("Ombrix"));
}

TEST_F(SetupDb, BaseFolderDefaultsToTheUsersDataFolderNotTheProgramFolder)
{
    const QString xdg = env().path("xdg");
    QStringList e = bareEnvironment();
    e << "ODBCINI=" + env().odbcIni() << "XDG_DATA_HOME=" + xdg;
    const Result r = run({}, e);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Base folder:  " + xdg + "/Ombrix\n")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(xdg + "/Ombrix/data/Ombrix.db").isFile());
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), xdg + "/Ombrix/data/Ombrix.db");
}
