#include "Clock.h"
#include "SchedulerFixture.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include <QFile>
#include <QProcess>
#include <csignal>

using namespace SiteManagerFakes;

namespace {
qint64 pidOfNote(const QStringList &notes, const QString &prefix)
{
    for (const QString &n : notes)
        if (n.startsWith(prefix))
            return n.section(' ', 2, 2).toLongLong();
    return 0;
}
}

// The real site manager with the shipped stand-in and the fake poller beside it: its tick finds the
// open items, launches a poller for each site, the rows are collected and moved on; closing it ends
// a poller that still runs and frees that site's rows.
TEST_F(SchedulerTest, SiteManagerLaunchesPollersAndEndsThemWhenClosing)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
    QProcess sm;
    QByteArray out;
    ASSERT_TRUE(startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();
    EXPECT_TRUE(QFile::exists(env().path("Run.log"))); // opened for appending at start-up

    behave(6, "hang", 1);
    addLinkSite(5, "Collected", 3);
    addLinkSite(6, "Hung", 3);
    const qint64 row = addOpenRow(5);
    addOpenRow(6);
    ASSERT_TRUE(waitForNote("done 5", 40000));
    EXPECT_EQ(count("[Polling Queue]", "[ID] = ? AND [Date & time] > ? AND [Poll in Process] = 0", {row, Clock::now()}), 1);
    ASSERT_TRUE(waitForNote("start 6", 20000));
    const qint64 hung = pidOfNote(pollerNotes(), "start 6");
    ASSERT_GT(hung, 0);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 6 AND [Poll in Process] = 1"), 1);

    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
    EXPECT_NE(::kill(pid_t(hung), 0), 0);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 6 AND [Poll in Process] <> 0"), 0);
}

// A poller that dies outside the site manager's own kill (SIGKILL here) leaves its port marked and
// its rows in process; the supervision that sees it end frees both, so the site is polled again.
TEST_F(SchedulerTest, APollerKilledFromOutsideHasItsPortAndRowsFreed)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "ListenerPort", QString::number(freePort()));
    QProcess sm;
    QByteArray out;
    ASSERT_TRUE(startSiteManager(sm, env().processEnvironment(), &out)) << out.toStdString();

    behave(7, "hang", 1);
    behave(7, "reserve", 1);
    addLinkSite(7, "Serial", 1, 2);
    const qint64 row = addOpenRow(7);
    ASSERT_TRUE(waitForNote("start 7", 40000));
    const qint64 pid = pidOfNote(pollerNotes(), "start 7");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(count("[OpenPorts]", "[Port] = 2 AND [Open] <> 0"), 1);
    EXPECT_EQ(count("[Polling Queue]", "[ID] = ? AND [Poll in Process] = 1", {row}), 1);

    behave(7, "hang", 0);
    ::kill(pid_t(pid), SIGKILL);
    // The next poller of the site finds its port free and its row open, and collects it.
    ASSERT_TRUE(waitForNote("done 7", 40000)) << pollerNotes().join(',').toStdString();
    EXPECT_FALSE(pollerNotes().contains("busy 7"));
    EXPECT_EQ(count("[OpenPorts]", "[Port] = 2 AND [Open] <> 0"), 0);
    EXPECT_EQ(count("[Polling Queue]", "[ID] = ? AND [Poll in Process] = 0 AND [Date & time] > ?", {row, Clock::now()}), 1);

    ::kill(pid_t(sm.processId()), SIGTERM);
    ASSERT_TRUE(sm.waitForFinished(30000));
    EXPECT_EQ(sm.exitCode(), 0);
}
