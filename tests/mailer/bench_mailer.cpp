// 10,000 alarms of 500 sites (one pair each, three recipients) pushed to the real ombrix_eMS in
// documents of 20, packaged into 500 messages and delivered to smtpsink on loopback. Reports the
// push, packaging and delivery rates and the sender's peak resident memory; the yardstick sends the
// same 500 messages through Python's smtplib to the same smtpsink, then both in turn for five
// rounds (the ratio of their rates per message); a last run stops smtpsink after
// about 100 deliveries and starts it again, and checks that every message arrives once. The
// scaling run packages 500, 1,000, 2,000 and 10,000 sites of 20 alarms each (one alarm group for
// all) and delivers every message, counted at the sink (the audit trail keeps 500 sent ones); its
// figure is the packaging time per alarm at 10,000 sites over that at 500 sites in the same run.
#include "EmailSettings.h"
#include "MailerWorld.h"
#include "OmbrixADODB.h"
#include "SenderApiClient.h"
#include "SmtpSinkProcess.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kSites = 500;
constexpr int kScaleSites[] = {500, 1000, 2000, 10000};
// A packaging run of the scaling ladder that takes longer ends it.
constexpr int kScaleStepLimitMs = 300000;
constexpr int kPerDocument = 20;
constexpr int kFirstSite = 1001; // above the sites the database ships
const QString kSender = QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_eMS");

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

int count(const QString &where)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM AuditTrail WHERE ") + where);
    return q.next() ? q.value(0).toInt() : -1;
}

int call(QDBusPendingReply<int> reply)
{
    reply.waitForFinished();
    if (reply.isError())
        std::fprintf(stderr, "%s\n", qPrintable(reply.error().message()));
    return reply.isError() ? -1 : reply.value();
}

QString label(int site) { return QStringLiteral("Site %1").arg(site, 4, 10, QLatin1Char('0')); }

// A private base folder, data source and database with the 500 sites; the sender and smtpsink.
struct World {
    QTemporaryDir dir;
    SmtpSinkProcess sink;
    SenderApiClient sender;
    QString error;

    World()
    {
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + QStringLiteral("/odbc.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            return;
        using namespace MailerWorld;
        QSqlQuery(OmbrixADODB::MainConnection()).exec(QStringLiteral("BEGIN"));
        bool ok = addGroup(5, 2) && addAlarmType({"02", "05"}, QStringLiteral("Overfill"))
               && addAlarmGroup(QStringLiteral("High"), {{"02", "05"}})
               && addEmailGroup(QStringLiteral("Ops"), {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"},
                                                        {"cy@example.test", "Cy"}});
        QSqlQuery(OmbrixADODB::MainConnection()).exec(QStringLiteral("COMMIT"));
        if (!ok || !ensureSites(kSites)) {
            error = QStringLiteral("cannot seed the database");
            return;
        }
        if (!sink.start()) {
            error = sink.errorText();
            return;
        }
        EmailSettings e;
        e.ServerName = QStringLiteral("127.0.0.1");
        e.PortNumber = QString::number(sink.port());
        e.FailureNotification = QStringLiteral("False");
        e.Save();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), QStringLiteral("Ombrix")).sync();
        sender.setOutputFile(dir.path() + QStringLiteral("/sender.txt"));
        if (!sender.start(kSender, 15000, &error))
            return;
        sender.proxy()->setTimeout(60000);
        sender.proxy()->Connect().waitForFinished();
    }
    ~World()
    {
        if (sender.proxy())
            sender.release(15000);
        OmbrixADODB::CloseConnection();
    }
    bool ready() const { return error.isEmpty(); }

    // Sites 1 to n (above kFirstSite) in group 5, each with its own pair of the one alarm group.
    bool ensureSites(int n)
    {
        using namespace MailerWorld;
        QSqlQuery(OmbrixADODB::MainConnection()).exec(QStringLiteral("BEGIN"));
        bool ok = true;
        for (; ok && m_sites < n; ++m_sites)
            ok = addSite(kFirstSite + m_sites + 1, 5, label(m_sites + 1))
              && pair(QLatin1Char('S'), kFirstSite + m_sites + 1, QStringLiteral("High"), QStringLiteral("Ops"));
        QSqlQuery(OmbrixADODB::MainConnection()).exec(QStringLiteral("COMMIT"));
        return ok;
    }

    // Pushes every document with the lock held, so that packaging waits; seconds taken, or -1.
    double pushAll(int sites = kSites)
    {
        SenderApiProxy *p = sender.proxy();
        if (call(p->ConfigLock()) != 1) {
            error = QStringLiteral("ConfigLock refused");
            return -1;
        }
        QElapsedTimer t;
        t.start();
        for (int s = 1; s <= sites; ++s)
            if (int r = call(p->PushAlarm(MailerWorld::document(MailerWorld::alarms(kFirstSite + s, 5, kPerDocument, {"02", "05"})))); r != 1) {
                error = QStringLiteral("PushAlarm answered %1 for site %2").arg(r).arg(kFirstSite + s);
                return -1;
            }
        return t.nsecsElapsed() / 1e9;
    }
    // The messages the sink has spooled (numbered from 1, each an envelope and its text), counted
    // on from `known`.
    qsizetype spooled(qsizetype known) const
    {
        const QDir spool(sink.spoolFolder());
        while (QFile::exists(spool.filePath(QStringLiteral("%1.eml").arg(known + 1)))
               && QFile::exists(spool.filePath(QStringLiteral("%1.envelope").arg(known + 1))))
            ++known;
        return known;
    }
    qint64 senderPeakKb()
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(sender.process().processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }

private:
    int m_sites = 0;
};

// One world for both runs: the settings' folder and the data source are fixed for the process.
std::unique_ptr<World> g_world;
World &world()
{
    if (!g_world)
        g_world = std::make_unique<World>();
    return *g_world;
}

void BM_PushPackageDeliver(benchmark::State &state)
{
    for (auto _ : state) {
        World &w = world();
        if (!w.ready())
            return state.SkipWithError(qPrintable(w.error));
        const double push = w.pushAll();
        if (push < 0)
            return state.SkipWithError(qPrintable(w.error));
        QElapsedTimer t;
        t.start();
        if (call(w.sender.proxy()->ConfigRelease()) != 1 || !waitUntil([] { return count("1") == kSites; }, 120000))
            return state.SkipWithError("packaging did not end");
        const double packaging = t.nsecsElapsed() / 1e9;
        t.restart();
        if (!waitUntil([] { return count("MsgStatus = 1") == kSites; }, 300000))
            return state.SkipWithError("delivery did not end");
        const double delivery = t.nsecsElapsed() / 1e9;
        state.counters["push_alarms_per_s"] = kSites * kPerDocument / push;
        state.counters["packaging_msgs_per_s"] = kSites / packaging;
        state.counters["delivery_msgs_per_s"] = kSites / delivery;
        state.counters["sender_peak_rss_MB"] = w.senderPeakKb() / 1024.0;
        state.counters["delivered"] = w.sink.deliveries().size();
    }
}
BENCHMARK(BM_PushPackageDeliver)->Iterations(1)->Unit(benchmark::kSecond);

// Python's smtplib over the same sink with the messages the sender delivered, one connection each.
// smtplib's rate over these messages, one connection each, to the world's sink.
bool smtplibRate(World &w, const QStringList &files, double &rate, QString &failure)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(OMBRIX_SOURCE_DIR "/tests/mailer/smtplib_yardstick.py"),
                             QString::number(w.sink.port()), QStringLiteral("alarms@example.test"),
                             QStringLiteral("ann@example.test,bob@example.test,cy@example.test")} + files);
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        failure = QString::fromLocal8Bit(python.readAll());
        return false;
    }
    rate = python.readAll().trimmed().split(' ').value(1).toDouble();
    return rate > 0;
}

void BM_PythonSmtplibSameSink(benchmark::State &state)
{
    for (auto _ : state) {
        World &w = world();
        if (!w.ready())
            return state.SkipWithError(qPrintable(w.error));
        QStringList files;
        const QDir spool(w.sink.spoolFolder());
        for (int n = 1; n <= kSites; ++n)
            files << spool.filePath(QStringLiteral("%1.eml").arg(n));
        if (!QFile::exists(files.last()))
            return state.SkipWithError("run BM_PushPackageDeliver first");
        double rate = 0;
        QString failure;
        if (!smtplibRate(w, files, rate, failure))
            return state.SkipWithError(qPrintable(failure));
        state.counters["delivery_msgs_per_s"] = rate;
    }
}
BENCHMARK(BM_PythonSmtplibSameSink)->Iterations(1)->Unit(benchmark::kSecond);

// The sender and Python's smtplib in turn, five rounds, the same sink and the same 500 messages
// (smtplib sends again the ones the sender just delivered): each round's delivery rates and their
// ratio, the sender's against smtplib's per message.
void BM_DeliveryPairedWithSmtplib(benchmark::State &state)
{
    constexpr int kRounds = 5;
    for (auto _ : state) {
        World &w = world();
        if (!w.ready())
            return state.SkipWithError(qPrintable(w.error));
        QList<double> sender, python, ratio;
        for (int round = 0; round < kRounds; ++round) {
            if (call(w.sender.proxy()->ClearCurrentLog(QStringLiteral("<clearFunction><clearLog>All</clearLog></clearFunction>"))) != 1)
                return state.SkipWithError("the audit trail could not be cleared");
            const qsizetype baseline = w.sink.deliveries().size();
            if (w.pushAll() < 0 || call(w.sender.proxy()->ConfigRelease()) != 1)
                return state.SkipWithError(qPrintable(w.error));
            // The packaging run stores every message in one unit; the cycle starts right after it.
            if (!waitUntil([] { return count("1") == kSites; }, 120000))
                return state.SkipWithError("packaging did not end");
            QElapsedTimer t;
            t.start();
            if (!waitUntil([] { return count("MsgStatus = 1") == kSites; }, 300000))
                return state.SkipWithError("delivery did not end");
            sender << kSites / (t.nsecsElapsed() / 1e9);
            QStringList files;
            const QDir spool(w.sink.spoolFolder());
            for (qsizetype n = baseline + 1; n <= baseline + kSites; ++n)
                files << spool.filePath(QStringLiteral("%1.eml").arg(n));
            double rate = 0;
            QString failure;
            if (!smtplibRate(w, files, rate, failure))
                return state.SkipWithError(qPrintable(failure));
            python << rate;
            ratio << sender.last() / rate;
        }
        auto median = [](QList<double> v) {
            std::sort(v.begin(), v.end());
            return v.at(v.size() / 2);
        };
        state.counters["sender_msgs_per_s"] = median(sender);
        state.counters["smtplib_msgs_per_s"] = median(python);
        state.counters["ratio_median"] = median(ratio);
        state.counters["ratio_min"] = *std::min_element(ratio.cbegin(), ratio.cend());
        for (int round = 0; round < kRounds; ++round)
            std::fprintf(stderr, "round %d: sender %.1f, smtplib %.1f messages/s, ratio %.3f\n", round + 1,
                         sender.at(round), python.at(round), ratio.at(round));
    }
}
BENCHMARK(BM_DeliveryPairedWithSmtplib)->Iterations(1)->Unit(benchmark::kSecond);

// One step of the ladder: `sites` sites of 20 alarms pushed with the lock held, packaged, and every
// message delivered; the packaging seconds (from the tick that the last push set, a second after
// it, until the messages are stored) and the delivery seconds, or false with the reason.
bool packageAndDeliver(World &w, int sites, double &packaging, double &delivery, QString &failure)
{
    if (!w.ensureSites(sites)) {
        failure = QStringLiteral("cannot seed %1 sites").arg(sites);
        return false;
    }
    if (call(w.sender.proxy()->ClearCurrentLog(QStringLiteral("<clearFunction><clearLog>All</clearLog></clearFunction>"))) != 1) {
        failure = QStringLiteral("the audit trail could not be cleared");
        return false;
    }
    const qsizetype baseline = w.spooled(0);
    if (w.pushAll(sites) < 0) {
        failure = w.error;
        return false;
    }
    // Each push restarts the sender's one-second new-alarm timer: its run starts a second after the last.
    QElapsedTimer t;
    t.start();
    if (call(w.sender.proxy()->ConfigRelease()) != 1) {
        failure = QStringLiteral("ConfigRelease refused");
        return false;
    }
    if (!waitUntil([&] { return count("1") == sites; }, kScaleStepLimitMs + 1000)) {
        failure = QStringLiteral("packaging %1 sites did not end in %2 s").arg(sites).arg(kScaleStepLimitMs / 1000);
        return false;
    }
    packaging = t.nsecsElapsed() / 1e9 - 1.0;
    t.restart();
    qsizetype delivered = baseline;
    if (!waitUntil([&] { return (delivered = w.spooled(delivered)) >= baseline + sites; }, 1800000)) {
        failure = QStringLiteral("%1 of %2 messages delivered").arg(delivered - baseline).arg(sites);
        return false;
    }
    delivery = t.nsecsElapsed() / 1e9;
    // The cycle has recorded the last result and ended before the next step clears the trail.
    if (!waitUntil([] { return count("MsgStatus = 0") == 0; }, 60000)) {
        failure = QStringLiteral("the last results were not recorded");
        return false;
    }
    if (delivered != baseline + sites) {
        failure = QStringLiteral("%1 messages delivered for %2").arg(delivered - baseline).arg(sites);
        return false;
    }
    return true;
}

void BM_PackagingScalesWithTheAlarms(benchmark::State &state)
{
    for (auto _ : state) {
        World &w = world();
        if (!w.ready())
            return state.SkipWithError(qPrintable(w.error));
        double reference = 0; // seconds per 1,000 alarms at the smallest step
        for (const int sites : kScaleSites) {
            double packaging = 0, delivery = 0;
            QString failure;
            const bool done = packageAndDeliver(w, sites, packaging, delivery, failure);
            if (!done) {
                std::fprintf(stderr, "%d sites: %s\n", sites, qPrintable(failure));
                return state.SkipWithError(qPrintable(failure));
            }
            const double perThousand = packaging / (sites * kPerDocument / 1000.0);
            if (reference == 0)
                reference = perThousand;
            const std::string n = std::to_string(sites);
            state.counters["packaging_s_" + n] = packaging;
            state.counters["delivered_" + n] = sites;
            std::fprintf(stderr, "%d sites, %d alarms: packaged in %.2f s (%.3f s per 1,000 alarms, %.2f x the first "
                                 "step's), %d messages delivered in %.1f s\n",
                         sites, sites * kPerDocument, packaging, perThousand, perThousand / reference, sites, delivery);
            state.counters["per_alarm_ratio_" + n] = perThousand / reference;
        }
    }
}
BENCHMARK(BM_PackagingScalesWithTheAlarms)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SinkStoppedAndStartedAgain(benchmark::State &state)
{
    for (auto _ : state) {
        World &w = world();
        if (!w.ready())
            return state.SkipWithError(qPrintable(w.error));
        // The audit trail emptied by the client's request; only the deliveries from here count.
        if (call(w.sender.proxy()->ClearCurrentLog(QStringLiteral("<clearFunction><clearLog>All</clearLog></clearFunction>"))) != 1)
            return state.SkipWithError("the audit trail could not be cleared");
        const qsizetype baseline = w.sink.deliveries().size();
        if (w.pushAll() < 0 || call(w.sender.proxy()->ConfigRelease()) != 1)
            return state.SkipWithError(qPrintable(w.error));
        if (!waitUntil([&] { return w.sink.deliveries().size() >= baseline + 100; }, 120000))
            return state.SkipWithError("no deliveries");
        const quint16 port = w.sink.port();
        w.sink.stop();
        // Every message not sent has failed once when the cycle ends.
        if (!waitUntil([] { return count("MsgStatus = 0 AND NumberOfTries = 0") == 0 && count("1") == kSites; }, 120000))
            return state.SkipWithError("the cycle did not end");
        const int failedOnce = count("MsgStatus = 0 AND NumberOfTries = 1");
        if (!w.sink.start({QStringLiteral("--port"), QString::number(port)}))
            return state.SkipWithError("smtpsink did not start again");
        waitUntil([&] {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port);
            return probe.waitForConnected(200);
        }, 10000);
        if (!waitUntil([&] { return call(w.sender.proxy()->SendPendingMessages()) == 1; }, 60000)
            || !waitUntil([] { return count("MsgStatus = 1") == kSites; }, 300000))
            return state.SkipWithError("not every message was sent");
        QHash<QString, int> seen;
        const QList<SmtpSinkProcess::Delivery> all = w.sink.deliveries();
        for (const SmtpSinkProcess::Delivery &d : all.mid(baseline))
            for (int s = 1; s <= kSites; ++s)
                if (d.content.contains((label(s) + QStringLiteral("\r\n")).toLatin1()))
                    ++seen[label(s)];
        int once = 0;
        for (int s = 1; s <= kSites; ++s)
            once += seen.value(label(s)) == 1;
        state.counters["failed_once"] = failedOnce;
        state.counters["success"] = count("MsgStatus = 1");
        state.counters["delivered_exactly_once"] = once;
        state.counters["deliveries"] = all.size() - baseline;
        if (once != kSites)
            state.SkipWithError("a message is missing or was delivered twice");
    }
}
BENCHMARK(BM_SinkStoppedAndStartedAgain)->Iterations(1)->Unit(benchmark::kSecond);
}

int main(int argc, char **argv)
{
    // scripts/bench runs it without a session bus: then it runs itself under one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !qEnvironmentVariableIsSet("OMBRIX_BENCH_BUS")) {
        qputenv("OMBRIX_BENCH_BUS", "1");
        std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("dbus-run-session", args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    QCoreApplication app(argc, argv);
    modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        return modModelessMsgBox::defaultResult(style);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
