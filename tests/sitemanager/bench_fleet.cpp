// The site manager's cost per site: the real ombrix_s on generated fleets (sites in groups of 20),
// with vornsim as a web application that answers at once. Reports, per fleet, the start-up time to
// "ombrix_s: running", the CPU the process takes per second while idle (a window that holds marker
// passes of the tree), and its resident memory.
//   bench_fleet [--sites N,N,...] [--seconds S] [--closing]   (default 1000,10000,100000 and 65 s)
// --closing: the stand-in closes each connection after its answer (else it keeps them, as a web
// server does).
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

QString bin(const QString &name) { return QStringLiteral(OMBRIX_BINARY_DIR "/bin/") + name; }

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
    gi = gd = si = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fleet"));
    return ok;
}

bool runFleet(int sites, int seconds)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMBRIX_HOME"), dir.path());
    env.insert(QStringLiteral("ODBCINI"), dir.path() + QStringLiteral("/odbc.ini"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.start(bin(QStringLiteral("ombrix_setupdb")), {});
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
    sm.start(bin(QStringLiteral("ombrix_s")), {});
    QByteArray out;
    if (!waitFor(sm, "ombrix_s: running", out, 120000)) {
        std::fprintf(stderr, "ombrix_s did not reach running: %s\n", out.constData());
        sm.kill();
        sm.waitForFinished();
        return false;
    }
    const double startup = double(clock.elapsed()) / 1000.0;
    const qint64 pid = sm.processId();
    const double before = cpuMs(pid);
    clock.restart();
    double peakRss = 0;
    while (clock.elapsed() < seconds * 1000) {
        QThread::msleep(500);
        sm.readAllStandardOutput();
        peakRss = qMax(peakRss, rssMB(pid));
    }
    const double perSecond = (cpuMs(pid) - before) / (double(clock.elapsed()) / 1000.0);
    std::printf("%8d sites  start-up %6.2f s  CPU %7.1f ms/s  resident %6.1f MB\n", sites, startup, perSecond, peakRss);
    std::fflush(stdout);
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
    int seconds = 65;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sites")) {
            fleets.clear();
            for (const QString &n : args[i + 1].split(QLatin1Char(',')))
                fleets << n.toInt();
        } else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
    }
    g_closing = args.contains(QStringLiteral("--closing"));
    bool ok = true;
    for (int n : fleets)
        ok = runFleet(n, seconds) && ok;
    return ok ? 0 : 1;
}
