// The suite's programs on a database that is missing or not theirs, and their usage lines: each
// refuses with the reason and the set-up command, and changes nothing.
#include "ODBC_DSN.h"
#include "OmbrixFixture.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
struct Result {
    int code = -1;
    QString out, err;
    qint64 ms = 0;
};

const QString kBin = QStringLiteral(OMBRIX_BINARY_DIR "/bin/");
}

class ProgramsOnBadDatabase : public OmbrixTest {
public:
    ProgramsOnBadDatabase() { openDatabase = false; }

protected:
    Result run(const QString &program, const QStringList &args, QStringList environment = {})
    {
        QProcess p;
        if (environment.isEmpty())
            environment = env().processEnvironment();
        p.setEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        p.start(kBin + program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError()),
                clock.elapsed()};
    }
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ProgramsOnBadDatabase, EachProgramRefusesAMissingOrForeignDatabaseWithTheReasonAndTheSetUp)
{
    enum Setup { MissingFile, NoDataSource, Foreign, Garbage };
    const struct {
        Setup setup;
        QStringList says;
    } cases[] = {
        {MissingFile, {"Gone.db", "does not exist", "ombrix_setupdb", "--repoint"}},
        {NoDataSource, {"is not set up", "ombrix_setupdb"}},
        {Foreign, {"not an Ombrix database", "Ombrix.db", "Move that file away", "ombrix_setupdb"}},
        {Garbage, {"not a readable SQLite database", "Move that file away", "ombrix_setupdb"}},
    };
    const QString data = env().path("data");
    const QString defaultFile = data + "/Ombrix.db";
    for (const auto &c : cases) {
        for (const QString &program : {QStringLiteral("ombrix_p"), QStringLiteral("ombrix_t"), QStringLiteral("ombrix_s")}) {
            SCOPED_TRACE(program.toStdString() + " case " + std::to_string(c.setup));
            ODBC_DSN::RemoveDSN("Ombrix");
            QDir(data).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(data));
            if (c.setup == NoDataSource) // a user who never set one up has no data-source file
                ASSERT_TRUE(!QFileInfo::exists(env().odbcIni()) || QFile::remove(env().odbcIni()));
            if (c.setup == MissingFile)
                ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", data + "/Gone.db"));
            if (c.setup == Foreign)
                makeForeignDatabase(defaultFile);
            if (c.setup == Garbage) {
                QFile f(defaultFile);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'Z'));
            }
            if (c.setup == Foreign || c.setup == Garbage)
                ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", defaultFile));
            const QByteArray before = bytes(defaultFile);

            const Result r = run(program, program == "ombrix_s" ? QStringList() : QStringList{"1"});
            EXPECT_NE(r.code, 0) << r.err.toStdString();
            for (const QString &text : c.says)
                EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << " not in: " << r.err.toStdString();
            EXPECT_LT(r.ms, 15000);
            EXPECT_FALSE(r.err.contains("QStandardPaths") || r.err.contains("This plugin")) << r.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(data + "/Gone.db"));
            EXPECT_EQ(bytes(defaultFile), before);
            EXPECT_EQ(ODBC_DSN::entryExists("Ombrix"), c.setup != NoDataSource);
            if (c.setup == NoDataSource)
                EXPECT_FALSE(QFileInfo::exists(env().odbcIni())) << "a refusal leaves no data-source file behind";
        }
    }
}

TEST_F(ProgramsOnBadDatabase, UsageLinesAndHelp)
{
    const struct {
        QString program;
        QStringList args;
        int code;
        bool onOut;
        QString says;
    } cases[] = {
        {"ombrix_p", {}, 0, false, "Usage: ombrix_p <site id>"},
        {"ombrix_p", {"north"}, 0, false, "Usage: ombrix_p <site id>"},
        {"ombrix_t", {}, 0, false, "Usage: ombrix_t <site id>"},
        {"ombrix_t", {"0"}, 0, false, "Usage: ombrix_t <site id>"},
        {"ombrix_s", {"--help"}, 0, true, "Usage: ombrix_s [--help]"},
        {"ombrix_eMS", {"--help"}, 0, true, "usage: ombrix_eMS --name"},
        {"ombrix_eMS", {}, 2, false, "usage: ombrix_eMS --name"},
        {"TrellonServerEx", {"--help"}, 0, true, "usage: TrellonServerEx --name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.program + " " + c.args.join(' ')).toStdString());
        const Result r = run(c.program, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE((c.onOut ? r.out : r.err).startsWith(c.says)) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
    }
}

TEST_F(ProgramsOnBadDatabase, ABaseFolderThatIsAFileIsNamedAsSuch)
{
    const QString blocker = env().path("blocker");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList environment;
    for (const QString &kv : env().processEnvironment())
        if (!kv.startsWith("OMBRIX_HOME="))
            environment << kv;
    environment << "OMBRIX_HOME=" + blocker;
    const Result r = run("ombrix_s", {}, environment);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(blocker + " is not a folder")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("already running")) << r.err.toStdString();
}

TEST_F(ProgramsOnBadDatabase, ASiteThatDoesNotExistIsNamed)
{
    QProcess setup;
    setup.setEnvironment(env().processEnvironment());
    setup.start(SETUPDB_PATH, {});
    ASSERT_TRUE(setup.waitForFinished(30000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    for (const QString &program : {QStringLiteral("ombrix_p"), QStringLiteral("ombrix_t")}) {
        SCOPED_TRACE(program.toStdString());
        const Result r = run(program, {"42"});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("Site 42 does not exist.")) << r.err.toStdString();
    }
}

// The programs with windows, started with no display and no QT_QPA_PLATFORM, run offscreen and say
// so (here on the way to their usage line).
TEST_F(ProgramsOnBadDatabase, WithoutADisplayTheProgramsRunOffscreenAndSaySo)
{
    QStringList environment = env().processEnvironment();
    environment.removeIf([](const QString &v) {
        return v.startsWith(QLatin1String("QT_QPA_PLATFORM=")) || v.startsWith(QLatin1String("DISPLAY="))
            || v.startsWith(QLatin1String("WAYLAND_DISPLAY="));
    });
    for (const QString program : {QStringLiteral("ombrix_p"), QStringLiteral("ombrix_t")}) {
        SCOPED_TRACE(program.toStdString());
        const Result r = run(program, {}, environment);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.err.contains(program + ": no display (DISPLAY and WAYLAND_DISPLAY unset): runs offscreen")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Usage: " + program)) << r.err.toStdString();
    }
}
