/*
 * Checks when the launch status window and the splash window show and go away, by setting the
 * Clock and calling onLifeTimer() by hand instead of waiting. What counts is the number of
 * whole-second boundaries passed, not the elapsed milliseconds. The log text is also tested on its
 * own, without a window. The launch status window is reached through static functions and outlives
 * a test body, so the fixture unloads it after each test.
 */
#include "Clock.h"
#include "LifeSpan.h"
#include "OmbrixFixture.h"
#include "StringTable.h"
#include "frmLaunchStatus.h"
#include "frmSplash.h"
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace {
// Lets a window that asked for its own deletion go. Outside a running event loop processEvents()
// does not deliver deferred deletions, so they are sent explicitly; the QPointer turns null once
// the window is destroyed, and 100 rounds are the limit.
bool deleted(const QPointer<frmSplash> &w)
{
    for (int i = 0; i < 100 && !w.isNull(); ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return w.isNull();
}
// The start lies 200 ms past a full second, so the first boundary comes after 800 ms: 3700 ms
// reaches 9:00:03.900 with three boundaries passed, 3800 ms reaches 9:00:04.000 with four.
const QDateTime t0(QDate(2026, 3, 2), QTime(9, 0, 0, 200));
}

class LaunchStatus : public OmbrixTest {
protected:
    LaunchStatus() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        Clock::set(t0);
    }
    void TearDown() override
    {
        frmLaunchStatus::Unload();
        OmbrixTest::TearDown();
    }
    void at(qint64 ms) { Clock::set(t0.addMSecs(ms)); }
};

TEST(LaunchStatusLog, KeepsTheNewestTenThousandCharactersOncePastTheLimit)
{
    LaunchStatusLog log;
    QString all;
    // The loop ends with the line that first takes the text past kLimit, so the log is cut once,
    // to its last kKeep characters.
    for (int i = 0; all.size() <= LaunchStatusLog::kLimit; ++i) {
        const QString line = QStringLiteral("\r\nline %1").arg(i);
        all += line;
        log.AddText(line);
    }
    EXPECT_EQ(log.ScrollerText.size(), LaunchStatusLog::kKeep);
    EXPECT_EQ(log.ScrollerText, all.right(LaunchStatusLog::kKeep));
}

TEST_F(LaunchStatus, ShowsAfterTheFirstBoundaryAndUnloadsAfterItsLife)
{
    frmLaunchStatus::AppendLine(StringTable::text(6119), true);
    frmLaunchStatus::setMaxLaunchStatusLifeCount(3);
    frmLaunchStatus::StartTimerAndSetFocusToFormWithNoDelay();
    QPointer<frmLaunchStatus> w = frmLaunchStatus::loaded();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rtBox()->toPlainText(), "\n" + StringTable::text(6119));
    EXPECT_TRUE(w->rtBox()->textCursor().atEnd());

    w->onLifeTimer();
    EXPECT_FALSE(w->isVisible()); // no boundary passed yet
    at(800);                      // the first boundary
    w->onLifeTimer();
    EXPECT_TRUE(w->isVisible());

    // The close box does nothing.
    QCloseEvent close;
    QApplication::sendEvent(w, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(w->isVisible());

    at(3700); // three boundaries passed: life not above 3 yet
    w->onLifeTimer();
    EXPECT_TRUE(frmLaunchStatus::IsLoaded());
    at(3800); // the fourth boundary
    w->onLifeTimer();
    EXPECT_FALSE(frmLaunchStatus::IsLoaded());

    // A later line loads it again with an empty log.
    frmLaunchStatus::AppendLine(QStringLiteral("again"), true);
    EXPECT_EQ(frmLaunchStatus::ScrollerText(), "\r\nagain");
}

TEST_F(LaunchStatus, DelayedStartAndSplashKeepItHidden)
{
    frmLaunchStatus::AppendLine(QStringLiteral("x"), true);
    frmLaunchStatus::setMaxLaunchStatusLifeCount(135);
    frmLaunchStatus::StartTimerAndSetFocusToFormWithDelay();
    frmLaunchStatus *w = frmLaunchStatus::loaded();
    // This is 9:00:03.200, three boundaries on, and the window is still hidden; after a delayed
    // start it shows at the fourth.
    at(3000);
    w->onLifeTimer();
    EXPECT_FALSE(w->isVisible());
    at(3800);
    w->onLifeTimer();
    EXPECT_TRUE(w->isVisible());
    w->hide();

    auto *splash = new frmSplash;
    splash->show();
    at(5000);
    w->onLifeTimer();
    EXPECT_FALSE(w->isVisible()); // not while the splash window is up
    splash->close();
    // The clock still stands at 5000 ms, so the closing of the splash window alone lets it show.
    w->onLifeTimer();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(LaunchStatus, SplashLivesMoreThanThreeWholeSecondsOrUntilClicked)
{
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    EXPECT_EQ(splash->lblVersionText()->text(), StringTable::text(6000) + " 4.2095");
    at(3700);
    splash->onLifeTimer();
    EXPECT_TRUE(splash->isVisible());
    at(3800); // the fourth boundary after its load
    splash->onLifeTimer();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(deleted(splash));

    QPointer<frmSplash> clicked = new frmSplash;
    clicked->show();
    QTest::mouseClick(clicked->lblVersionText(), Qt::LeftButton); // labels pass clicks to the window
    EXPECT_TRUE(deleted(clicked));
}
