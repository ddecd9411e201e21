// The suite's programs on a database that is missing or not theirs, and their usage lines: each
// refuses with the reason and the set-up command, and changes nothing.
#include "ODBC_DSN.h"
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <unistd.h>

namespace {
struct Result {
    int code = -1;
    QString out, err;
    qint64 ms = 0;
};

const QString kBin = QStringLiteral(OMBRIX_BINARY_DIR "/bin/");

// A file, or a folder and its files, made read-only for this process's user: by their modes for a
// user that modes bind, by a read-only bind mount for root, whom modes do not bind.
class ReadOnlyPlace {
public:
    explicit ReadOnlyPlace(const QString &path) : m_path(path)
    {
        if (::geteuid() != 0) {
            setModes(false);
            m_byMode = m_held = true;
            return;
        }
        if (!mount({"--bind", path, path}))
            return;
        m_mounted = true;
        m_held = mount({"-o", "remount,bind,ro", path});
    }
    ~ReadOnlyPlace()
    {
        if (m_mounted)
            mount({m_path}, "umount");
        if (m_byMode)
            setModes(true);
    }
    bool held() const { return m_held; }
    QString why() const { return "root, and no read-only bind mount could be made here: " + m_why; }

private:
    void setModes(bool writable)
    {
        const QFileDevice::Permissions file = QFileDevice::ReadOwner | (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
        if (!QFileInfo(m_path).isDir()) {
            QFile::setPermissions(m_path, file);
            return;
        }
        for (const QFileInfo &f : QDir(m_path).entryInfoList(QDir::Files))
            QFile::setPermissions(f.filePath(), file);
        QFile::setPermissions(m_path, file | QFileDevice::ExeOwner);
    }
    bool mount(const QStringList &args, const QString &program = "mount")
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            m_why = QString::fromLocal8Bit(p.readAll()).trimmed();
        return ok;
    }
    QString m_path, m_why;
    bool m_held = false, m_mounted = false, m_byMode = false;
};

// The programs that open the database at their start, and what each is started with.
const QStringList kDoorPrograms = {"ombrix_p", "ombrix_t", "ombrix_s", "ombrix_replay", "ombrix_eMS"};
QStringList doorArguments(const QString &program)
{
    if (program == "ombrix_s")
        return {};
    if (program == "ombrix_eMS")
        return {"--name", QStringLiteral("ombrix.test.door%1").arg(QCoreApplication::applicationPid())};
    if (program == "ombrix_replay")
        return {"--site", "1", QStringLiteral(OMBRIX_SOURCE_DIR "/tests/foundation/CMakeLists.txt")};
    return {"1"};
}
}

class ProgramsOnBadDatabase : public OmbrixTest {
public:
    ProgramsOnBadDatabase() { openDatabase = false; }

protected:
    Result run(const QString &program, const QStringList &args, QStringList environment = {})
    {
        return runIn(kBin + program, args, environment);
    }
    Result runIn(const QString &path, const QStringList &args, QStringList environment = {})
    {
        QProcess p;
        if (environment.isEmpty())
            environment = env().processEnvironment();
        p.setEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        p.start(path, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << path.toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError()),
                clock.elapsed()};
    }
    // A folder with the launcher and, as the site manager it starts beside it, a stand-in that only
    // notes its start.
    QString launcherWithStandIn()
    {
        const QString folder = env().path("launcher");
        QDir().mkpath(folder);
        QFile::copy(kBin + "ombrix", folder + "/ombrix");
        QFile::copy(QStringLiteral(STANDIN_SITEMANAGER_PATH), folder + "/ombrix_s");
        return folder;
    }
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ProgramsOnBadDatabase, EachProgramRefusesAMissingOrForeignDatabaseWithTheReasonAndTheSetUp)
{
    enum Setup { MissingFile, NoDataSource, Foreign, Garbage, Empty, NoTables };
    const struct {
        Setup setup;
        QStringList says;
    } cases[] = {
        {MissingFile, {"Gone.db", "does not exist", "ombrix_setupdb", "--repoint"}},
        {NoDataSource, {"is not set up", "ombrix_setupdb"}},
        {Foreign, {"not an Ombrix database", "Ombrix.db", "Move that file away", "ombrix_setupdb"}},
        {Garbage, {"not a readable SQLite database", "Move that file away", "ombrix_setupdb"}},
        {Empty, {"is empty (0 bytes); it was left unchanged", "ombrix_setupdb"}},
        {NoTables, {"is empty (no tables); it was left unchanged", "ombrix_setupdb"}},
    };
    const QString data = env().path("data");
    const QString defaultFile = data + "/Ombrix.db";
    for (const auto &c : cases) {
        for (const QString &program : kDoorPrograms) {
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
            if (c.setup == Empty) {
                QFile f(defaultFile);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
            if (c.setup == NoTables) { // an SQLite file with a header and no table, not in WAL mode
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "notables");
                    db.setDatabaseName(defaultFile);
                    ASSERT_TRUE(db.open());
                    ASSERT_TRUE(QSqlQuery(db).exec("PRAGMA user_version = 7"));
                    db.close();
                }
                QSqlDatabase::removeDatabase("notables");
            }
            if (c.setup == Foreign || c.setup == Garbage || c.setup == Empty || c.setup == NoTables)
                ASSERT_TRUE(ODBC_DSN::CreateDSN("Ombrix", defaultFile));
            const QByteArray before = bytes(defaultFile);

            const Result r = run(program, doorArguments(program));
            EXPECT_NE(r.code, 0) << r.err.toStdString();
            for (const QString &text : c.says)
                EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << " not in: " << r.err.toStdString();
            EXPECT_LT(r.ms, 15000);
            EXPECT_FALSE(r.err.contains("QStandardPaths") || r.err.contains("This plugin")) << r.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(data + "/Gone.db"));
            EXPECT_EQ(bytes(defaultFile), before);
            EXPECT_EQ(QFileInfo::exists(defaultFile),
                      c.setup == Foreign || c.setup == Garbage || c.setup == Empty || c.setup == NoTables);
            EXPECT_EQ(ODBC_DSN::entryExists("Ombrix"), c.setup != NoDataSource);
            if (c.setup == NoDataSource)
                EXPECT_FALSE(QFileInfo::exists(env().odbcIni())) << "a refusal leaves no data-source file behind";
        }
    }
}

// Every program at its door: no argument, --help, an unknown option and a bad id (or an argument a
// program without ids does not take). A usage error is status 2 with the reason on the first line
// of standard error; --help is the usage on standard output and status 0. Nothing is set up here
// (no data source, no database), so a program that gets past its door refuses with status 1.
TEST_F(ProgramsOnBadDatabase, EveryProgramAtItsDoor)
{
    const QString launcherFolder = launcherWithStandIn();
    const struct {
        QString program;
        QStringList args;
        int code;
        bool onOut;
        QString first; // the start of the first line
    } cases[] = {
        {"ombrix_p", {}, 2, false, "ombrix_p: no site id given"},
        {"ombrix_p", {"--help"}, 0, true, "Usage: ombrix_p <site id>"},
        {"ombrix_p", {"--bogus"}, 2, false, "ombrix_p: unknown option --bogus"},
        {"ombrix_p", {"north"}, 2, false, "ombrix_p: north is not a site id (a number of 1 or more)"},
        {"ombrix_p", {"0"}, 2, false, "ombrix_p: 0 is not a site id"},
        {"ombrix_p", {"-5"}, 2, false, "ombrix_p: -5 is not a site id"},
        {"ombrix_p", {"42"}, 1, false, "ombrix_p: The data source \"Ombrix\" is not set up"},
        {"ombrix_t", {}, 2, false, "ombrix_t: no site id given"},
        {"ombrix_t", {"--help"}, 0, true, "Usage: ombrix_t <site id>"},
        {"ombrix_t", {"--bogus"}, 2, false, "ombrix_t: unknown option --bogus"},
        {"ombrix_t", {"abc"}, 2, false, "ombrix_t: abc is not a site id (a number of 1 or more)"},
        {"ombrix_t", {"-5"}, 2, false, "ombrix_t: -5 is not a site id"},
        {"ombrix_s", {}, 1, false, "ombrix_s: "},
        {"ombrix_s", {"--help"}, 0, true, "Usage: ombrix_s [--help]"},
        {"ombrix_s", {"--bogus"}, 2, false, "ombrix_s: unknown option --bogus"},
        {"ombrix_s", {"7"}, 2, false, "ombrix_s: it takes no argument (7)"},
        {"ombrix_eMS", {}, 2, false, "ombrix_eMS: --name <bus name> is needed"},
        {"ombrix_eMS", {"--help"}, 0, true, "Usage: ombrix_eMS --name <bus name>"},
        {"ombrix_eMS", {"--bogus"}, 2, false, "ombrix_eMS: unknown option --bogus"},
        {"ombrix_eMS", {"--name", "bad name"}, 2, false, "ombrix_eMS: bad name is no valid bus name"},
        {"ombrix_eMS", {"--name"}, 2, false, "ombrix_eMS: --name needs a bus name after it"},
        {"TrellonServerEx", {}, 2, false, "TrellonServerEx: --name <bus name> is needed"},
        {"TrellonServerEx", {"--help"}, 0, true, "Usage: TrellonServerEx --name <bus name>"},
        {"TrellonServerEx", {"--bogus"}, 2, false, "TrellonServerEx: unknown option --bogus"},
        {"TrellonServerEx", {"--name", "ombrix.test.x", "--client", "no name"}, 2, false,
         "TrellonServerEx: no name is no valid bus name"},
        {"Dbshift", {}, 1, false, "Dbshift: "},
        {"Dbshift", {"--help"}, 0, true, "Usage: Dbshift"},
        {"Dbshift", {"--bogus"}, 2, false, "Dbshift: unknown option --bogus"},
        {"Dbshift", {"old.mdb"}, 2, false, "Dbshift: it takes no argument (old.mdb)"},
        {"launcher/ombrix", {}, 0, false, "ombrix: the getting-started window is not shown without a display"},
        {"ombrix", {"--help"}, 0, true, "Usage: ombrix"},
        {"ombrix", {"--bogus"}, 2, false, "ombrix: unknown option --bogus"},
        {"ombrix", {"1"}, 2, false, "ombrix: it takes no argument (1)"},
        {"vorn/Corbel/Corbelctrl", {}, 2, false, "Corbelctrl: no command given"},
        {"vorn/Corbel/Corbelctrl", {"--help"}, 0, true, "Usage: Corbelctrl Start|Stop|HALT"},
        {"vorn/Corbel/Corbelctrl", {"--bogus"}, 2, false, "Corbelctrl: unknown command --bogus"},
        {"vorn/Corbel/Corbelctrl", {"start"}, 2, false, "Corbelctrl: unknown command start"},
        {"ombrix_setupdb", {"--help"}, 0, true, "Usage: ombrix_setupdb"},
        {"ombrix_setupdb", {"--bogus"}, 2, false, "ombrix_setupdb: unknown argument \"--bogus\""},
        {"ombrix_setupdb", {"--import-alarm-types"}, 2, false, "ombrix_setupdb: a file name must follow"},
        {"ombrix_setupdb", {}, 0, true, "Base folder:"}, // last: it sets the database up
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.program + " " + c.args.join(' ')).toStdString());
        const Result r = c.program.startsWith("launcher/") ? runIn(launcherFolder + "/ombrix", c.args) : run(c.program, c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        const QString first = (c.onOut ? r.out : r.err).section('\n', 0, 0);
        EXPECT_TRUE(first.startsWith(c.first)) << first.toStdString() << "\n" << r.err.toStdString();
        if (c.code == 2)
            EXPECT_TRUE(r.err.contains("--help says more")) << r.err.toStdString();
        if (c.code == 0 && c.onOut)
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        if (c.program != "ombrix_setupdb")
            EXPECT_FALSE(QFileInfo::exists(env().path("data/Ombrix.db")));
        // A refusal leaves no lock file beside a data-source file that does not exist.
        if (!QFileInfo::exists(env().odbcIni()))
            EXPECT_FALSE(QFileInfo::exists(env().odbcIni() + ".lock"));
        EXPECT_LT(r.ms, 10000);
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
// so (here on the way to their refusal of the missing database); the converter and the launcher,
// whose windows nobody could work, say so and end at once.
TEST_F(ProgramsOnBadDatabase, WithoutADisplayTheProgramsRunOffscreenAndSaySo)
{
    QStringList environment = env().processEnvironment();
    environment.removeIf([](const QString &v) {
        return v.startsWith(QLatin1String("QT_QPA_PLATFORM=")) || v.startsWith(QLatin1String("DISPLAY="))
            || v.startsWith(QLatin1String("WAYLAND_DISPLAY="));
    });
    const QString launcherFolder = launcherWithStandIn();
    const struct {
        QString path, name;
        QStringList args;
        int code;
        QString says;
    } cases[] = {
        {kBin + "ombrix_p", "ombrix_p", {"42"}, 1, "ombrix_setupdb"},
        {kBin + "ombrix_t", "ombrix_t", {"42"}, 1, "ombrix_setupdb"},
        {kBin + "Dbshift", "Dbshift", {}, 1, "needs a display"},
        {launcherFolder + "/ombrix", "ombrix", {}, 0, "the getting-started window is not shown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Result r = runIn(c.path, c.args, environment);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.name + ": no display (DISPLAY and WAYLAND_DISPLAY unset): runs offscreen")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_LT(r.ms, 5000);
    }
    // The converter names the preset new database that the set-up has not made yet.
    const Result r = run("Dbshift", {}, environment);
    EXPECT_TRUE(r.err.contains(env().path("data/Ombrix.db") + " does not exist yet: ombrix_setupdb creates it")) << r.err.toStdString();
    // The launcher took the window's default: shown again next time.
    EXPECT_EQ(SettingsStore::GetSetting("Ombrix", "System", "ShowIntro"), "1");
}

// A database every program could read but none could write: each refuses it at its start in one
// sentence that names the file and what to do, and leaves it as it was. The set-up says what it
// did to a file it found empty.
TEST_F(ProgramsOnBadDatabase, ADatabaseThatCannotBeWrittenIsRefusedAtEveryDoorInOneSentence)
{
    QProcess setup;
    setup.setEnvironment(env().processEnvironment());
    const QString file = env().path("data/Ombrix.db");
    QDir().mkpath(env().path("data"));
    QFile(file).open(QIODevice::WriteOnly); // 0 bytes
    setup.start(SETUPDB_PATH, {});
    ASSERT_TRUE(setup.waitForFinished(30000));
    ASSERT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    const QString said = QString::fromLocal8Bit(setup.readAllStandardOutput());
    EXPECT_TRUE(said.contains(file + " (existing but empty (no tables): created in it from the template)")) << said.toStdString();

    // The file alone (it still opens, for reading), then its folder too.
    for (const QString &place : {file, env().path("data")}) {
        SCOPED_TRACE(place.toStdString());
        const ReadOnlyPlace readOnly(place);
        if (!readOnly.held())
            GTEST_SKIP() << readOnly.why().toStdString();
        const QByteArray before = bytes(file);
        for (const QString &program : kDoorPrograms) {
            SCOPED_TRACE(program.toStdString());
            const Result r = run(program, doorArguments(program));
            EXPECT_EQ(r.code, program == "ombrix_replay" ? 2 : 1) << r.err.toStdString(); // the replay tool's database error
            EXPECT_TRUE(r.err.contains("The database file " + file + " of the data source Ombrix cannot be used"))
                << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("read-only")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("Make the file and its folder writable for this user")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("--repoint")) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("[unixODBC]") || r.err.contains("[SQLite]")) << r.err.toStdString();
            EXPECT_EQ(r.err.count("cannot be used"), 1) << r.err.toStdString();
            EXPECT_LT(r.ms, 15000);
            EXPECT_EQ(bytes(file), before);
        }
    }
}
