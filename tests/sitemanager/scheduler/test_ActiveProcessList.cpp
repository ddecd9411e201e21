#include "ActiveProcessList.h"
#include "Clock.h"
#include "SchedulerFixture.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include <QLocale>
#include <csignal>

using SiteManagerFakes::waitUntil;

namespace {
bool alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

QString general(const QDateTime &t)
{
    return QLocale::system().toString(t.date(), QLocale::ShortFormat) + ' ' + t.time().toString("HH:mm:ss");
}
}

class Launcher : public SchedulerTest {
protected:
    void TearDown() override
    {
        processes.EndAllChildren();
        SchedulerTest::TearDown();
    }
    int launch(qint32 site, bool messages = false, const QString &program = ActiveProcessList::PollerPath())
    {
        return processes.LaunchSiteProgram(program, site, messages);
    }
    int slotOf(qint32 site) const
    {
        for (int i = 0; i < processes.size(); ++i)
            if (processes.slot(i).SiteId == site)
                return i;
        return -1;
    }
    bool freed(qint32 site)
    {
        return waitUntil([&] {
            processes.CleanActiveProcessList();
            return slotOf(site) == -1;
        });
    }

    qint32 dialInCallPort = -1;
    int dialInPort = -1;
    bool dialInOpen = false;
    QStringList dialIn; // what the launcher did to the dial-in modem
    ActiveProcessList processes{4, dialInCallPort,
                                {[this] { return dialInPort; }, [this] { return dialInOpen; },
                                 [this] { dialIn << "close"; dialInOpen = false; },
                                 [this] { dialIn << "init"; dialInOpen = true; }}};
};

// Same site 3, same port 2, fifth launch 1, each with its message when asked; real children with PIDs.
TEST_F(Launcher, OneChildPerSiteAndPortInFourSlots)
{
    behave(0, "hang", 1);
    addLinkSite(10, "Serial A", 1, 1);
    addLinkSite(11, "Serial B", 1, 1);
    for (qint32 id : {12, 13, 14, 15})
        addLinkSite(id, QStringLiteral("Tcp %1").arg(id), 3);
    const struct {
        qint32 site;
        int result;
        int text; // 0: no message
    } cases[] = {{10, 0, 0}, {10, 2, 3670}, {11, 2, 3670}, {12, 0, 0}, {12, 3, 6019}, {13, 0, 0}, {14, 0, 0}, {15, 1, 6018}};
    for (const auto &c : cases) {
        env().prompts.clear();
        EXPECT_EQ(launch(c.site, true), c.result) << c.site;
        EXPECT_EQ(env().prompts, c.text ? QStringList{StringTable::text(c.text)} : QStringList()) << c.site;
    }
    EXPECT_EQ(launch(15, false), 1);
    for (qint32 id : {10, 12, 13, 14}) {
        const ProcessSlot &s = processes.slot(slotOf(id));
        EXPECT_TRUE(alive(s.ProcessHandle)) << id;
        EXPECT_EQ(s.AppType, 1);
        EXPECT_TRUE(waitForNote(QStringLiteral("start %1 %2").arg(id).arg(s.ProcessHandle)));
    }
    EXPECT_EQ(processes.slot(slotOf(10)).ComPort, 1);
    EXPECT_EQ(processes.slot(slotOf(12)).ComPort, -1);
    EXPECT_EQ(processes.slot(slotOf(10)).SiteLabel, "Serial A");

    // Closing the site manager ends every child and frees their rows.
    addOpenRow(12);
    exec("UPDATE [Polling Queue] SET [Poll in Process] = 1");
    QList<qint64> pids;
    for (int i = 0; i < 4; ++i)
        pids << processes.slot(i).ProcessHandle;
    processes.EndAllChildren();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(processes.slot(i).isFree());
        EXPECT_FALSE(alive(pids[i]));
    }
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] <> 0"), 0);
}

// A dial-in call on the port makes it busy; the dial-in modem's own port is closed for the child
// and initialised again when it ends; a modem line then rests DelayAfterHangUp_Seconds.
TEST_F(Launcher, DialInPortAndModemLineRest)
{
    addLinkSite(20, "Modem", 2, 2);
    addLinkSite(21, "Serial three", 1, 3);
    dialInCallPort = 3;
    EXPECT_EQ(launch(21), 2);
    dialInCallPort = -1;

    dialInPort = 2;
    dialInOpen = true;
    behave(20, "run_ms", 300);
    ASSERT_EQ(launch(20), 0);
    EXPECT_EQ(dialIn, QStringList{"close"});
    ASSERT_TRUE(freed(20));
    EXPECT_EQ(dialIn, QStringList({"close", "init"}));
    const QDateTime hungUp = processes.LastHangUpTime(2);
    EXPECT_EQ(hungUp, Clock::now());

    // Two seconds of rest: the slot, site and port are held, the child starts once they passed.
    dialInOpen = false;
    ASSERT_EQ(launch(20), 0);
    const int s = slotOf(20);
    ASSERT_GE(s, 0);
    EXPECT_TRUE(processes.slot(s).waitingForLine);
    EXPECT_EQ(launch(20), 2); // its port is held
    EXPECT_FALSE(waitUntil([&] { return processes.slot(s).ProcessHandle > 0; }, 200));
    // The rest is a duration: the clock set back an hour meanwhile does not lengthen it.
    Clock::set(Clock::now().addSecs(-3600));
    Clock::advance(2000);
    EXPECT_TRUE(waitUntil([&] { return processes.slot(s).ProcessHandle > 0; }));
}

// A program that cannot be run is logged and not taken as started; a removed site (not in the
// snapshot) is type 0, port 0, and a site added later is seen at the next launch.
TEST_F(Launcher, UnstartableProgramAndSnapshotReadAgain)
{
    addLinkSite(30, "Gone", 1, 4, false, 1);
    EXPECT_EQ(launch(30, false, programs + "/missing"), ActiveProcessList::NotStarted);
    EXPECT_EQ(slotOf(30), -1);
    EXPECT_TRUE(logText("test_sitemanager_scheduler").contains("frmSiteSelection:LaunchSiteProgram"));

    behave(0, "hang", 1);
    ASSERT_EQ(launch(30), 0);
    EXPECT_EQ(processes.slot(slotOf(30)).ComPort, -1);
    EXPECT_EQ(processes.slot(slotOf(30)).AppType, 1);
    addLinkSite(31, "Later", 1, 4);
    addLinkSite(32, "Same port", 1, 4);
    ASSERT_EQ(launch(31), 0);
    EXPECT_EQ(launch(32), 2);
}

// Hung pollers end at 600 s (TCP), 900 s (serial), and box sites at 1200 s and 1500 s; each end is
// seen before its rows are freed, with the run-log line and both error-log entries. A terminal
// program is never ended.
TEST_F(Launcher, HungPollersEndAtTheirLimits)
{
    behave(0, "hang", 1);
    const struct {
        qint32 site;
        int connection;
        bool box;
        int limit;
    } cases[] = {{40, 3, false, 600}, {41, 1, false, 900}, {42, 3, true, 1200}, {43, 1, true, 1500}};
    for (const auto &c : cases) {
        addLinkSite(c.site, QStringLiteral("Site %1").arg(c.site), c.connection, c.site - 39, c.box);
        addOpenRow(c.site);
        addOpenRow(c.site, "4");
    }
    const QDateTime start = Clock::now();
    for (const auto &c : cases) {
        ASSERT_EQ(launch(c.site), 0);
        ASSERT_TRUE(waitForNote(QStringLiteral("start %1").arg(c.site)));
        EXPECT_EQ(count("[Polling Queue]", "[Site ID] = ? AND [Poll in Process] = 1", {c.site}), 2);
    }
    // The run time counts on the clock's monotonic side: it moves on with the clock.
    const auto moveTo = [&](int secondsAfterStart) { Clock::advance(secondsAfterStart * 1000LL - start.msecsTo(Clock::now())); };
    for (const auto &c : cases) {
        const ProcessSlot s = processes.slot(slotOf(c.site));
        moveTo(c.limit - 1);
        processes.CleanActiveProcessList();
        EXPECT_TRUE(alive(s.ProcessHandle)) << c.site;
        EXPECT_EQ(count("[Polling Queue]", "[Site ID] = ? AND [Poll in Process] = 1", {c.site}), 2);
        moveTo(c.limit);
        ASSERT_TRUE(freed(c.site)) << c.site;
        EXPECT_FALSE(alive(s.ProcessHandle));
        EXPECT_EQ(count("[Polling Queue]", "[Site ID] = ? AND [Poll in Process] <> 0", {c.site}), 0);
        EXPECT_TRUE(runLog().contains(general(start.addSecs(c.limit)) + " Terminated: " + QString::number(s.ProcessHandle)
                                      + ' ' + QString::number(c.site) + ' ' + general(start) + "\r\n"))
            << runLog().toStdString();
        const QString report = QStringLiteral("\r\nSite:%1\r\nName:Site %1\r\n App:1\r\nPort:%2\r\nTime:%3\r\n PID:%4\r\n TID:%4\r\n Kelmo:%5\r\n")
                                   .arg(c.site).arg(c.connection == 1 ? c.site - 39 : -1).arg(general(start))
                                   .arg(s.ProcessHandle).arg(c.box ? "True" : "False");
        EXPECT_TRUE(logText(QStringLiteral("Site %1").arg(c.site)).contains("ombrix_s.CleanActiveProcessList"));
        EXPECT_TRUE(logText(QStringLiteral("Site %1").arg(c.site)).contains("* DISPLAYED TO USER:Killing process\r\n*      LONG MESSAGE:" + report));
        EXPECT_TRUE(logText("test_sitemanager_scheduler").contains("DURING:CleanActiveProcessList\r\n"));
        EXPECT_TRUE(logText("test_sitemanager_scheduler").contains(report));
    }

    addLinkSite(44, "Terminal", 3);
    ASSERT_EQ(launch(44, true, ActiveProcessList::TerminalPath()), 0);
    const ProcessSlot t = processes.slot(slotOf(44));
    EXPECT_EQ(t.AppType, 2);
    Clock::advance(24 * 3600 * 1000LL);
    processes.CleanActiveProcessList();
    EXPECT_TRUE(alive(t.ProcessHandle));
    EXPECT_EQ(slotOf(44), 0);
}

// A child that dies (a signal, a crash) leaves its port mark and its rows in process: freeing its
// slot frees both. A child that ends of itself has freed its own, so a mark that another program
// set on the port since then stays.
TEST_F(Launcher, AChildThatDiesHasItsMarksFreedWithItsSlot)
{
    const struct {
        const char *name;
        int signal; // 0: the child ends of itself
        bool freed;
    } cases[] = {{"killed", SIGKILL, true}, {"crashed", SIGSEGV, true}, {"ended", 0, false}};
    qint32 site = 50;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++site;
        const int port = site - 45;
        behave(site, "reserve", 1);
        behave(site, "hang", c.signal ? 1 : 0);
        behave(site, "free", 1);
        addLinkSite(site, QStringLiteral("Site %1").arg(site), 1, port);
        addOpenRow(site);
        ASSERT_EQ(launch(site), 0);
        const qint64 pid = processes.slot(slotOf(site)).ProcessHandle;
        if (c.signal) {
            ASSERT_TRUE(waitForNote(QStringLiteral("start %1").arg(site)));
            ASSERT_EQ(count("[OpenPorts]", "[Port] = ? AND [Open] <> 0", {port}), 1);
            ::kill(pid_t(pid), c.signal);
        } else {
            ASSERT_TRUE(waitForNote(QStringLiteral("done %1").arg(site)));
            exec("UPDATE [OpenPorts] SET [Open] = 1 WHERE [Port] = ?", {port}); // another program's mark
        }
        ASSERT_TRUE(freed(site));
        EXPECT_EQ(count("[OpenPorts]", "[Port] = ? AND [Open] <> 0", {port}), c.freed ? 0 : 1);
        EXPECT_EQ(count("[Polling Queue]", "[Site ID] = ? AND [Poll in Process] <> 0", {site}), 0);
    }
}
