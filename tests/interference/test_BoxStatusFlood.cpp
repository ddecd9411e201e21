// Another user of this computer ("nobody") floods the status listener of the real ombrix_p with the
// web application's progress words, each on a connection it closes at once, so that its user can
// no longer be read: no wait of the poll is kept going by them, and the web application's own words,
// sent while the flood goes on, are each taken. And two notices of the web application 1 ms apart
// on the site manager's notice port are both acted on.
#include "OmbrixADODB.h"
#include "OtherUser.h"
#include "PollerRunFixture.h"
#include "SettingsStore.h"
#include "VornNoticeFixture.h"
#include "VornSimProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <QTcpSocket>
#include <QUrlQuery>
#include <arpa/inet.h>
#include <csignal>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QList<QByteArray> kAliveWords{"CONFIGURATIONDATAOPERATIONALIVE", "ALARMLOGOPERATIONALIVE", "TRANSACTIONDATAOPERATIONALIVE",
                                    "PARSETRANSACTIONDATAOPERATIONALIVE 70 45.27"};

QString logOf(const QString &name)
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/%1_log.txt").arg(name)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The status port the connector request for `site` named; 0 while there is none.
int statusPortOf(const VornSimProcess &vorn, qint32 site)
{
    for (const QString &call : vorn.calls()) {
        const QUrlQuery query(call.mid(call.indexOf(QLatin1Char('?')) + 1));
        if (call.contains(QLatin1String("connectorOn")) && query.queryItemValue(QStringLiteral("StoreId")).toInt() == site)
            return query.queryItemValue(QStringLiteral("OmbrixPort")).toInt();
    }
    return 0;
}
}

class BoxStatusFlood : public PollerRunTest {
protected:
    struct Run {
        qint32 site = 0;
        std::unique_ptr<QProcess> poller;
        QElapsedTimer clock;
        int floodedPort = 0;
        pid_t flood = -1;
        bool ended = false; // the poller ended by itself while the flood went on
        qint64 ms = 0;      // from its start to its end
    };

    void TearDown() override
    {
        vorn.stop();
        PollerRunTest::TearDown();
    }
    void startVorn(const QStringList &behaviour)
    {
        QString error;
        ASSERT_TRUE(vorn.start(fixtures.path(), behaviour, &error)) << error.toStdString();
    }

    // The box site's console on the box's console port, with two tanks of inventory.
    void startBoxConsole()
    {
        answerInventory({1000.0f, 2000.0f});
        startConsole({"--port", "0", "--security", "432198"});
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(console->tcpPort())));
    }

    // Another box site like the fixture's one, with its own label, tanks and queue rows.
    void addSiteLike(qint32 id)
    {
        for (const QString table : {QStringLiteral("Site Setup"), QStringLiteral("Polling Queue")}) {
            QStringList columns;
            {
                QSqlQuery q(OmbrixADODB::MainConnection());
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)));
                while (q.next())
                    columns << q.value(0).toString();
            }
            QStringList names, values;
            for (const QString &name : columns) {
                if (name == QLatin1String("ID"))
                    continue;
                names << QLatin1Char('[') + name + QLatin1Char(']');
                values << (name == QLatin1String("Site ID") ? QStringLiteral("?")
                           : name == QLatin1String("Label")  ? QStringLiteral("[Label] || ' ' || ?")
                                                              : names.last());
            }
            const bool site = table == QLatin1String("Site Setup");
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [%1] WHERE [Site ID] = ?")
                                 .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                             site ? QVariantList{id, id, kSite} : QVariantList{id, kSite}));
        }
        for (int t = 1; t <= 2; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)", {id, t}));
    }

    // Runs ombrix_p for each site at once; once one has asked for its connector, "nobody" floods
    // its status listener every 20 ms until that poller ends or `floodMs` have passed.
    std::vector<Run> pollFlooded(const QList<qint32> &sites, int floodMs)
    {
        std::vector<Run> runs(size_t(sites.size()));
        for (qsizetype i = 0; i < sites.size(); ++i) {
            Run &r = runs[size_t(i)];
            r.site = sites[i];
            r.poller = std::make_unique<QProcess>();
            r.poller->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            r.poller->setStandardOutputFile(QProcess::nullDevice());
            r.clock.start();
            r.poller->start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(r.site)});
        }
        const auto running = [](const Run &r) { return r.poller->state() != QProcess::NotRunning; };
        const QDeadlineTimer deadline(30000 + floodMs);
        for (;;) {
            bool any = false;
            for (Run &r : runs) {
                if (running(r) && r.floodedPort == 0 && (r.floodedPort = statusPortOf(vorn, r.site)) > 0) {
                    r.flood = OtherUser::flood(quint16(r.floodedPort), kAliveWords, 20);
                    r.clock.restart();
                }
                if (!running(r) && r.ms == 0) {
                    r.ms = r.clock.elapsed();
                    r.ended = r.flood > 0;
                    OtherUser::stop(r.flood);
                }
                if (r.flood > 0 && running(r) && r.clock.elapsed() > floodMs) {
                    OtherUser::stop(r.flood);
                    r.flood = -1;
                }
                any = any || running(r);
            }
            if (!any || deadline.hasExpired())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        for (Run &r : runs) {
            OtherUser::stop(r.flood);
            if (!r.poller->waitForFinished(running(r) ? 60000 : 0))
                r.poller->kill();
            r.poller->waitForFinished(5000);
        }
        return runs;
    }

    VornSimProcess vorn;
};

// The web application goes silent after the transaction log's trigger: the poll ends when the
// watchdog allows the wait no longer (Vorn\XMLDownloadTimeOut, 3 s here), however many progress
// words the other user sends meanwhile; each of them is logged and changed nothing.
TEST_F(BoxStatusFlood, ProgressWordsOfAnotherUserKeepNoWaitGoing)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "XMLDownloadTimeOut", "3"));
    startVorn({"[KL_tr_trigger]", "status="});
    addBoxSite();
    addRow("16", "0", 3);

    const std::vector<Run> runs = pollFlooded({kSite}, 40000);
    const Run &run = runs.front();
    ASSERT_GT(run.floodedPort, 0) << vorn.calls().join(' ').toStdString();
    EXPECT_TRUE(run.ended) << "the poll went on for " << run.ms << " ms of flood";
    EXPECT_GE(run.ms, 3000);
    RecordProperty("flooded_poll_ms", int(run.ms));
    EXPECT_EQ(vorn.servlets(), (QStringList{"connectorOn", "KL_tr_trigger", "connectorOff"}));
    const QString site = logOf(QStringLiteral("Alpha"));
    EXPECT_TRUE(site.contains("*Timed out retrieving transaction log from Vexlink box.")) << site.toStdString();
    const QString poller = logOf(QStringLiteral("ombrix_p"));
    EXPECT_GE(poller.count("A word from a sender whose end was closed already was refused.")
                  + poller.count("A connection of another user was refused."),
              20)
        << poller.left(2000).toStdString();
    EXPECT_EQ(poller.count("the words of a sender that cannot be identified change nothing"),
              poller.count("A word from a sender whose end was closed already was refused."));
}

// The web application reports the box on line while the other user floods: in each of ten polls
// (ten sites polled at once) its word is taken and the console's data stored.
TEST_F(BoxStatusFlood, TheWebApplicationsOnLineWordIsTakenInEveryFloodedPoll)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    startBoxConsole();
    startVorn({"[connectorOn]", "delay=500"}); // the on-line word half a second after the request: the flood is on by then
    addBoxSite();
    addRow("5", "0", 3);
    QList<qint32> sites{kSite};
    for (qint32 id = kSite + 1; id < kSite + 10; ++id) {
        addSiteLike(id);
        sites << id;
    }
    const std::vector<Run> runs = pollFlooded(sites, 60000);
    int stored = 0;
    qint64 slowest = 0;
    for (const Run &r : runs) {
        SCOPED_TRACE(r.site);
        EXPECT_GT(r.floodedPort, 0) << vorn.calls().join(' ').toStdString();
        EXPECT_TRUE(r.ended) << r.ms << " ms";
        slowest = qMax(slowest, r.ms);
        const int rows = count(QStringLiteral("[Inventory Data]"),
                               QStringLiteral("[Tank ID] IN (SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ?)"), {r.site});
        const QString label = r.site == kSite ? QStringLiteral("Alpha") : QStringLiteral("Alpha %1").arg(r.site);
        EXPECT_EQ(rows, 2) << logOf(label).toStdString();
        stored += rows == 2 ? 1 : 0;
    }
    EXPECT_EQ(stored, int(runs.size()));
    RecordProperty("slowest_flooded_poll_ms", int(slowest));
    const QString poller = logOf(QStringLiteral("ombrix_p"));
    EXPECT_FALSE(poller.contains("the word \"JQXONLINE\"")) << "the web application's own word was refused";
}

// The terminal program's site window on the box site while the other user floods its status
// listener: the box comes on line, the console is asked, and SIGTERM ends the program in order
// within seconds, as without a flood.
TEST_F(BoxStatusFlood, TheTerminalLinksThroughTheBoxAndStopsAtOnceUnderTheFlood)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    startBoxConsole();
    startVorn({"[connectorOn]", "delay=500"});
    addBoxSite();

    QProcess terminal;
    terminal.setStandardOutputFile(QProcess::nullDevice());
    terminal.setStandardErrorFile(QProcess::nullDevice());
    terminal.start(SimulatorProcess::programPath(QStringLiteral("ombrix_t")), {QString::number(kSite)});
    ASSERT_TRUE(terminal.waitForStarted(10000));
    int port = 0;
    const QDeadlineTimer asked(30000);
    while ((port = statusPortOf(vorn, kSite)) == 0 && !asked.hasExpired() && terminal.state() == QProcess::Running)
        terminal.waitForFinished(10);
    ASSERT_GT(port, 0) << vorn.calls().join(' ').toStdString();
    const pid_t flood = OtherUser::flood(quint16(port), kAliveWords, 20);
    const QDeadlineTimer linked(45000);
    while (!recorded().contains("i20100") && !linked.hasExpired() && terminal.state() == QProcess::Running)
        terminal.waitForFinished(20);
    EXPECT_TRUE(recorded().contains("i20100")) << recorded().join(' ').toStdString();
    QElapsedTimer clock;
    clock.start();
    kill(pid_t(terminal.processId()), SIGTERM);
    const bool stopped = terminal.waitForFinished(5000);
    const qint64 stopMs = clock.elapsed();
    OtherUser::stop(flood);
    if (!stopped)
        terminal.kill();
    terminal.waitForFinished(5000);
    EXPECT_TRUE(stopped) << stopMs << " ms";
    EXPECT_EQ(terminal.exitCode(), 0);
    RecordProperty("flooded_stop_ms", int(stopMs));
}

namespace {
// A second process of this user that connects twice to 127.0.0.1:`port`, sends `first` on one
// connection and `second` on the other 1 ms later, and keeps both ends until the listener closes
// them (at most 10 s). Its exit code is 0 when both texts went out and both were closed.
pid_t sendTwo(quint16 port, const QByteArray &first, const QByteArray &second)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int fd[2];
    for (int &f : fd) {
        f = socket(AF_INET, SOCK_STREAM, 0);
        if (f < 0 || connect(f, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0)
            _exit(2);
    }
    const timespec gap{0, 1000000L};
    if (send(fd[0], first.constData(), size_t(first.size()), MSG_NOSIGNAL) != first.size() || nanosleep(&gap, nullptr) != 0
        || send(fd[1], second.constData(), size_t(second.size()), MSG_NOSIGNAL) != second.size())
        _exit(3);
    for (const int f : fd) {
        pollfd p{f, POLLIN, 0};
        char buffer[64];
        for (;;) {
            if (poll(&p, 1, 10000) <= 0)
                _exit(4);
            const ssize_t n = read(f, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno == ECONNRESET))
                break;
            if (n < 0)
                _exit(5);
        }
    }
    _exit(0);
}
}

class NoticesCloseBehind : public VornNoticeTest {
protected:
    // Waits for the sender while this process's events run; its exit code.
    int finish(pid_t pid)
    {
        int status = -1;
        tickUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000, 300);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Two parse notices, and a relay request with a parse notice behind it: each pair 1 ms apart, each
// notice acted on (both sites parsed; the relay opened and the site parsed).
TEST_F(NoticesCloseBehind, BothOfTwoNoticesOneMillisecondApartAreActedOn)
{
    VornSimProcess vorn;
    QString error;
    ASSERT_TRUE(vorn.start(m_dir.path(), {}, &error)) << error.toStdString();
    for (const qint32 id : {5, 9})
        addSite(id, QStringLiteral("Site %1").arg(id), QStringLiteral("3"), QStringLiteral("20"), {{"Collect DC Alarm History", -1}});
    QTcpServer console; // where the relay connects
    ASSERT_TRUE(console.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> relayed;
    QObject::connect(&console, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = console.nextPendingConnection())
            relayed << s;
    });
    VornAlarmService::setSimulatedConsolePort(console.serverPort());
    setSystem(QStringLiteral("KelmoSimulated"), QStringLiteral("True"));

    EXPECT_EQ(finish(sendTwo(noticePort, "ALARMLOGDOWNLOADED 9", "ALARMLOGDOWNLOADED 5")), 0);
    ASSERT_TRUE(tickUntil([&] { return handled == 2 && !service->dialIn.bParsingAlarmQueue; }, 20000, 300)) << handled;
    EXPECT_EQ(vorn.calls(), (QStringList{"/vornOmbrixWebApp/ParseAlarmData?SiteID=9", "/vornOmbrixWebApp/ParseAlarmData?SiteID=5"}));

    EXPECT_EQ(finish(sendTwo(noticePort, "JQXREQUEST 1 127.0.0.1", "ALARMLOGDOWNLOADED 9")), 0);
    ASSERT_TRUE(tickUntil([&] { return handled == 4 && !service->dialIn.bParsingAlarmQueue; }, 20000, 300)) << handled;
    EXPECT_TRUE(service->dialIn.bJQXRelayActive);
    EXPECT_EQ(relayed.size(), 1);
    EXPECT_EQ(vorn.calls().mid(2), QStringList{"/vornOmbrixWebApp/ParseAlarmData?SiteID=9"});
    EXPECT_TRUE(alarm->wskAlarmListener.isListening());
}
