// The faults of real lines, each where it happens: the real poller (ombrix_p, or its run in this
// process where the fault is injected here) and the request engine with its real transports
// against the project's peers: consolesim on TCP and on a pseudo-terminal, modemsim, a database
// that is full. FakeLink only for what no peer can do (a write the transport refuses).
#include "CollectingHost.h"
#include "ConsoleFixtures.h"
#include "FakeLink.h"
#include "LineErrorCounts.h"
#include "NativeLinks.h"
#include "OmbrixADODB.h"
#include "PollerRun.h"
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "ReplyAssembly.h"
#include "RequestType.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "SiteRunLock.h"
#include "StringTable.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <csignal>

namespace rb = ReplyBuilder;

namespace {
// The set-up collection of a JQX-M1 console, in the order it goes out.
const QStringList kSetupCollection = {"i90700", "i90200", "i50201", "i50202", "i50203", "i50204", "iA0100",
                                      "i60100", "i20100", "i60200", "i60400", "i60700", "i60900", "i62100",
                                      "i62300", "i62400", "i62800", "i62900", "i11300", "i61200", "i51700",
                                      "i50F00", "i50301", "i50302", "i50303", "i50304"};

QByteArray inventory()
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990)
                + rb::single(40);
    return rb::computer("i20100", data);
}

QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class LineFaults : public PollerRunTest {
protected:
    void TearDown() override
    {
        engine.reset();
        LineErrorCounts::setReader({});
        SerialPortNames::setDeviceName(1, QString());
        PollerRunTest::TearDown();
    }
    void firstReplies()
    {
        reply("i11300", rb::computer("i11300"));
        reply("i90200", rb::computer("i90200"));
        reply("i20100", inventory());
    }
    // The site record as the programs load it.
    void loadSite()
    {
        CurrentSite() = SiteSEtupADOR::LoadSiteSetup(kSite);
        ASSERT_EQ(CurrentSite().SiteID, kSite);
    }
    // The site window's engine over the real transports, its collections run headless.
    void makeEngine(const EngineRules &rules = EngineRules::siteWindow())
    {
        engine = std::make_unique<RequestEngine>(host, rules, NativeLinks::factory());
        host.engine = engine.get();
        engine->loadSite();
    }
    bool tickUntil(const std::function<bool()> &done, int maxTicks = 200)
    {
        for (int i = 0; i < maxTicks && !done(); ++i) {
            engine->tick();
            (void)QTest::qWaitFor(done, 30);
        }
        return done();
    }
    bool idle() const { return engine->queue().isEmpty() && !engine->state().bRequestInProcess; }
    int setUpCollected() { return scalar("SELECT [Site Set Up Collected] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toInt(); }
    int attempts(qint64 row) { return scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(); }
    QByteArray errorLogs()
    {
        QByteArray all;
        for (const QFileInfo &f : QDir(env().path("log")).entryInfoList({"*_log.txt"}, QDir::Files)) all += fileText(f.filePath());
        return all;
    }
    // The poller's run in this process (its connection is the test's), ticking every `tickMs`.
    std::unique_ptr<PollerRun> pollerHere(int tickMs = 1000, LinkFactory factory = {})
    {
        auto run = std::make_unique<PollerRun>(kSite, std::move(factory));
        run->setStartDelay(0);
        run->setTickInterval(tickMs);
        return run;
    }
    // The real ombrix_p for the test's site, started and seen sending its first item (i20100).
    void startPollerProcess(QProcess &p)
    {
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 30000)) << recorded().join(' ').toStdString();
    }
    // modemsim in front of the test's console, on serial port 1.
    void startModem(SimulatorProcess &modem, const QStringList &options)
    {
        ASSERT_TRUE(modem.start(QStringList{"--console-port", QString::number(console->tcpPort())} + options))
            << modem.errorText().toStdString();
        ASSERT_TRUE(SerialPortNames::setDeviceName(1, modem.ptyPath()));
    }
    // The same, killed (SIGKILL) while it waits for that item's reply.
    void killPollerMidPoll()
    {
        QProcess dead;
        startPollerProcess(dead);
        dead.kill();
        ASSERT_TRUE(dead.waitForFinished(5000));
    }

    CollectingHost host;
    std::unique_ptr<RequestEngine> engine;

public:
    // --- the cases (each fault where it happens) ---
    void shortSecurityCode(const char *code);
    void setUpCollectedOnlyAfterCollectData();
    void writeRefused(const char *connectionType, bool poller);
    void lineError(LineError error);
    void serialBabble(bool poller);
    void modemHangUp();
    void dialTimeout();
    void sigtermOnAModemRun();
    void fullDisk();
    void captureFileItemRetry(const char *storageType);
    void customKindNotDecoded();
    void portMarkOfAKilledPoller();
    void deadPollerLeavesALiveTerminalsMarks();
};

// A security code shorter than six characters (the properties save 1 to 6): the set-up's end
// marker never goes out as a command, the collection completes, no time-out.
void LineFaults::shortSecurityCode(const char *code)
{
    for (const QString &c : kSetupCollection) reply(c.toLatin1(), rb::computer(c.toLatin1()));
    startConsole({"--port", "0", "--security", code});
    addSite("3", console->tcpPort());
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Security Enabled] = -1, [Security Code] = ? WHERE [Site ID] = ?",
                     {QString::fromLatin1(code), kSite}));
    loadSite();
    makeEngine();
    ASSERT_TRUE(tickUntil([this] { return engine->state().bSetupCollectionDone && idle(); }))
        << recorded().join(' ').toStdString();
    // Every command carried the code; the end marker never went out as one.
    EXPECT_FALSE(recorded().isEmpty());
    for (const QString &c : recorded()) EXPECT_TRUE(kSetupCollection.contains(c)) << c.toStdString();
    EXPECT_TRUE(commAlarms().isEmpty());
    EXPECT_EQ(host.timerStops, 0);
}

// The set-up collection alone leaves [Site Set Up Collected] as it is; Collect Data's batch end
// marks the site.
void LineFaults::setUpCollectedOnlyAfterCollectData()
{
    for (const QString &c : kSetupCollection) reply(c.toLatin1(), rb::computer(c.toLatin1()));
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    exec("UPDATE [Site Setup] SET [Site Set Up Collected] = 0 WHERE [Site ID] = ?", {kSite});
    loadSite();
    makeEngine();
    ASSERT_TRUE(tickUntil([this] { return engine->state().bSetupCollectionDone && idle(); }));
    EXPECT_EQ(setUpCollected(), 0);
    SiteCollections::CollectData(*engine);
    ASSERT_TRUE(tickUntil([this] { return idle() && engine->state().BatchEndState == 1; }, 400))
        << engine->queue().entries().join(' ').toStdString();
    EXPECT_NE(setUpCollected(), 0);
}

// A write the transport refuses (a serial port or a socket that reads as open but will not take
// the bytes: no peer makes one, so the fake link refuses): the transport's own error, never
// "Connection broken". The site window lists it and goes on; the poller ends a TCP run with
// failure 2 at once and leaves a serial run to the reply time-out.
void LineFaults::writeRefused(const char *connectionType, bool poller)
{
    const bool tcp = QByteArray(connectionType) == "3";
    const int number = tcp ? Link::kSocketNotConnected : Link::kPortNotOpen;
    addSite(connectionType, 1);
    FakeLink *link = nullptr;
    auto refusing = [&](const SiteSetupRecord &site) {
        std::unique_ptr<Link> l = fakeLinkFactory(&link)(site);
        link->writeError = number;
        return l;
    };
    if (!poller) {
        loadSite();
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), refusing);
        host.engine = engine.get();
        engine->loadSite();
        engine->tick();
        ASSERT_EQ(engine->state().LinkState, LinkUp);
        engine->addRequests(RequestType::TankRefresh, "i20100");
        EXPECT_TRUE(host.lines.contains("*" + StringTable::text(1006) + "#" + QString::number(number) + ":write failed"))
            << host.lines.join('\n').toStdString();
        EXPECT_FALSE(host.lines.contains("*" + StringTable::text(6117)));
        EXPECT_EQ(host.timerStops, 0);
        return;
    }
    addRow("5", "0", 0);
    auto run = pollerHere(50, refusing);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 10000));
    // TCP: at once; serial: the 16th tick without a reply.
    if (tcp) EXPECT_LT(clock.elapsed(), 500);
    else EXPECT_GE(clock.elapsed(), 15 * 50);
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_EQ(inProcessRows(), 0);
}

// A line error on the serial port while a reply is awaited (a pseudo-terminal keeps no error
// counts, so the port's counts are raised here; the line, the port and the console are real):
// the poller writes its word to the port log, shows the error, records its code and ends at once.
// An overrun is not one of the poller's line errors: the run goes on.
void LineFaults::lineError(LineError error)
{
    static const struct {
        const char *word;
        int stringId;
        const char *code;
    } expected[] = {{"BREAK", 4725, "14"}, {"FRAME", 4730, "19"}, {"PARITY", 4733, "21"}, {nullptr, 0, nullptr}};
    const auto &e = expected[int(error)];
    firstReplies();
    silence("i20100");
    startConsole({"--pty"});
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    LineErrorCounts counts;
    LineErrorCounts::setReader([&counts](int fd) { return fd >= 0 ? std::optional<LineErrorCounts>(counts) : std::nullopt; });
    addSite("1");
    const qint64 row = addRow("5", "0", 0);
    auto run = pollerHere();
    QStringList captions;
    QObject::connect(run.get(), &PollerRun::captionChanged, [&](const QString &c) { captions << c; });
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 20000)) << recorded().join(' ').toStdString();
    QElapsedTimer clock;
    clock.start();
    switch (error) {
    case LineError::Break: ++counts.brk; break;
    case LineError::Framing: ++counts.frame; break;
    case LineError::Parity: ++counts.parity; break;
    case LineError::Overrun: ++counts.overrun; break;
    }
    if (!e.word) {
        // Not watched: the silent reply times out as usual.
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 30000));
        EXPECT_GE(clock.elapsed(), 10000);
        EXPECT_EQ(commAlarms(), QStringList({"02"}));
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 10000));
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(commAlarms(), QStringList({QString::fromLatin1(e.code)}));
    EXPECT_TRUE(captions.contains("[Alpha][" + StringTable::text(e.stringId) + "]")) << captions.join('\n').toStdString();
    EXPECT_TRUE(fileText(env().path("log/Alpha ComStatus.log")).contains(QByteArray("comN_OnComm: ") + e.word))
        << fileText(env().path("log/Alpha ComStatus.log")).toStdString();
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
}

// A serial line that streams without an end string (consolesim's babble on a pseudo-terminal):
// the reply is cut at its bound once, the bytes that keep coming put nothing off, and the reply
// time-out follows with its alarm row; the error log stays a few lines however long the line
// babbles. The site window lists the time-out; the poller ends its run with failure 2.
void LineFaults::serialBabble(bool poller)
{
    firstReplies();
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "babble\nbytes-per-second 1000000\n"));
    startConsole({"--pty"});
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    addSite("1");
    const QByteArray cut = "passed " + QByteArray::number(ReplyAssembly::kMaxReplyBytes) + " bytes without its end";
    if (poller) {
        const qint64 row = addRow("5", "0", 0);
        auto run = pollerHere(200);
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 30000));
        EXPECT_EQ(commAlarms(), QStringList({"02"}));
        EXPECT_EQ(errorLogs().count(cut), 1) << errorLogs().toStdString();
        EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
        EXPECT_EQ(inProcessRows(), 0);
        return;
    }
    loadSite();
    makeEngine();
    engine->setReplyTimeLimits(5, 5);
    ASSERT_TRUE(tickUntil([&] { return engine->state().LinkState == LinkUp && idle(); })) << host.lines.join('\n').toStdString();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 10000)) << recorded().join(' ').toStdString();
    ASSERT_NE(engine->link(), nullptr);
    qint64 received = 0;
    QObject::connect(engine->link(), &Link::bytesReceived, [&](const QByteArray &b) { received += b.size(); });
    const QString cutLine = "*The reply to i20100 " + QString::fromLatin1(cut) + ": the line is cut";
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.lines.contains(cutLine); }, 20000)) << host.lines.join('\n').toStdString();
    // The line goes on babbling: ten times the bound, no second line for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received > 10 * ReplyAssembly::kMaxReplyBytes; }, 30000)) << received;
    int ticks = 0;
    while (!engine->state().bCommAlarm && ticks < 20) {
        engine->tick();
        ++ticks;
        QTest::qWait(20);
    }
    ASSERT_TRUE(engine->state().bCommAlarm) << host.lines.join('\n').toStdString();
    EXPECT_LE(ticks, 6);
    EXPECT_EQ(host.lines.count(cutLine), 1);
    EXPECT_TRUE(host.lines.contains(StringTable::text(3696))) << host.lines.join('\n').toStdString();
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_EQ(errorLogs().count(cut), 1) << errorLogs().toStdString();
    EXPECT_LE(engine->state().ReplyBuffer.size(), ReplyAssembly::kMaxReplyBytes);
    EXPECT_EQ(host.timerStops, 0);
}

// The modem hang-up at the end of a poll reaches the modem: SOH S01000, then "+++" and ATH0, each
// after its guard time, so the call ends by the modem's own hang-up also when the init string
// tells the modem to ignore DTR (&D0).
void LineFaults::modemHangUp()
{
    firstReplies();
    startConsole({"--port", "0"});
    const QString modemRecord = fixtures.filePath("modem.txt");
    SimulatorProcess modem(QStringLiteral("modemsim"));
    startModem(modem, {"--dial-ms", "50", "--record", modemRecord});
    if (HasFatalFailure()) return;
    addSite("2");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Data Dial Number] = '5551234', [Modem Init] = 'V1E0X4&C1&D0Q0S7=90'"
                     " WHERE [Site ID] = ?",
                     {kSite}));
    const qint64 row = addRow("5", "0", 0);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    const QStringList lines = QString::fromLatin1(fileText(modemRecord)).split('\n', Qt::SkipEmptyParts);
    const qsizetype dial = lines.indexOf("ATDT,5551234");
    ASSERT_GE(dial, 0) << lines.join(' ').toStdString();
    const qsizetype escape = lines.indexOf("+++", dial);
    ASSERT_GT(escape, dial) << lines.join(' ').toStdString();
    EXPECT_EQ(lines.indexOf("ATH0", escape), escape + 1) << lines.join(' ').toStdString();
    EXPECT_FALSE(lines.contains("<DTR drop>"));
}

// SIGTERM during a modem run: the run ends in order (the hang-up reaches the modem) within the
// site manager's three-second grace.
void LineFaults::sigtermOnAModemRun()
{
    firstReplies();
    silence("i20100");
    startConsole({"--port", "0"});
    const QString modemRecord = fixtures.filePath("modem.txt");
    SimulatorProcess modem(QStringLiteral("modemsim"));
    startModem(modem, {"--dial-ms", "50", "--record", modemRecord});
    if (HasFatalFailure()) return;
    addSite("2");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Data Dial Number] = '5551234' WHERE [Site ID] = ?", {kSite}));
    const qint64 row = addRow("5", "0", 3);
    QProcess p;
    startPollerProcess(p);
    if (HasFatalFailure()) return;
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_EQ(attempts(row), 1);
    const QStringList lines = QString::fromLatin1(fileText(modemRecord)).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("+++") && lines.contains("ATH0")) << lines.join(' ').toStdString();
}

// A dial that never connects (the modem stays silent): failure 10 at the 91-second dialling
// limit, not the reply time-out's 2.
void LineFaults::dialTimeout()
{
    startConsole({"--port", "0"});
    SimulatorProcess modem(QStringLiteral("modemsim"));
    startModem(modem, {"--number", "777=silence"});
    if (HasFatalFailure()) return;
    addSite("2");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Data Dial Number] = '777' WHERE [Site ID] = ?", {kSite}));
    const qint64 row = addRow("5", "0", 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runPoller(150000));
    EXPECT_GE(clock.elapsed(), 91000);
    EXPECT_EQ(commAlarms(), QStringList({"10"}));
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_EQ(portOpen(1), 0);
}

// A database that is full while a poll stores its replies (SQLite's page limit on the run's own
// connection, through the real driver): not the console's bad reply. The command goes once, no
// alarm 03, the row keeps its due time with the attempt counted, and the error log says what
// happened. Once there is room the next run stores the data and moves the row on.
void LineFaults::fullDisk()
{
    firstReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("5", "0", 3);
    const QDateTime due = dueTime(row);
    const int pages = scalar("PRAGMA page_count").toInt();
    ASSERT_GT(pages, 0);
    // No page more than there are, and the inventory table's pages filled by another site's rows:
    // the queue's own updates still fit, the poll's inventory rows do not.
    ASSERT_TRUE(exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    QString full;
    for (int i = 0; i < 5000 && full.isEmpty(); ++i) {
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.prepare("INSERT INTO [Inventory Data] ([Tank ID], [Volume]) VALUES (999999, ?)");
        q.addBindValue(double(i));
        if (!q.exec()) full = q.lastError().text();
    }
    ASSERT_TRUE(full.contains("full")) << full.toStdString();
    {
        auto run = pollerHere();
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 120000));
    }
    EXPECT_EQ(recorded().count("i20100"), 1) << recorded().join(' ').toStdString();
    EXPECT_EQ(count("[Inventory Data]", "[Tank ID] <> 999999"), 0);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    EXPECT_EQ(dueTime(row), due);
    EXPECT_EQ(attempts(row), 1);
    EXPECT_EQ(inProcessRows(), 0);
    const QByteArray logs = errorLogs();
    EXPECT_TRUE(logs.contains("database or disk is full")) << logs.toStdString();
    EXPECT_TRUE(logs.contains("could not be stored")) << logs.toStdString();
    // What the row does next, as it is: attempts are left (1 of 4), so it keeps its due time.
    EXPECT_TRUE(logs.contains("The queue row keeps its due time (attempt 1 of 4)")) << logs.toStdString();

    ASSERT_TRUE(exec("PRAGMA max_page_count = 1073741823"));
    {
        auto run = pollerHere();
        ASSERT_TRUE(run->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 60000));
    }
    EXPECT_EQ(count("[Inventory Data]", "[Tank ID] <> 999999"), 2);
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
}

// A reply that fails its check is sent again up to three times whatever the item's storage: a
// capture-file item (storage "1") as well as the database and both.
void LineFaults::captureFileItemRetry(const char *storageType)
{
    firstReplies();
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "bad-checksum\n"));
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    addRow("5", storageType, 0);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(recorded().count("i20100"), 4) << recorded().join(' ').toStdString();
    EXPECT_EQ(commAlarms(), QStringList({"03"}));
}

// A custom data kind whose command is an inventory command: its replies go to its own capture
// file only, never through the decoders into the site's inventory rows or capture file.
void LineFaults::customKindNotDecoded()
{
    firstReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    ASSERT_TRUE(exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType])"
                     " VALUES (1, 'Tanks', 'i20100', 101)"));
    ASSERT_TRUE(QDir().mkpath(txtFile("")));
    QFile kept(txtFile("inv00070.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept\n");
    kept.close();
    const qint64 row = addRow("101", "1", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 0);
    EXPECT_EQ(fileText(txtFile("inv00070.txt")), "kept\n");
    const QStringList own = QDir(txtFile("")).entryList({"Tanks00070*.txt"});
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(fileText(txtFile(own.first())).contains("i20100"));
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
}

// A poller killed (SIGKILL) on a serial run leaves its port marked; the next poller frees the
// mark with the rows the dead run had recorded, and polls.
void LineFaults::portMarkOfAKilledPoller()
{
    firstReplies();
    silence("i20100");
    startConsole({"--pty"});
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    addSite("1");
    const qint64 row = addRow("5", "0", 3);
    killPollerMidPoll();
    if (HasFatalFailure()) return;
    ASSERT_EQ(portOpen(1), 1);
    ASSERT_EQ(inProcessRows(), 1);

    ASSERT_TRUE(QFile::remove(fixtures.filePath("i20100.behaviour")));
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_TRUE(errorLogs().contains("and its port 1")) << errorLogs().toStdString();
}

// A lock file left by a dead poller frees only the rows that poller had marked: the marks a live
// terminal set since then stay, and the new poller leaves the site to it.
void LineFaults::deadPollerLeavesALiveTerminalsMarks()
{
    firstReplies();
    silence("i20100");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 polled = addRow("5", "0", 3);
    killPollerMidPoll();
    if (HasFatalFailure()) return;
    // The terminal program's polling pass takes a row that came due since.
    const qint64 terminals = addRow("1", "0", 3);
    ASSERT_TRUE(exec("UPDATE [Polling Queue] SET [Poll in Process] = 1 WHERE [ID] = ?", {terminals}));

    ASSERT_TRUE(runPoller());
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {polled}).toInt(), 0);
    EXPECT_NE(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {terminals}).toInt(), 0);
    EXPECT_EQ(recorded().count("i11300"), 1) << recorded().join(' ').toStdString();
}

namespace {
struct FaultCase {
    const char *name;
    std::function<void(LineFaults &)> run;
};

const FaultCase kCases[] = {
    {"ShortSecurityCode_1234", [](LineFaults &t) { t.shortSecurityCode("1234"); }},
    {"ShortSecurityCode_2718", [](LineFaults &t) { t.shortSecurityCode("2718"); }},
    {"SixCharacterSecurityCode", [](LineFaults &t) { t.shortSecurityCode("001234"); }},
    {"SetUpCollectedOnlyAfterCollectData", [](LineFaults &t) { t.setUpCollectedOnlyAfterCollectData(); }},
    {"WriteRefused_SiteWindowSerial", [](LineFaults &t) { t.writeRefused("1", false); }},
    {"WriteRefused_SiteWindowTcp", [](LineFaults &t) { t.writeRefused("3", false); }},
    {"WriteRefused_PollerSerial", [](LineFaults &t) { t.writeRefused("1", true); }},
    {"WriteRefused_PollerTcp", [](LineFaults &t) { t.writeRefused("3", true); }},
    {"DialTimeout", [](LineFaults &t) { t.dialTimeout(); }},
    {"ModemHangUp", [](LineFaults &t) { t.modemHangUp(); }},
    {"SigtermOnAModemRunWithinTheGrace", [](LineFaults &t) { t.sigtermOnAModemRun(); }},
    {"LineError_Break", [](LineFaults &t) { t.lineError(LineError::Break); }},
    {"LineError_Framing", [](LineFaults &t) { t.lineError(LineError::Framing); }},
    {"LineError_Parity", [](LineFaults &t) { t.lineError(LineError::Parity); }},
    {"LineError_OverrunNotThePollers", [](LineFaults &t) { t.lineError(LineError::Overrun); }},
    {"SerialBabble_SiteWindow", [](LineFaults &t) { t.serialBabble(false); }},
    {"SerialBabble_Poller", [](LineFaults &t) { t.serialBabble(true); }},
    {"FullDisk", [](LineFaults &t) { t.fullDisk(); }},
    {"BadReplyResent_CaptureFile", [](LineFaults &t) { t.captureFileItemRetry("1"); }},
    {"BadReplyResent_Database", [](LineFaults &t) { t.captureFileItemRetry("0"); }},
    {"BadReplyResent_Both", [](LineFaults &t) { t.captureFileItemRetry("2"); }},
    {"CustomKindNotDecoded", [](LineFaults &t) { t.customKindNotDecoded(); }},
    {"PortMarkOfAKilledPoller", [](LineFaults &t) { t.portMarkOfAKilledPoller(); }},
    {"DeadPollerLeavesALiveTerminalsMarks", [](LineFaults &t) { t.deadPollerLeavesALiveTerminalsMarks(); }},
};
} // namespace

class LineFaultTable : public LineFaults, public ::testing::WithParamInterface<int> {};

TEST_P(LineFaultTable, FaultHandledWhereItHappens) { kCases[GetParam()].run(*this); }

INSTANTIATE_TEST_SUITE_P(Faults, LineFaultTable, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int> &info) { return std::string(kCases[info.param].name); });
