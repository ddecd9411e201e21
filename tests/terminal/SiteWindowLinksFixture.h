/*
 * Runs a SiteWindow against simulator processes, with its ticks speeded up. runUntil calls the
 * one-second tick by hand, while alwaysOn fires by itself once a second as events are processed.
 * In SiteWindowBox, SetUp writes the console's replies, starts it and saves its port; a test then
 * calls startVorn, which is given the same directory, and loadWithProgramLinks.
 */
#pragma once
// The site window over the terminal program's own links, and a site behind a site box: the web
// application's stand-in (vornsim) on demand, the console simulator on the box's console port.
#include "ConsoleFixtures.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "ServerLink.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteWindowFixture.h"
#include "VornSimProcess.h"
#include "modKelmo.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class SiteWindowLinks : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        modKelmo::resetState();
        // This setting outlives the test, so TearDown puts 5000 back for the tests that follow.
        modKelmo::setDatabaseUpdatePause(50);
        alwaysOn.setInterval(1000);
        QObject::connect(&alwaysOn, &QTimer::timeout, &alwaysOn, [this] {
            // The timer runs from SetUp on, before a load has made the window.
            if (window) window->alwaysOnTick();
        });
        alwaysOn.start();
    }
    void TearDown() override
    {
        alwaysOn.stop();
        // window belongs to the base class and would outlive the members declared here, so it is
        // reset by hand while both simulators are still there.
        window.reset();
        vorn.reset();
        console.reset();
        modKelmo::resetState();
        modKelmo::setDatabaseUpdatePause(5000);
        qunsetenv("OMBRIX_PROBE_REPLIES");
        qunsetenv("OMBRIX_COMMSERVER_PROGRAM");
        SiteWindowTest::TearDown();
    }
    // The window over the terminal program's factory.
    bool loadWithProgramLinks()
    {
        LinkFactory links = ServerLink::over(NativeLinks::factory());
        window = std::make_unique<SiteWindow>(view, windows, [this, links](const SiteSetupRecord &site) {
            std::unique_ptr<Link> made = links(site);
            // Notes the link on its way to the window; the pointer does not own it, is null for
            // another kind of link, and must not be used once the link is destroyed.
            serverLink = qobject_cast<ServerLink *>(made.get());
            return made;
        });
        return window->load({QString::number(kSite)});
    }
    // Ticks every 100 ms until `done`, the engine stops the timer, or the time is up.
    bool runUntil(const std::function<bool()> &done, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        // qWaitFor returns as soon as done holds, otherwise after 100 ms, so the default of 60000
        // ms allows roughly 600 ticks. done is asked once more at the end, since the timer may
        // have stopped in the very tick that met it.
        while (!done() && view.timerRunning && t.elapsed() < ms) {
            window->tick();
            (void)QTest::qWaitFor(done, 100);
        }
        return done();
    }
    bool listed(const QString &line) const { return view.lines.contains(line); }
    std::string shown() const { return view.lines.join('\n').toStdString(); }

    QTimer alwaysOn;
    ServerLink *serverLink = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
    std::unique_ptr<SimulatorProcess> console;
};

class SiteWindowBox : public SiteWindowLinks {
protected:
    void SetUp() override
    {
        SiteWindowLinks::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Port 1 in this row is not the simulator's; that port is picked at the start and goes
        // into the KelmoJQXPort setting below.
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                         " [COM Port], [Data Speed], [Data Bits], [Data Parity], [Data Stop Bits], [QuickConnect], [DispType],"
                         " [Collect DC Alarm History], [Collect DC Regulatory], [Collect DC Flow])"
                         " VALUES (?, 'Alpha', '3', '3', '10.20.30.40', 1, '0', 9600, '8', 'N', '0', -1, '1', -1, -1, -1)",
                         {kSite}));
        QByteArray inventory;
        // hex(3, 2) agrees with the three single values after it: tank 2 gets 2000, 990 and 40.
        // Adding a value means raising it.
        for (int t = 1; t <= 2; ++t)
            inventory += ReplyBuilder::dec(t, 2) + "A" + ReplyBuilder::hex(0, 4) + ReplyBuilder::hex(3, 2) + ReplyBuilder::single(1000.0f * t) + ReplyBuilder::single(990)
                         + ReplyBuilder::single(40);
        ASSERT_TRUE(ConsoleFixtures::writeReply(dir.path(), "i20100", ReplyBuilder::computer("i20100", inventory)));
        for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"})
            ASSERT_TRUE(ConsoleFixtures::writeReply(dir.path(), c, ReplyBuilder::computer(c)));
        console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        ASSERT_TRUE(console->start(QStringList{"--fixtures", dir.path(), "--port", "0"}));
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "KelmoJQXPort", QString::number(console->tcpPort())));
    }
    void startVorn(const QStringList &behaviour = {})
    {
        vorn = std::make_unique<VornSimProcess>();
        QString error;
        ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error)) << error.toStdString();
    }
    QStringList servlets() const { return vorn ? vorn->servlets() : QStringList(); }
};
