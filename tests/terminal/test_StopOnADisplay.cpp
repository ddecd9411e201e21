// SIGTERM at the real programs on a real X server with a window manager while a question or the
// start-up error box waits for the user: each program ends in order all the same.
#include "RealDisplay.h"
#include "SettingsStore.h"
#include "SignalBurst.h"
#include "SimulatorProcess.h"
#include "SiteManagerLock.h"
#include "StringTable.h"
#include "TerminalRoadFixture.h"
#include "TitleBar.h"
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <algorithm>
#include <csignal>

namespace {
// A program on the test's display, its output kept.
struct Program {
    QProcess process;
    explicit Program(const QString &name, const QStringList &args, const QProcessEnvironment &env)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(SimulatorProcess::programPath(name), args);
    }
    ~Program()
    {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    QString output()
    {
        text += QString::fromLocal8Bit(process.readAll());
        return text;
    }
    QString text;
};

// A window of the process whose title matches, once it is on the screen in its frame and drawn;
// 0 when there is none.
quint32 shownWindow(qint64 pid, const QString &title, int ms = 30000)
{
    quint32 id = 0;
    const bool shown = RealDisplay::waitUntil([&] {
        const QList<quint32> ids = TitleBar::windowsOf(pid, title);
        id = ids.isEmpty() ? 0 : ids.last();
        return id != 0 && !TitleBar::closeBox(id).isNull() && TitleBar::painted(id);
    }, ms);
    return shown ? id : 0;
}

quint16 freePort()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

QString exactly(const QString &title) { return QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'); }
}

class StopOnADisplay : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
    }
    // SIGTERM (or SIGINT): the process ends of itself, normally, within 10 s.
    static void expectEndsOnSignal(Program &p, int code, int signal = SIGTERM)
    {
        EXPECT_GT(sendSignalBurst(p.process.processId(), signal, 3, 200000), 0);
        ASSERT_TRUE(p.process.waitForFinished(10000)) << "still running after signal " << signal;
        EXPECT_EQ(p.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.process.exitCode(), code) << p.output().toStdString();
    }
};

// ombrix_t with its closing question up (its close box clicked while the link is up): SIGTERM ends
// it in order, the port free and the connected site cleared.
TEST_F(StopOnADisplay, TheTerminalProgramEndsInOrderWithItsClosingQuestionUp)
{
    startSite("1");
    if (HasFatalFailure()) return;
    Program p(QStringLiteral("ombrix_t"), {QString::number(kSite)}, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(p.process.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return portOpen(1) == 1 && recorded().contains("i20100"); }, 45000))
        << recorded().join(' ').toStdString();
    const quint32 site = shownWindow(p.process.processId(), exactly(QStringLiteral("Ombrix [ Alpha ]")));
    ASSERT_NE(site, 0u);
    ASSERT_TRUE(TitleBar::clickCloseBox(site));
    ASSERT_NE(shownWindow(p.process.processId(), exactly(StringTable::text(219))), 0u)
        << RealDisplay::screenshot(QStringLiteral("stop-terminal-no-question")).toStdString();
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("stop-terminal-question-up")).isEmpty());
    expectEndsOnSignal(p, 0);
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").value("System/ConnectedSite").toString(),
              "0");
}

// ombrix_s with its closing question up (its close box clicked once it runs): SIGINT ends it in
// order, status 0 and the connected site cleared.
TEST_F(StopOnADisplay, TheSiteManagerEndsInOrderWithItsClosingQuestionUp)
{
    for (const char *key : {"ListenerPort", "HTTPPort", "NoticePort"})
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", key, QString::number(freePort())));
    Program p(QStringLiteral("ombrix_s"), {}, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(p.process.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return p.output().contains("ombrix_s: running") || p.output().contains("ombrix_s: waiting"); }, 30000))
        << p.output().toStdString();
    const quint32 main = shownWindow(p.process.processId(), exactly(QStringLiteral("Ombrix")));
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(TitleBar::clickCloseBox(main));
    // Its question: a second window of the program (its text is in the site manager's own table).
    ASSERT_TRUE(RealDisplay::waitUntil([&] {
        const QList<quint32> ids = TitleBar::windowsOf(p.process.processId());
        return std::any_of(ids.cbegin(), ids.cend(),
                           [&](quint32 id) { return id != main && !TitleBar::closeBox(id).isNull() && TitleBar::painted(id); });
    }, 30000))
        << RealDisplay::screenshot(QStringLiteral("stop-site-manager-no-question")).toStdString();
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("stop-site-manager-question-up")).isEmpty());
    expectEndsOnSignal(p, 0, SIGINT);
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").value("System/ConnectedSite").toString(),
              "0");
}

// The start-up boxes: ombrix_t and ombrix_s without a data source, ombrix_s while another site
// manager holds the base folder's lock (its box "already running"). SIGTERM ends each, not with 0.
TEST_F(StopOnADisplay, ProgramsEndWithTheirStartUpBoxUp)
{
    QProcessEnvironment noDataSource = QProcessEnvironment::systemEnvironment();
    noDataSource.insert(QStringLiteral("ODBCINI"), env().path(QStringLiteral("nowhere/odbc.ini")));
    const struct {
        QString program;
        QStringList args;
        bool locked;
        QString says;
        const char *shot;
    } cases[] = {
        {QStringLiteral("ombrix_t"), {QStringLiteral("12")}, false, QStringLiteral("is not set up"), "ombrix_t-no-data-source"},
        {QStringLiteral("ombrix_s"), {}, false, QString(), "ombrix_s-no-data-source"},
        {QStringLiteral("ombrix_s"), {}, true, QString(), "ombrix_s-running"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shot);
        QLockFile lock(SiteManagerLock::file());
        if (c.locked) ASSERT_TRUE(lock.tryLock(0));
        Program p(c.program, c.args, c.locked ? QProcessEnvironment::systemEnvironment() : noDataSource);
        ASSERT_TRUE(p.process.waitForStarted(10000));
        const QString shot = QString::fromLatin1(c.shot);
        ASSERT_NE(shownWindow(p.process.processId(), QString()), 0u)
            << RealDisplay::screenshot(QStringLiteral("stop-no-start-box-") + shot).toStdString() << p.output().toStdString();
        EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("stop-start-box-") + shot).isEmpty());
        EXPECT_GT(sendSignalBurst(p.process.processId(), SIGTERM, 3, 200000), 0);
        ASSERT_TRUE(p.process.waitForFinished(10000)) << "still running after SIGTERM";
        EXPECT_EQ(p.process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(p.process.exitCode(), 0);
        EXPECT_TRUE(p.output().contains(c.says)) << p.output().toStdString();
    }
}
