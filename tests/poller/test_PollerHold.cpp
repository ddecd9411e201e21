// Who polls a site: of two ombrix_p for one site exactly one polls it, a second leaves a running
// poll alone, a poller that died does not block the site; SIGTERM ends a run in order.
#include "SignalBurst.h"
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SerialPortNames.h"
#include "SettingsStore.h"
#include "SiteRunLock.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <memory>

namespace rb = ReplyBuilder;

class PollerHold : public PollerRunTest {
protected:
    void consoleReplies()
    {
        QByteArray data;
        for (int t = 1; t <= 2; ++t)
            data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990)
                    + rb::single(40);
        reply("i20100", rb::computer("i20100", data));
        for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"})
            reply(c, rb::computer(c));
    }
    std::unique_ptr<QProcess> startPoller()
    {
        auto p = std::make_unique<QProcess>();
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // The row as another program sees it: flags, attempts, due time, last attempt.
    QString rowState(qint64 id)
    {
        return scalar("SELECT [Poll in Process] || ',' || [Current Item Polling] || ',' || [Attempts] || ',' ||"
                      " [Date & time] || ',' || [Last Attempt] FROM [Polling Queue] WHERE [ID] = ?",
                      {id})
            .toString();
    }
    QString errorLogs()
    {
        QString all;
        for (const QFileInfo &f : QDir(env().path("log")).entryInfoList({"*_log.txt"}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly)) all += QString::fromLocal8Bit(file.readAll());
        }
        return all;
    }
    qint64 lockFileSize() { return QFileInfo(QDir(SiteRunLock::folder()).filePath(QString::number(kSite) + ".lock")).size(); }
    // SIGTERM; true when the process ended of itself, normally, with status 0 within the limit.
    bool stopsInOrder(QProcess &p, int limitMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        sendSignalBurst(p.processId(), SIGTERM); // any number of them end it once, in order
        const bool ended = p.waitForFinished(limitMs);
        EXPECT_TRUE(ended) << "still running after " << clock.elapsed() << " ms";
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

// Two pollers started at the same instant: one link, one collection, the due time moved on by one
// period; the other ends without work and says so in the error log. Also when no lock file can be
// made (a file where its folder would be): the queue's one-statement claim alone keeps them apart.
TEST_F(PollerHold, TwoPollersStartedTogetherPollTheSiteOnce)
{
    for (const bool lockFolder : {true, false}) {
        SCOPED_TRACE(lockFolder ? "with the lock folder" : "without a lock folder");
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Polling Queue]");
        exec("DELETE FROM [Inventory Data]");
        QDir(env().path("log")).removeRecursively();
        if (!lockFolder) {
            QDir(SiteRunLock::folder()).removeRecursively();
            QFile blocker(SiteRunLock::folder());
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        consoleReplies();
        startConsole({"--port", "0"});
        addSite("3", console->tcpPort());
        const qint64 row = addRow("5", "0", 3);
        const QDateTime oldDue = dueTime(row);
        auto a = startPoller();
        auto b = startPoller();
        ASSERT_TRUE(a->waitForFinished(60000) && b->waitForFinished(60000));
        EXPECT_EQ(a->exitCode(), 0);
        EXPECT_EQ(b->exitCode(), 0);
        EXPECT_EQ(recorded().count("i11300"), 1) << recorded().join(' ').toStdString();
        EXPECT_EQ(recorded().count("i20100"), 1);
        EXPECT_EQ(count("[Inventory Data]"), 2);
        EXPECT_EQ(dueTime(row).toString("yyyy-MM-dd HH:mm"), oldDue.addSecs(300).toString("yyyy-MM-dd HH:mm"));
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 0);
        EXPECT_EQ(inProcessRows(), 0);
        EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
        EXPECT_TRUE(errorLogs().contains(lockFolder ? "Site 70 is being polled by another poller"
                                                    : "The rows of site 70 are in process by another program"))
            << errorLogs().toStdString();
        console.reset();
        QFile::remove(fixtures.filePath("record.txt"));
    }
}

// A poller started while the site's poll is under way ends at once and leaves the run, its rows,
// their attempts and its trace log as they are; SIGTERM then ends the run as its Close button does:
// the row it did not collect stays due with its attempt counted, nothing stays in process, no alarm.
TEST_F(PollerHold, ASecondPollerLeavesARunningPollAloneAndSigtermEndsItInOrder)
{
    consoleReplies();
    silence("i20100");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("5", "0", 3);
    const QDateTime oldDue = dueTime(row);
    auto first = startPoller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 30000)) << recorded().join(' ').toStdString();
    const QString held = rowState(row);
    EXPECT_TRUE(held.startsWith("1,1,1,")) << held.toStdString();
    const QString trace = env().path("log/Alpha Zt.trc");
    const qint64 traced = QFileInfo(trace).size();
    EXPECT_GT(traced, 0);

    auto second = startPoller();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(rowState(row), held);
    EXPECT_GE(QFileInfo(trace).size(), traced);
    EXPECT_EQ(recorded().count("i11300"), 1);
    EXPECT_EQ(first->state(), QProcess::Running);

    ASSERT_TRUE(stopsInOrder(*first));
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_EQ(dueTime(row), oldDue);
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 1);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    EXPECT_EQ(lockFileSize(), 0); // an orderly end
    QFile log(trace);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("i20100")); // written out whole
}

// On a serial port, SIGTERM at two points of a run (mid-poll, and in the pause before the first
// request) frees the port reservation and the rows within seconds.
TEST_F(PollerHold, SigtermOnASerialRunFreesItsPortAndRows)
{
    for (const bool inPause : {false, true}) {
        SCOPED_TRACE(inPause ? "in the pause" : "mid-poll");
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Polling Queue]");
        consoleReplies();
        silence("i20100");
        SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", inPause ? "60" : "0");
        startConsole({"--pty"});
        ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
        addSite("1");
        const qint64 row = addRow("5", "0", 3);
        auto p = startPoller();
        if (inPause)
            ASSERT_TRUE(QTest::qWaitFor([&] { return portOpen(1) == 1 && inProcessRows() == 1; }, 30000));
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 30000));
        ASSERT_TRUE(stopsInOrder(*p));
        EXPECT_EQ(portOpen(1), 0);
        EXPECT_EQ(inProcessRows(), 0);
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 1);
        EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
        if (inPause) EXPECT_TRUE(recorded().isEmpty()) << recorded().join(' ').toStdString();
        console.reset();
        QFile::remove(fixtures.filePath("record.txt"));
    }
}

// A poller killed without its clean-up (no site manager to free its rows) leaves them in process;
// the next poller of the site sees that their holder is gone, frees them and polls the site.
TEST_F(PollerHold, APollerKilledWithoutItsCleanUpDoesNotBlockTheSite)
{
    consoleReplies();
    silence("i20100");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("5", "0", 3);
    auto dead = startPoller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().contains("i20100"); }, 30000));
    dead->kill();
    ASSERT_TRUE(dead->waitForFinished(5000));
    EXPECT_EQ(inProcessRows(), 1);
    EXPECT_GT(lockFileSize(), 0);

    ASSERT_TRUE(QFile::remove(fixtures.filePath("i20100.behaviour")));
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_TRUE(errorLogs().contains("ended without its clean-up")) << errorLogs().toStdString();
}
