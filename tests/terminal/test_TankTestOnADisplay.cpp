// The tank test set-up screen on a real X server with a window manager, worked through the X server
// over the console simulator.
#include "ConsoleFixtures.h"
#include "RealDisplay.h"
#include "SetupRoadFixture.h"
#include "SetupWindow.h"
#include "UpDown.h"
#include "UpDownCell.h"
#include "frmSetupTankTest.h"
#include "frmTankGraphics.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

class TankTestOnADisplay : public SetupRoadTest {
protected:
    void SetUp() override
    {
        SetupRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (!RealDisplay::up()) {
            if (RealDisplay::absent()) GTEST_SKIP() << RealDisplay::why().toStdString();
            FAIL() << RealDisplay::why().toStdString();
        }
    }
};

// The console answers tank 1's "i611" as unknown: the screen shows no schedule; one press of the
// duration's arrow enters the duration only, so SAVE stays off and its click sends nothing; once
// method, rate and test time are entered too, SAVE writes those values and nothing else.
TEST_F(TankTestOnADisplay, WithoutTheConsolesScheduleSaveWritesOnlyWhatWasEntered)
{
    consoleArguments = {QStringLiteral("--setup-state")};
    startConsole("3", 2);
    reply("i60100", "011021");
    reply("i61102", "02" "04" "0" "4" "3" "23" "15");
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i61101", "unknown\n"));
    openSiteWindow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(openMenus());
    press("cmdTankSetUp");
    press("cmdTankTestSetUp");
    auto *screen = qobject_cast<frmSetupTankTest *>(shown());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(screen); }, 20000));
    ASSERT_EQ(screen->currentTank(), 1);
    EXPECT_EQ(screen->udTestDuration->label()->text(), QString());
    // One edit: the duration's up arrow.
    UpDown *arrow = screen->udTestDuration->upDown();
    EXPECT_TRUE(RealDisplay::clickAt(arrow, QPoint(arrow->width() / 2, arrow->height() / 4)));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return screen->udTestDuration->label()->text() == QLatin1String("1"); }, 20000));
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("tank-test-without-schedule-one-edit")).isEmpty());
    EXPECT_FALSE(screen->cmdSave->isEnabled());
    const int before = int(recorded().size());
    EXPECT_TRUE(RealDisplay::click(screen->cmdSave));
    RealDisplay::sync();
    // The rest of a schedule that is not tested on any day: method NONE, rate SMALLER; then SAVE.
    screen->cmbDialMethod->setCurrentIndex(0);
    screen->cmbTestRate->setCurrentIndex(1);
    EXPECT_EQ(recordedFrom(before), QStringList());
    ASSERT_TRUE(screen->cmdSave->isEnabled());
    EXPECT_TRUE(RealDisplay::click(screen->cmdSave));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return recordedFrom(before).contains(QStringLiteral("i61101")); }, 20000))
        << recordedFrom(before).join(' ').toStdString();
    EXPECT_EQ(recordedFrom(before).first(), QStringLiteral("s611010110000000  0000"));
    EXPECT_FALSE(recordedFrom(before).join(' ').contains(QStringLiteral("s61102")));
}
