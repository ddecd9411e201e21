// The poller's one link per run, its pause before the first request, its fresh logs and its
// window: the real ombrix_p (and its window in this process) against the console simulator.
#include "ConsoleFixtures.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "ODBC_DSN.h"
#include "PollerRun.h"
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "frmPoll.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace rb = ReplyBuilder;

namespace {
QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class PollerLink : public PollerRunTest {
protected:
    void firstReplies()
    {
        reply("i11300", rb::computer("i11300"));
        reply("i90200", rb::computer("i90200"));
    }
};

// The console closes the link in the middle of a reply: failure 2 and the end of the run, with
// no second connection; the row (no retries) gets its alarm and starts again from now.
TEST_F(PollerLink, ConsoleClosingMidReplyEndsTheRunWithFailure2)
{
    firstReplies();
    reply("i20100", rb::computer("i20100", "0101"));
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i20100", "hangup-after 5\n"));
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("5", "0", 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runPoller(60000));
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(recorded(), QStringList({"i11300", "i90200", "i20100"}));
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime().addSecs(30));
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 0);
    EXPECT_EQ(inProcessRows(), 0);
}

// A console that cannot be reached: the TCP error is logged as such and the run ends.
TEST_F(PollerLink, UnreachableConsoleIsLoggedAsATcpError)
{
    quint16 port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port = s.serverPort();
    }
    addSite("3", port);
    addRow("5", "0", 3);
    ASSERT_TRUE(runPoller(60000));
    const QByteArray log = fileText(env().path("log/ombrix_p_log.txt"));
    EXPECT_TRUE(log.contains("TCP Error on connection")) << log.toStdString();
    EXPECT_TRUE(log.contains("Could not connect to site 70 - 127.0.0.1"));
    EXPECT_FALSE(log.contains(StringTable::text(3666).toUtf8()));
    EXPECT_EQ(inProcessRows(), 0);
}

// The pause before the first request (Modem\WaitBeforeSending_Seconds) comes after the start-up
// delay of three seconds.
TEST_F(PollerLink, FirstRequestWaitsForTheSetting)
{
    firstReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    addRow("1", "0", 3);
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "5"));
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorded().isEmpty(); }, 30000));
    EXPECT_GE(clock.elapsed(), 7500);
    ASSERT_TRUE(p.waitForFinished(60000));
}

// Each run starts its trace log and its port log empty, also one that ends before its link: nothing
// due, or its serial port reserved by another program.
TEST_F(PollerLink, EachRunStartsItsLogsEmpty)
{
    firstReplies();
    startConsole({"--port", "0"});
    const struct {
        const char *what;
        QString connection;
        bool due;
        bool portReserved;
    } cases[] = {
        {"a poll", "3", true, false},
        {"nothing due", "3", false, false},
        {"port reserved", "1", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM [Polling Queue]");
        exec("DELETE FROM [Site Setup] WHERE [Site ID] = ?", {kSite});
        exec("UPDATE [OpenPorts] SET [Open] = ? WHERE [Port] = 1", {c.portReserved ? 1 : 0});
        addSite(c.connection, console->tcpPort());
        ASSERT_TRUE(QDir().mkpath(env().path("log")));
        for (const char *name : {"log/Alpha Zt.trc", "log/Alpha ComStatus.log"}) {
            QFile f(env().path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("left by an earlier run\n");
        }
        if (c.due) addRow("1", "0", 3);
        ASSERT_TRUE(runPoller());
        const QByteArray trace = fileText(env().path("log/Alpha Zt.trc"));
        EXPECT_EQ(trace.contains("i11300"), c.due && !c.portReserved);
        EXPECT_FALSE(trace.contains("earlier run"));
        EXPECT_FALSE(fileText(env().path("log/Alpha ComStatus.log")).contains("earlier run"));
    }
    exec("UPDATE [OpenPorts] SET [Open] = 0 WHERE [Port] = 1");
}

// With the local language (code 11) the window takes the local-language font.
TEST_F(PollerLink, WindowTakesTheLocalFontWithTheLocalLanguage)
{
    addSite("3", 1);
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "defaultCharset", "11"));
    frmPoll window(kSite);
    EXPECT_TRUE(General::UseLocalFont);
    EXPECT_EQ(window.font().family(), General::LocalFontName);
    EXPECT_EQ(window.cmdClose->font().family(), General::LocalFontName);
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "defaultCharset", "7"));
    frmPoll plain(kSite);
    EXPECT_EQ(plain.font().family(), "Arial");
}

// The window: its caption holds the site label and the status of the request being sent; its
// close button ends the run with the normal clean-up.
TEST_F(PollerLink, WindowShowsTheStatusAndItsCloseButtonEndsTheRun)
{
    firstReplies();
    silence("i20100");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    addRow("5", "0", 3);
    frmPoll window(kSite);
    window.run().setStartDelay(0);
    ASSERT_TRUE(window.start());
    window.show();
    EXPECT_EQ(window.windowTitle(), "[Alpha]");
    const QString inventory = StringTable::text(3621).mid(3);
    ASSERT_FALSE(inventory.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "[Alpha][" + inventory + "]"; }, 20000))
        << window.windowTitle().toStdString();
    EXPECT_EQ(inProcessRows(), 1);
    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    EXPECT_TRUE(window.run().isFinished());
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_TRUE(commAlarms().isEmpty());
    EXPECT_EQ(window.cmdClose->text(), StringTable::text(4815));
}

// A database that cannot be opened ends the program at start-up with an error-log entry.
TEST_F(PollerLink, DatabaseThatCannotBeOpenedIsLogged)
{
    addSite("3", 1);
    addRow("5", "0", 3);
    ASSERT_TRUE(ODBC_DSN::ensureDSN(QStringLiteral("Ombrix"), env().path("missing/folder/x.db")));
    ASSERT_TRUE(runPoller(30000));
    const QByteArray log = fileText(env().path("log/ombrix_p_log.txt"));
    EXPECT_TRUE(log.contains("Form_Load")) << log.toStdString();
}

// A display that cannot be reached does not stop the poll: the window goes offscreen.
TEST_F(PollerLink, UnreachableDisplayStillPolls)
{
    firstReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("1", "0", 3);
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    p.setProcessEnvironment(e);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(recorded().contains("i11100")) << recorded().join(' ').toStdString();
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
}
