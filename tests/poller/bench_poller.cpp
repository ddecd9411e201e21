// The poller's own cost during a poll of 8 data kinds against the console simulator on loopback
// TCP: CPU time (user + system) against the run's wall time, and peak resident memory.
#include "ConsoleFixtures.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Handed to the poller below, so that it runs with the variables set at the start of main().
extern char **environ;
namespace rb = ReplyBuilder;

namespace {
constexpr int kSite = 70;

QByteArray inventoryReply()
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    return rb::computer("i20100", data);
}

bool exec(const QString &sql, const QVariantList &params = {}) { return OmbrixADODB::ExecuteSqlNoRet(sql, params); }
}

// The order matters: the environment, the database, the replies, the simulator, then the site row
// that needs the simulator's port, and the poller last. The exit code is 0 only when the limits at
// the end hold.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir, fixtures;
    // These must point into the temporary folder before the connection is opened and the poller
    // started, as both are meant to work on the bench's own database.
    qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
    qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QString error;
    OmbrixADODB::AllowDatabaseCreation(true);
    if (!OmbrixADODB::OpenConnection(QString(), &error)) qFatal("%s", qPrintable(error));

    // Replies of the first commands and of the M1 lists of the 8 kinds.
    const char *commands[] = {"i11300", "i90200", "i20B00", "i11100", "i11200", "i20700", "i20200", "i50201",
                              "i50202", "i50203", "i50204", "i20400", "i60100", "i60200", "i60400", "i60700",
                              "i60900", "i61200", "i62100", "i62300", "i62800", "i62900", "i50301", "i50302",
                              "i50303", "i50304", "i51700", "i50F00", "i35100"};
    for (const char *c : commands) ConsoleFixtures::writeReply(fixtures.path(), c, rb::computer(c));
    ConsoleFixtures::writeReply(fixtures.path(), "i20100", inventoryReply());

    QProcess console;
    console.start(QCoreApplication::applicationDirPath() + "/consolesim", {"--fixtures", fixtures.path(), "--port", "0"});
    quint16 port = 0;
    QByteArray out;
    // The port line may arrive in pieces, so output is gathered until the line feed after the port
    // is there; reading too soon could take 40 for 40123. The marker searched for is 14 characters
    // long, hence at + 14. Ten seconds without output, or an early end of the simulator, leaves
    // port at 0 and stops the bench.
    while (!port && console.waitForReadyRead(10000)) {
        out += console.readAllStandardOutput();
        const int at = out.indexOf("tcp 127.0.0.1:");
        const int end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end > 0) port = quint16(out.mid(at + 14, end - at - 14).trimmed().toUInt());
    }
    if (!port) qFatal("consolesim did not start");

    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort], [QuickConnect],"
         " [GEXD]) VALUES (?, 'Bench', '3', '3', '127.0.0.1', ?, -1, -1)",
         {kSite, port});
    for (int t = 1; t <= 2; ++t)
        exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)", {kSite, t});
    // A minute in the past makes the rows due at once and gives the count of moved rows below its
    // starting point.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    for (const char *kind : {"0", "1", "4", "5", "6", "8", "9", "10"})
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, ?, '2', 3, 0, 0, 0, ?, 1, 0)",
             {kSite, due, kind, due.addSecs(-3600)});

    const QByteArray program = (QCoreApplication::applicationDirPath() + "/ombrix_p").toLocal8Bit();
    const QByteArray site = QByteArray::number(kSite);
    // The program's name, its one argument and the closing null. The pointers reach into program
    // and site, which have to live until the spawn.
    char *args[] = {const_cast<char *>(program.constData()), const_cast<char *>(site.constData()), nullptr};
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    // Spawned without QProcess because wait4() then gives the CPU time and peak memory of this
    // child, with the simulator's share kept out.
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, args, environ) != 0) qFatal("cannot start ombrix_p");
    int status = 0;
    rusage use {};
    wait4(pid, &status, 0, &use);
    const double seconds = wall.elapsed() / 1000.0;
    const double cpu = use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
    // The eight rows began in the past, so a due time later than now means that the run moved the
    // row on.
    const int moved = [&] {
        Recordset rs;
        OmbrixADODB::ExecuteSqlWRet("SELECT count(*) FROM [Polling Queue] WHERE [Date & time] > ?", rs,
                                    {QDateTime::currentDateTime()});
        return rs.eof() ? 0 : int(rs.integer(QStringLiteral("count(*)")));
    }();
    console.terminate();
    console.waitForFinished(5000);
    const int alarms = [&] {
        Recordset rs;
        OmbrixADODB::ExecuteSqlWRet("SELECT count(*) FROM [Alarm Data] WHERE [Alarm Category] = '99'", rs);
        return rs.eof() ? 0 : int(rs.integer(QStringLiteral("count(*)")));
    }();
    // Linux counts ru_maxrss in KiB, so dividing by 1024 gives the MB shown, and 60 * 1024 below
    // is the limit of 60 MB.
    std::printf("poll of 8 data kinds: wall %.2f s, poller CPU %.3f s (%.1f%% of wall), peak RSS %.1f MB, rows moved %d/8, failure alarms %d\n",
                seconds, cpu, 100.0 * cpu / seconds, use.ru_maxrss / 1024.0, moved, alarms);
    // The CPU limit is a share of the run: a wall time of 20 s allows less than 2 s of CPU.
    const bool ok = moved == 8 && alarms == 0 && cpu < 0.10 * seconds && use.ru_maxrss < 60 * 1024;
    return ok ? 0 : 1;
}
