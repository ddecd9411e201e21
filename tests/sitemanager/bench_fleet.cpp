// The site manager's cost per site: the real ombrix_s on generated fleets (sites in groups of 20,
// `due` of them with a due item in a running poll), with vornsim as a web application that answers
// at once. Reports, per fleet, the start-up time to "ombrix_s: running", the CPU the process
// takes per second while it runs (its ticks, the marker rounds of the tree every 30 s, the launch
// passes), the longest stretch its window's thread was kept busy (the CPU of that stretch: one tick
// or one burst of events the window could not answer in), and its resident memory.
// Then, on the first fleet, the pollers it starts an hour, counted: the due items wait for a poll
// and a stand-in poller notes each start.
//   bench_fleet [--sites N,N,...] [--seconds S] [--due N] [--poller-seconds S] [--closing] [--programs DIR]
//               [--under CMD] [--log FILE]
//   (default 1000,10000,100000 sites, 65 s, 100 due, 120 s of poller starts; 0 leaves them out)
// --closing: the stand-in closes each connection after its answer (else it keeps them, as a web
// server does). --programs: the folder of ombrix_s and the programs it starts (default: this build's).
// --under: a command line the site manager runs under (a profiler), split at blanks. --log: a
// file the site manager's output is added to.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <csignal>
#include <unistd.h>

namespace {
bool g_closing = false; // the stand-in closes each connection after its answer
int g_due = 100;
QString g_programs = QStringLiteral(OMBRIX_BINARY_DIR "/bin");
QStringList g_under;
QString g_log; // the site manager's output, when asked

QString bin(const QString &name) { return QStringLiteral(OMBRIX_BINARY_DIR "/bin/") + name; }
QString program(const QString &name) { return g_programs + QLatin1Char('/') + name; }

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool waitFor(QProcess &p, const QByteArray &line, QByteArray &seen, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!seen.contains(line)) {
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(50);
        seen += p.readAllStandardOutput();
    }
    return true;
}

// utime + stime of a process in ms, and its resident memory in MB.
double cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The main thread's time on a processor and waiting for one, in ns (the thread is busy for both).
bool threadTimes(qint64 pid, qint64 &cpu, qint64 &waiting)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    cpu = fields.value(0).toLongLong();
    waiting = fields.value(1).toLongLong();
    return true;
}

// Samples the window's thread every few ms: a stretch is a run of samples in which the thread never
// went back to wait for events; its CPU is what one tick (or one burst of events) cost.
struct BusyStretches {
    qint64 lastCpu = -1, lastWaiting = 0, lastWall = 0;
    qint64 stretchCpu = 0, longestCpu = 0;
    void sample(qint64 pid, qint64 wallNs)
    {
        qint64 cpu = 0, waiting = 0;
        if (!threadTimes(pid, cpu, waiting))
            return;
        if (lastCpu >= 0) {
            const qint64 dCpu = cpu - lastCpu, dBusy = dCpu + waiting - lastWaiting, dWall = wallNs - lastWall;
            stretchCpu += dCpu;
            longestCpu = qMax(longestCpu, stretchCpu);
            if (dBusy * 10 < dWall * 9) // the thread waited for events in this sample
                stretchCpu = 0;
        }
        lastCpu = cpu;
        lastWaiting = waiting;
        lastWall = wallNs;
    }
};

double rssMB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

bool fillFleet(const QString &dbFile, int sites)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fleet"));
    db.setDatabaseName(dbFile);
    if (!db.open())
        return false;
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    const int groups = qMax(1, sites / 20);
    QSqlQuery gi(db), gd(db), si(db);
    gi.prepare(QStringLiteral("INSERT INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)"));
    gd.prepare(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)"));
    si.prepare(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove], [Type]) VALUES (?, ?, 0, '1')"));
    for (int g = 0; g < groups; ++g) {
        gi.addBindValue(10 + g);
        gi.addBindValue(QStringLiteral("Region %1").arg(g));
        gi.exec();
        gd.addBindValue(10 + g);
        gd.addBindValue(2);
        gd.addBindValue(0);
        gd.exec();
    }
    for (int s = 0; s < sites; ++s) {
        si.addBindValue(100 + s);
        si.addBindValue(QStringLiteral("Station %1").arg(s));
        if (!si.exec()) {
            std::fprintf(stderr, "site row: %s\n", qPrintable(si.lastError().text()));
            return false;
        }
        gd.addBindValue(10 + s % groups);
        gd.addBindValue(10 + s % groups);
        gd.addBindValue(100 + s);
        gd.exec();
    }
    const bool ok = q.exec(QStringLiteral("COMMIT"));
    q = QSqlQuery();
    gi = QSqlQuery();
    gd = QSqlQuery();
    si = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fleet"));
    return ok;
}

// Once the site manager runs (its start-up builds the queue anew): `g_due` sites spread over the
// fleet get a due item that polls are at work on, four of them the items being collected, the
// others waiting in their polls. Every tick then reads the queue with polls running, and no launch
// pass takes the tick away.
bool addDueItems(const QString &dbFile, int sites, bool inProcess)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("due"));
        db.setDatabaseName(dbFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const QString past = QDateTime::currentDateTime().addSecs(-120).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const int step = g_due > 0 ? qMax(1, sites / g_due) : 1;
            for (int i = 0; ok && i < g_due && i * step < sites; ++i) {
                q.prepare(QStringLiteral("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                                         " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period])"
                                         " VALUES (?, ?, '4', '0', 3, 0, ?, ?, ?, '1')"));
                q.addBindValue(100 + i * step);
                q.addBindValue(past);
                q.addBindValue(inProcess ? 1 : 0);
                q.addBindValue(inProcess && i < 4 ? 1 : 0);
                q.addBindValue(past);
                ok = q.exec();
            }
            ok = q.exec(QStringLiteral("COMMIT")) && ok;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("due"));
    return ok;
}

// The starts a run's stand-in poller noted, as seconds since the epoch.
QList<double> pollerStarts(const QString &file)
{
    QList<double> starts;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                starts << line.trimmed().toDouble();
    return starts;
}

// countPollers: the due items wait for a poll and the site manager starts a stand-in poller for
// them, which notes its start and ends at once; the starts an hour are counted from those notes.
bool runFleet(int sites, int seconds, bool countPollers = false)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString starts = dir.path() + QStringLiteral("/poller-starts");
    if (countPollers) {
        const QString programs = dir.path() + QStringLiteral("/programs");
        QDir().mkpath(programs);
        QFile poller(programs + QStringLiteral("/ombrix_p"));
        poller.open(QIODevice::WriteOnly);
        poller.write("#!/bin/sh\ndate +%s.%N >> '" + starts.toLocal8Bit() + "'\n");
        poller.close();
        poller.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("OMBRIX_CHILD_PROGRAM_FOLDER"), programs);
    }
    env.insert(QStringLiteral("OMBRIX_HOME"), dir.path());
    env.insert(QStringLiteral("ODBCINI"), dir.path() + QStringLiteral("/odbc.ini"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.start(program(QStringLiteral("ombrix_setupdb")), {});
    if (!setup.waitForFinished(60000) || setup.exitCode() != 0) {
        std::fprintf(stderr, "ombrix_setupdb failed: %s\n", setup.readAllStandardError().constData());
        return false;
    }
    if (!fillFleet(dir.path() + QStringLiteral("/data/Ombrix.db"), sites))
        return false;

    // vornsim answers every question about unviewed alarms at once.
    const quint16 http = freePort();
    const QString behaviour = dir.path() + QStringLiteral("/vorn.ini");
    QFile b(behaviour);
    b.open(QIODevice::WriteOnly);
    b.write("[UnviewedAlarmsExist]\nreply=NONE\n");
    b.close();
    QProcess vorn;
    QStringList vornArgs{QStringLiteral("--port"), QString::number(http), QStringLiteral("--behaviour"), behaviour,
                         QStringLiteral("--record"), qEnvironmentVariable("BENCH_RECORD", QStringLiteral("/dev/null"))};
    if (!g_closing)
        vornArgs << QStringLiteral("--keep-alive");
    vorn.start(bin(QStringLiteral("vornsim")), vornArgs);
    QByteArray vornOut;
    if (!waitFor(vorn, "ready", vornOut, 10000)) {
        std::fprintf(stderr, "vornsim did not start\n");
        return false;
    }
    {
        QSettings s(dir.path() + QStringLiteral("/config/Ombrix/Ombrix.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Vorn/HTTPPort"), QString::number(http));
        s.setValue(QStringLiteral("Vorn/ListenerPort"), QString::number(freePort()));
    }

    QProcess sm;
    sm.setProcessEnvironment(env);
    sm.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    if (g_under.isEmpty())
        sm.start(program(QStringLiteral("ombrix_s")), {});
    else
        sm.start(g_under.first(), g_under.mid(1) << program(QStringLiteral("ombrix_s")));
    QByteArray out;
    if (!waitFor(sm, "ombrix_s: running", out, g_under.isEmpty() ? 120000 : 1200000)) {
        std::fprintf(stderr, "ombrix_s did not reach running: %s\n", out.constData());
        sm.kill();
        sm.waitForFinished();
        return false;
    }
    const double startup = double(clock.elapsed()) / 1000.0;
    if (!addDueItems(dir.path() + QStringLiteral("/data/Ombrix.db"), sites, !countPollers)) {
        std::fprintf(stderr, "the due items could not be added\n");
        return false;
    }
    const qint64 pid = sm.processId();
    const double before = cpuMs(pid);
    clock.restart();
    double peakRss = 0;
    BusyStretches busy;
    for (int n = 0; clock.elapsed() < seconds * 1000; ++n) {
        QThread::msleep(5);
        busy.sample(pid, clock.nsecsElapsed());
        if (n % 100 == 0) {
            out += sm.readAllStandardOutput();
            peakRss = qMax(peakRss, rssMB(pid));
        }
    }
    const double perSecond = (cpuMs(pid) - before) / (double(clock.elapsed()) / 1000.0);
    if (countPollers) {
        // Between the first start and the last: the rate the launch passes keep up.
        const QList<double> at = pollerStarts(starts);
        const double span = at.size() > 1 ? at.last() - at.first() : 0;
        const double perHour = span > 0 ? double(at.size() - 1) * 3600.0 / span : 0;
        std::printf("%8d sites  %4d due  pollers started %d in %.0f s: pollers an hour %.1f, of the 600 an hour that one "
                    "start every 6 s allows: ratio %.3f\n",
                    sites, g_due, int(at.size()), span, perHour, perHour / 600.0);
    } else {
        std::printf("%8d sites  %4d due  start-up %6.2f s  CPU %7.1f ms/s  longest busy %7.1f ms CPU  resident %6.1f MB\n",
                    sites, g_due, startup, perSecond, double(busy.longestCpu) / 1e6, peakRss);
    }
    std::fflush(stdout);
    if (!g_log.isEmpty()) {
        QFile log(g_log);
        if (log.open(QIODevice::Append))
            log.write(out + sm.readAllStandardOutput());
    }
    ::kill(pid_t(pid), SIGTERM);
    if (!sm.waitForFinished(30000)) {
        sm.kill();
        sm.waitForFinished();
    }
    vorn.kill();
    vorn.waitForFinished();
    return true;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> fleets{1000, 10000, 100000};
    int seconds = 65, pollerSeconds = 120;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sites")) {
            fleets.clear();
            for (const QString &n : args[i + 1].split(QLatin1Char(',')))
                fleets << n.toInt();
        } else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--poller-seconds"))
            pollerSeconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--due"))
            g_due = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--programs"))
            g_programs = args[i + 1];
        else if (args[i] == QLatin1String("--log"))
            g_log = args[i + 1];
        else if (args[i] == QLatin1String("--under"))
            g_under = args[i + 1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    g_closing = args.contains(QStringLiteral("--closing"));
    bool ok = true;
    for (int n : fleets)
        ok = runFleet(n, seconds) && ok;
    if (pollerSeconds > 0)
        ok = runFleet(fleets.value(0, 1000), pollerSeconds, true) && ok;
    return ok ? 0 : 1;
}
