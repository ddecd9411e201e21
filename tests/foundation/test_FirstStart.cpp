// Several programs started at once on a fresh base folder and a fresh data-source file.
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {
// A list of pairs, not a map, so that a key written twice stays visible to the comparison.
struct IniSection {
    QString name;
    QList<QPair<QString, QString>> keys;
};

// The sections of an INI file as they stand on disk, in order, duplicates kept.
QList<IniSection> readIni(const QString &file)
{
    QList<IniSection> out;
    QFile f(file);
    // A missing file gives no sections, which the caller's size check then reports.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        // Trimming also removes a carriage return left by the split on line feeds.
        const QString line = QString::fromLocal8Bit(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        // A key before the first header goes into a nameless section, so stray lines show up as an
        // extra section instead of vanishing.
        if (out.isEmpty())
            out.append({QString(), {}});
        // Without an equals sign the index is -1; left(-1) returns the whole line as the key, and
        // the value stays empty. "Timeout=5000" gives "Timeout" and "5000".
        const int eq = line.indexOf(QLatin1Char('='));
        out.last().keys.append({line.left(eq).trimmed(), eq < 0 ? QString() : line.mid(eq + 1).trimmed()});
    }
    return out;
}

// Flattens the sections into one line for failure messages.
QString describe(const QList<IniSection> &ini)
{
    QString text;
    for (const IniSection &s : ini) {
        text += QLatin1Char('[') + s.name + QStringLiteral("] ");
        for (const auto &kv : s.keys)
            text += kv.first + QLatin1Char('=') + kv.second + QLatin1Char(' ');
    }
    return text;
}
}

class FirstStart : public OmbrixTest {
public:
    FirstStart() { openDatabase = false; }
};

TEST_F(FirstStart, ProgramsStartedAtOnceLeaveOneIntactDataSourceAndAllSucceed)
{
    // A clash between starting programs depends on timing, so the start is repeated with new files
    // each time. The loop stops at the first failed trial.
    constexpr int kTrials = 20;
    constexpr int kProcesses = 5;
    for (int trial = 0; trial < kTrials && !HasFailure(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString base = QDir(dir.path()).filePath("base"); // missing: the programs make it
        const QString ini = QDir(dir.path()).filePath("odbc.ini");
        // The children get their own environment, so this process keeps its settings. The base
        // folder and data-source file are new in each trial, while the configuration folder is the
        // fixture's and is shared by the trials.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("OMBRIX_HOME", base);
        e.insert("ODBCINI", ini);
        e.insert("XDG_CONFIG_HOME", env().path("config"));

        // QProcess cannot be copied or moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < kProcesses; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setProcessEnvironment(e);
            // start() does not wait for the program to finish, so the five runs overlap. Waiting
            // inside this loop would run them one after another and remove the contest.
            programs.back()->start(SETUPDB_PATH, {});
        }
        for (auto &p : programs) {
            ASSERT_TRUE(p->waitForFinished(60000));
            // Read before the exit code is checked, so that the program's own message can go into
            // the failure text.
            const QByteArray err = p->readAllStandardError();
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(p->readAllStandardOutput().contains(QDir(base).filePath("data/Ombrix.db").toLocal8Bit()));
        }

        // The shared database and the communication server's definition database, each once.
        const QList<IniSection> sections = readIni(ini);
        // Two programs that both added an entry would leave a third section, since readIni keeps
        // duplicates. The assertion also protects the indexing below.
        ASSERT_EQ(sections.size(), 2) << describe(sections).toStdString();
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? "Ombrix" : "Trellon";
            EXPECT_EQ(sections[i].name, name);
            const QList<QPair<QString, QString>> expected{
                {"Driver", "SQLite3"}, {"Description", "Ombrix - " + name},
                {"Database", QDir(base).filePath("data/" + name + ".db")}, {"Timeout", "5000"},
                {"JournalMode", "WAL"}, {"SyncPragma", "NORMAL"}, {"FKSupport", "1"}};
            auto keys = sections[i].keys;
            // Sorting makes the order of keys irrelevant, while a missing, doubled or torn key
            // still makes the lists differ.
            std::sort(keys.begin(), keys.end());
            auto want = expected;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(keys, want) << describe(sections).toStdString();
        }
    }
}

// Leaves the fixture's database setting alone, because the first test starts from an open
// connection.
class DataSourceFile : public OmbrixTest {
protected:
    // Runs a program to its end and returns its standard output. Entries in extraEnv come after
    // the fixture's environment, so a variable named in both takes the value from extraEnv.
    QString run(const QStringList &args, const QStringList &extraEnv = {}, const QString &program = SETUPDB_PATH)
    {
        QProcess p;
        p.setEnvironment(env().processEnvironment() + extraEnv);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    // Asks SQLite which file the connection really has open, independently of what the data source
    // says.
    QString openedFile() { return scalar("SELECT file FROM pragma_database_list WHERE name = 'main'").toString(); }
};

TEST_F(DataSourceFile, ReadsAndReopensSeeAChangeThatAnotherProgramMadeAtOnce)
{
    ASSERT_EQ(openedFile(), env().path("data/Ombrix.db"));
    ASSERT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), env().path("data/Ombrix.db"));
    // Another program re-points the data source at the default database of another base folder.
    const QString other = env().path("other");
    // The change is made by a separate process, so a value remembered in this one would now be out
    // of date.
    run({"--repoint"}, {"OMBRIX_HOME=" + other});
    EXPECT_EQ(ODBC_DSN::databaseFile("Ombrix").value_or(""), other + "/data/Ombrix.db");
    // An open connection stays on the file it was opened with; only closing and opening again can
    // follow the new entry.
    OmbrixADODB::CloseConnection();
    ASSERT_TRUE(OmbrixADODB::OpenConnection());
    EXPECT_EQ(openedFile(), other + "/data/Ombrix.db");
}

TEST_F(DataSourceFile, EntryLeftHalfWrittenByAKilledProgramIsMendedByTheNextStart)
{
    // Closed first, so that each OpenConnection below has to go through the data source again.
    OmbrixADODB::CloseConnection();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess writer;
        writer.setEnvironment(env().processEnvironment());
        writer.start(DBCHILD_PATH, {"rewrite"});
        // The writer's first line of output shows that it is running. Without this wait the short
        // delay could pass before it wrote anything.
        while (!writer.canReadLine())
            ASSERT_TRUE(writer.waitForReadyRead(10000)) << "the writer did not start";
        // Killed in the middle of its writes: nearly all its time is spent inside them.
        QDeadlineTimer busy(20 + 15 * round);
        // The delay grows from 20 to 80 milliseconds in steps of 15, so the rounds interrupt the
        // writer at different moments.
        while (!busy.hasExpired())
            writer.waitForFinished(5);
        // kill() gives the writer no chance to finish or tidy up its current write.
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));

        QString error;
        // Opening is the only repair step: it has to succeed on whatever the killed writer left.
        ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
        EXPECT_TRUE(ODBC_DSN::isComplete("Ombrix"));
        const QString file = ODBC_DSN::databaseFile("Ombrix").value_or("");
        // Which file the entry names depends on the moment of the kill, so three are accepted; the
        // connection must then be on exactly that one.
        EXPECT_TRUE(file == env().path("data/Ombrix.db") || file == env().path("data/a.db")
                    || file == env().path("data/b.db")) << file.toStdString();
        EXPECT_EQ(openedFile(), file);
        OmbrixADODB::CloseConnection();
    }
}
