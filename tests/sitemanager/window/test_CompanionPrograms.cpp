/*
 * Runs helper programs installed into the test's own folder and checks how they are started,
 * waited for and stopped. behave() sets what a command does, CompanionPrograms runs it, and
 * calls() reads back what the program received. Real time is kept short by a small wait step,
 * while the limit of a wait is measured on the settable Clock. The calibration processor is
 * stopped by another path: a quit file in its folder, which the running program acts on.
 */
#include "Clock.h"
#include "CompanionPrograms.h"
#include "OmbrixFixture.h"
#include "SiteManagerFakes.h"
#include "StringTable.h"
#include "frmLaunchStatus.h"
#include "modTabulonSupport.h"
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace SiteManagerFakes;

class Companions : public OmbrixTest {
protected:
    Companions() { openDatabase = false; }
    // The launch status window, the wait step and the Tabulon state are shared by the whole
    // process, so they are put back here for the next test.
    void TearDown() override
    {
        frmLaunchStatus::Unload();
        CompanionPrograms::setWaitStepMillis(1000);
        modTabulonSupport::resetForTest();
        OmbrixTest::TearDown();
    }
};

TEST_F(Companions, RunAndWaitGivesTheExitCodeAndMinusOneFor255)
{
    const QString corbel = installCorbel(env().base());
    CompanionPrograms::setWaitStepMillis(20);
    struct Case {
        int exit;
        // A process hands back one byte, so an exit code of -1 arrives as 255; the wait turns that
        // into -1 again, while 3 stays 3.
        int expected;
    } cases[] = {{0, 0}, {255, -1}, {3, 3}};
    for (const Case &c : cases) {
        behave(corbel, "Start", {}, c.exit);
        const auto r = CompanionPrograms::RunAndWait(CompanionPrograms::CorbelctrlProgram(), {"Start"}, 135);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.expected) << c.exit;
    }
    // Program and argument as a vector, through a folder with a blank in its name.
    EXPECT_EQ(calls(corbel), QStringList({"Corbelctrl Start", "Corbelctrl Start", "Corbelctrl Start"}));
    EXPECT_TRUE(frmLaunchStatus::ScrollerText().contains(StringTable::text(6121)));

    const auto missing = CompanionPrograms::RunAndWait(env().path("nowhere/Corbelctrl"), {"Start"}, 135);
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(Companions, AHungCommandIsBoundedByTheLaunchStatusLife)
{
    const QString corbel = installCorbel(env().base());
    behave(corbel, "Stop", {}, 0, true);
    CompanionPrograms::setWaitStepMillis(20);
    const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0, 0));
    Clock::set(t0);
    QTimer advance; // ten clock seconds every 20 ms
    // At ten clock seconds per tick the limit of 75 is passed on the eighth tick, after about 160
    // ms of real time.
    QObject::connect(&advance, &QTimer::timeout, [] { Clock::advance(10000); });
    advance.start(20);
    const auto r = CompanionPrograms::RunAndWait(CompanionPrograms::CorbelctrlProgram(), {"Stop"}, 75);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_GE(Clock::now(), t0.addSecs(75));
    // The 60 seconds on top leave six more ticks for noticing the limit and returning.
    EXPECT_LT(Clock::now(), t0.addSecs(75 + 60));
    const QStringList logs = QDir(env().path("log")).entryList(QDir::Files);
    ASSERT_EQ(logs.size(), 1);
    QFile log(env().path("log/" + logs.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    EXPECT_TRUE(text.contains("RunAndWait"));
    EXPECT_TRUE(text.contains("Corbelctrl Stop"));
}

TEST_F(Companions, CalibrationProcessorStartsAndQuitsOnItsQuitFile)
{
    modTabulonSupport::resetForTest(env().path("nothing-here"));
    EXPECT_FALSE(modTabulonSupport::IsTabulonInstalled());

    const QString processor = installTabulon(env().base());
    ASSERT_TRUE(modTabulonSupport::IsTabulonInstalled());
    EXPECT_EQ(modTabulonSupport::GetTabulonBasePath(), processor + "/");
    EXPECT_EQ(modTabulonSupport::GetTabulonTxtFilesPath(), processor + "/txtfiles/");

    QString error;
    ASSERT_TRUE(CompanionPrograms::StartTabulonProcessor(&error)) << error.toStdString();
    ASSERT_TRUE(waitUntil([&] { return calls(processor).contains("started"); }));
    ASSERT_TRUE(CompanionPrograms::StopTabulonProcessor(&error));
    EXPECT_EQ(QFileInfo(processor + "/quitapp.dat").size(), 0);
    EXPECT_TRUE(waitUntil([&] { return calls(processor).contains("quit"); }));

    // Whatever the quit file held before, it is empty afterwards.
    {
        // The inner block closes the file, so the old text is written out before the stop is asked
        // for.
        QFile old(processor + "/quitapp.dat");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("left over");
    }
    ASSERT_TRUE(CompanionPrograms::StopTabulonProcessor(&error));
    EXPECT_EQ(QFileInfo(processor + "/quitapp.dat").size(), 0);
}
