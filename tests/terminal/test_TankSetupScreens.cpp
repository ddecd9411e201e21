// The tank screens of the tank setup menu against the console simulator: each reads its batch and
// shows the console's values tank by tank; the tank test set-up writes the schedules back; without
// a configured tank two of them refuse to open.
#include "Clock.h"
#include "ConsoleFixtures.h"
#include "IEEEConvert.h"
#include "ReplyBuilder.h"
#include "SetupRoadFixture.h"
#include "SetupWindow.h"
#include "StringTable.h"
#include "TankSetupText.h"
#include "TankValuesScreen.h"
#include "UpDownCell.h"
#include "frmSetupTankTest.h"
#include "frmTankGraphics.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace rb = ReplyBuilder;

namespace {
namespace L = TankSetupText;

class TankSetupRoad : public SetupRoadTest {
protected:
    // Tanks 1 and 2 in use, 3 not; the values of the three screens' batches.
    void consoleWithTanks(const QByteArray &inUse = "011021030")
    {
        startConsole("3", 3);
        reply("i60100", inUse);
        reply("i60200", "01" + rb::text("UNLEADED", 20) + "02" + rb::text("DIESEL", 20));
        reply("i60700", "01" + rb::single(96) + "02" + rb::single(72));
        reply("iA3000", "01" "03" + rb::single(0) + "02" "02" + rb::single(0));
        reply("i60400", "01" + rb::single(10000) + "02" + rb::single(8000));
        reply("i61200", "01" "01" "02" "02" "01" "01");
        reply("i60900", "01" + rb::single(0.0007f) + "02" + rb::single(0.0009f));
        reply("i60800", "01" + rb::single(1.5f) + "02" + rb::single(0));
        reply("i60B00", "1");
        reply("i60C00", "01" + rb::single(0.25f) + "02" + rb::single(0));
        reply("i62F00", "01" "2" "02" "1");
        reply("i60D00", "01" "05" "02" "07");
        reply("i61500", "01" "1" "02" "0");
        reply("i62800", "01" + rb::single(9500) + "02" + rb::single(7600));
        reply("i62900", "01" + rb::single(1500) + "02" + rb::single(2000));
        reply("i62100", "01" + rb::single(500) + "02" + rb::single(400));
        reply("i62400", "01" + rb::single(3.5f) + "02" + rb::single(2));
        reply("i62D00", "01" "101" "02" "010");
        reply("i61000", "01" "15" "02" "30");
        reply("i63800", "01" "095" "02" "090");
        reply("i62A00", "01" + rb::single(500) + "02" + rb::single(800));
        reply("i63600", "01" + rb::single(1000) + "02" + rb::single(400));
        reply("i61101", "01" "02" "1" "5" "02" "30");
        reply("i61102", "02" "04" "0" "4" "3" "23" "15");
        reply("i61A00", "01" "1" "02" "0");
        for (int t = 3; t <= 6; ++t) reply("i6110" + QByteArray::number(t), "0" + QByteArray::number(t) + "00" "0" "0");
        // Read by the batches, shown by none of these screens.
        for (const char *other : {"i51700", "i60600", "i50F00", "i50100"}) reply(other, "");
    }
    // Opens the tank setup menu from the console button.
    SetupWindow *tankMenu()
    {
        if (!openMenus()) return nullptr;
        press("cmdTankSetUp");
        return shown();
    }
    // The lines the screen shows for each tank of its selector, by tank.
    static QMap<int, QStringList> linesByTank(TankValuesScreen *screen)
    {
        QMap<int, QStringList> out;
        for (int i = 0; i < screen->cboTank->count(); ++i) {
            screen->cboTank->setCurrentIndex(i);
            QStringList lines;
            for (int r = 0; r < screen->lstValues->count(); ++r) lines << screen->lstValues->item(r)->text();
            out.insert(screen->currentTank(), lines);
        }
        return out;
    }
};
}

TEST_F(TankSetupRoad, EachScreenReadsItsBatchAndShowsTheConsolesValues)
{
    consoleWithTanks();
    openSiteWindow();
    SetupWindow *menu = tankMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "frmMenuTankSetup");
    const struct {
        const char *button, *screen;
        QStringList reads;
        QMap<int, QStringList> expected; // lines of each configured tank that must be shown
    } cases[] = {
        {"cmdTankSetUp", "frmTankSetUp",
         {"i60100", "i60200", "i60700", "iA3000", "i60400", "i61200", "i60900", "i60800", "i60B00", "i60C00", "i62F00",
          "i51700", "i60D00", "i61500", "i60600"},
         {{1,
           {L::Line("LABEL", "UNLEADED"), L::Line("CAPACITY", "10000"), L::Line("DIAMETER", "96.00"),
            L::Line("TANK PROFILE", "20 POINT"), L::Line("THERMAL COEFFICIENT", "0.000700"), L::Line("TANK TILT", "1.50"),
            L::Line("STICK OFFSET", "0.25"), L::Line("FLOAT SIZE", "2"), L::Line("FIXED LABEL", "5"),
            L::Line("METER DATA ENABLED", "ON"), L::Line("MANIFOLD STATUS", "2")}},
          {2,
           {L::Line("LABEL", "DIESEL"), L::Line("CAPACITY", "8000"), L::Line("DIAMETER", "72.00"),
            L::Line("TANK PROFILE", "LINEAR"), L::Line("THERMAL COEFFICIENT", "0.000900"), L::Line("TANK TILT", "0.00"),
            L::Line("STICK OFFSET", "0.00"), L::Line("FLOAT SIZE", "1"), L::Line("FIXED LABEL", "7"),
            L::Line("METER DATA ENABLED", "OFF"), L::Line("MANIFOLD STATUS", "1")}}}},
        {"cmdTankAlarmLimits", "frmTankLimits",
         {"i60100", "i62800", "i62900", "i62100", "i62400", "i62D00", "i61000", "i60400", "i63800", "i62A00", "i63600"},
         {{1,
           {L::Line("CAPACITY", "10000"), L::Line("MAX PRODUCT", "9500"), L::Line("LOW PRODUCT", "500"),
            L::Line("DELIVERY LIMIT", "1500"), L::Line("DELIVERY NEEDED", "15%"), L::Line("DELIVERY DELAY", "15"),
            L::Line("HIGH WATER", "3.50"), L::Line("OVERFILL", "95%"), L::Line("GROSS TEST FAIL", "ON"),
            L::Line("PERIODIC TEST FAIL", "OFF"), L::Line("ANNUAL TEST FAIL", "ON"), L::Line("ANN LEAK TEST MIN", "5%"),
            L::Line("PER LEAK TEST MIN", "10%")}},
          {2,
           {L::Line("CAPACITY", "8000"), L::Line("MAX PRODUCT", "7600"), L::Line("LOW PRODUCT", "400"),
            L::Line("DELIVERY LIMIT", "2000"), L::Line("DELIVERY NEEDED", "25%"), L::Line("DELIVERY DELAY", "30"),
            L::Line("HIGH WATER", "2.00"), L::Line("OVERFILL", "90%"), L::Line("GROSS TEST FAIL", "OFF"),
            L::Line("PERIODIC TEST FAIL", "ON"), L::Line("ANNUAL TEST FAIL", "OFF"), L::Line("ANN LEAK TEST MIN", "10%"),
            L::Line("PER LEAK TEST MIN", "5%")}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const int before = int(recorded().size());
        press(c.button);
        auto *screen = qobject_cast<TankValuesScreen *>(shown());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->objectName(), c.screen);
        EXPECT_TRUE(screen->bLoadScreenComplete);
        EXPECT_EQ(recordedFrom(before), c.reads);
        EXPECT_TRUE(screen->findChild<QPushButton *>("cmdSave") == nullptr); // shows, does not write
        EXPECT_EQ(linesByTank(screen), c.expected);
        EXPECT_FALSE(DllCanUnloadNow()); // each holds a converter
        const int afterRead = int(recorded().size());
        press("cmdBack");
        EXPECT_EQ(shown(), menu);
        EXPECT_TRUE(DllCanUnloadNow()); // released on unload
        EXPECT_EQ(int(recorded().size()), afterRead); // nothing written
    }
}

// No configured tank: TANK ALARM LIMITS and TANK TEST SETUP say string 5086 and the menu comes
// back; TANK SETUP opens with an empty selector.
TEST_F(TankSetupRoad, NoConfiguredTank)
{
    consoleWithTanks("010020030");
    openSiteWindow();
    SetupWindow *menu = tankMenu();
    ASSERT_TRUE(menu);
    for (const char *button : {"cmdTankAlarmLimits", "cmdTankTestSetUp"}) {
        SCOPED_TRACE(button);
        env().prompts.clear();
        press(button);
        EXPECT_EQ(env().prompts, QStringList({StringTable::text(5086)}));
        EXPECT_EQ(shown(), menu);
        EXPECT_TRUE(DllCanUnloadNow());
    }
    press("cmdTankSetUp");
    auto *screen = qobject_cast<TankValuesScreen *>(shown());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->cboTank->count(), 0);
    EXPECT_EQ(screen->lstValues->count(), 0);
    press("cmdBack");
    EXPECT_EQ(shown(), menu);
}

// The tank test schedules: shown as the console reports them, edited tank by tank, written with
// "s611" in the entry's field order and read back; a value no control takes goes back as it came.
// A write the console does not know is a failed save: back to the site window.
TEST_F(TankSetupRoad, TankTestSetupWritesTheSchedulesAndReadsThemBack)
{
    consoleArguments = {QStringLiteral("--setup-state")};
    consoleWithTanks();
    reply("i61102", "02" "04" "7" "4" "3" "23" "15"); // a test rate no list entry stands for
    openSiteWindow();
    ASSERT_TRUE(tankMenu());
    press("cmdTankTestSetUp");
    auto *screen = qobject_cast<frmSetupTankTest *>(shown());
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->cboTank->count(), 2);
    struct Shown {
        QString quick, duration, rate, method, time;
        bool timeSet;
        bool operator==(const Shown &) const = default;
    };
    auto showing = [screen] {
        return Shown{screen->lblQuickModeValue->text(), screen->udTestDuration->label()->text(),
                     screen->cmbTestRate->currentText(), screen->cmbDialMethod->currentText(),
                     screen->udHour->label()->text() + ":" + screen->udMinute->label()->text(),
                     screen->chkbxTestTime->isChecked()};
    };
    EXPECT_EQ(screen->currentTank(), 1);
    EXPECT_TRUE(showing() == (Shown{"ON", "2", "SMALLER", "DAILY", "02:30", true}));
    EXPECT_TRUE(screen->udHour->label()->isVisible());
    EXPECT_FALSE(screen->udWeek->label()->isVisible());
    screen->cboTank->setCurrentIndex(1);
    EXPECT_TRUE(showing() == (Shown{"OFF", "4", "", "WEEKLY", "23:15", true}));
    EXPECT_EQ(screen->udDayOfWeek->label()->text(), "3");
    EXPECT_FALSE(screen->udMonth->label()->isVisible());
    EXPECT_FALSE(screen->bChangesMade);

    // Tank 2: one more hour of test, yearly in the second month.
    screen->udTestDuration->press(1);
    screen->cmbDialMethod->setCurrentIndex(2);
    EXPECT_TRUE(screen->udMonth->label()->isVisible());
    EXPECT_TRUE(screen->udWeek->label()->isVisible());
    screen->udMonth->press(1);
    screen->udMonth->press(1);
    EXPECT_TRUE(screen->bChangesMade);
    // Tank 1: on a date (the console held none: today), without a test time.
    screen->cboTank->setCurrentIndex(0);
    Clock::set(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
    screen->cmbDialMethod->setCurrentIndex(1);
    Clock::reset();
    EXPECT_EQ(screen->udYear->label()->text() + screen->udMonth->label()->text() + screen->udDay->label()->text(),
              "20261217");
    screen->chkbxTestTime->click();
    EXPECT_FALSE(screen->udHour->label()->isVisible());

    const int before = int(recorded().size());
    press("cmdSave");
    EXPECT_EQ(recordedFrom(before), QStringList({"s611010211261217  3000", "s611020572000200231503", "i61101", "i61102"}));
    EXPECT_EQ(env().prompts.count(StringTable::text(4899)), 1);
    ASSERT_EQ(shown(), screen);
    EXPECT_FALSE(screen->bChangesMade);
    // Shown as read back.
    EXPECT_EQ(screen->cmbDialMethod->currentText(), "ON A DATE");
    EXPECT_EQ(screen->udYear->label()->text() + screen->udMonth->label()->text() + screen->udDay->label()->text(),
              "20261217");
    EXPECT_FALSE(screen->chkbxTestTime->isChecked());
    screen->cboTank->setCurrentIndex(1);
    EXPECT_TRUE(showing() == (Shown{"OFF", "5", "", "YEARLY", "23:15", true}));
    EXPECT_EQ(screen->udMonth->label()->text() + screen->udWeek->label()->text() + screen->udDayOfWeek->label()->text(),
              "0203");

    // The console does not know the next write.
    screen->udTestDuration->press(1);
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "s611020672000200231503", "unknown\n"));
    press("cmdSave");
    EXPECT_TRUE(recorded().contains("s611020672000200231503"));
    EXPECT_EQ(env().prompts.count(StringTable::text(4896)), 1);
    EXPECT_EQ(env().prompts.count(StringTable::text(4899)), 1);
    EXPECT_EQ(env().prompts.count(StringTable::text(849)), 0);
    EXPECT_TRUE(waitFor([&] { return shownSetupWindows() == 0 && window->isVisible(); }, 5000));
}

// The console answers the first tank's "i611" as unknown: the screen shows no schedule for it and
// SAVE stays off (nothing the console did not send goes back to it) until every value the daily
// schedule writes is entered; the second tank, answered, saves as before.
TEST_F(TankSetupRoad, TankTestSetupWithoutASchedulesAnswerWritesNothingBack)
{
    consoleArguments = {QStringLiteral("--setup-state")};
    consoleWithTanks();
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "i61101", "unknown\n"));
    openSiteWindow();
    ASSERT_TRUE(tankMenu());
    press("cmdTankTestSetUp");
    auto *screen = qobject_cast<frmSetupTankTest *>(shown());
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->currentTank(), 1);
    EXPECT_EQ(screen->cmbDialMethod->currentIndex(), -1);
    EXPECT_EQ(screen->cmbTestRate->currentIndex(), -1);
    EXPECT_EQ(screen->udTestDuration->label()->text(), QString());
    EXPECT_EQ(screen->chkbxTestTime->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(screen->cmdSave->isEnabled());
    const int before = int(recorded().size());
    press("cmdSave");
    EXPECT_EQ(recordedFrom(before), QStringList());
    EXPECT_EQ(env().prompts.count(StringTable::text(4899)), 0);
    // The answered tank saves without an edit.
    screen->cboTank->setCurrentIndex(1);
    EXPECT_EQ(screen->cmbDialMethod->currentText(), "WEEKLY");
    EXPECT_TRUE(screen->cmdSave->isEnabled());
    // Back on tank 1: SAVE waits for each value of a daily test (method, duration, rate, test time
    // and its hour and minute), then writes only that tank, with the values entered.
    screen->cboTank->setCurrentIndex(0);
    EXPECT_FALSE(screen->cmdSave->isEnabled());
    const std::vector<std::pair<const char *, std::function<void()>>> entries{
        {"method", [&] { screen->cmbDialMethod->setCurrentIndex(5); }},
        {"duration", [&] { screen->udTestDuration->press(1); }},
        {"rate", [&] { screen->cmbTestRate->setCurrentIndex(1); }},
        {"test time", [&] { screen->chkbxTestTime->click(); }},
        {"hour", [&] { screen->udHour->press(1); }},
        {"minute", [&] { screen->udMinute->press(1); }},
    };
    for (const auto &[what, enter] : entries) {
        EXPECT_FALSE(screen->cmdSave->isEnabled()) << "before " << what;
        enter();
    }
    EXPECT_TRUE(screen->chkbxTestTime->isChecked());
    EXPECT_TRUE(screen->cmdSave->isEnabled());
    press("cmdSave");
    const QStringList sent = recordedFrom(before);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), "s611010115000000010100") << sent.join(' ').toStdString();
    EXPECT_FALSE(sent.join(' ').contains("s61102"));
}
