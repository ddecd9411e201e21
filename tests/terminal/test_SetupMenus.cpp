// The console setup menus of a JQX-M1 family console against the console simulator, driven
// offscreen through their buttons.
#include "ConsoleFixtures.h"
#include "ConsoleSetupModel.h"
#include "ReplyBuilder.h"
#include "RequestEngine.h"
#include "SetupMenu.h"
#include "SetupRoadFixture.h"
#include "StringTable.h"
#include "WindowGeometry.h"
#include "frmAbout.h"
#include "frmDiagnostics.h"
#include "frmManualTankTest.h"
#include "frmTankGraphics.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
}

// ABOUT reads "i90200" alone and lists 7 lines for a type "3" console, 8 for type "C"; the
// main and system menus show the buttons of the console type.
TEST_F(SetupRoadTest, AboutAndTheMenusOfEachConsoleType)
{
    const struct {
        const char *type;
        int lines;
        bool dpx;
        const char *dialTankCaption;
    } cases[] = {{"3", 7, false, "AUTO DIAL ALARMS"}, {"C", 8, true, "DIAL TANK ALARMS"}, {"D", 7, false, "AUTO DIAL ALARMS"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        startConsole(c.type);
        openSiteWindow();
        SetupWindow *main = openMenus();
        ASSERT_TRUE(main);
        EXPECT_EQ(main->objectName(), "frmMenuMainSetup");
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(window->logic().state().bChildWindowUp());
        EXPECT_EQ(!main->findChild<QPushButton *>("cmdRecon")->isHidden(), c.dpx);
        EXPECT_EQ(!main->findChild<QPushButton *>("cmdReconDiags")->isHidden(), c.dpx);
        const bool typeD = QString(c.type) == "D";
        EXPECT_EQ(main->JQXM1Logo[0]->isHidden(), typeD);
        EXPECT_EQ(main->JQXM1Logo[1]->isHidden(), !typeD);
        if (typeD) EXPECT_EQ(main->JQXM1Logo[1]->x(), 328);
        const int before = recorded().size();
        press("cmdAbout");
        auto *about = qobject_cast<frmAbout *>(shown());
        ASSERT_TRUE(about);
        EXPECT_EQ(recordedFrom(before), QStringList({"i90200"}));
        const QStringList lines = items(about->lstAbout);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.at(1), StringTable::text(5056) + " 349" + (c.dpx ? "792" : typeD ? "820" : "783") + "-100-A  ");
        EXPECT_EQ(lines.at(2), StringTable::text(5057) + " - 21.10.03.11.52");
        EXPECT_EQ(lines.at(3), "");
        EXPECT_TRUE(about->windowTitle().startsWith("Ombrix [ Alpha ] [ "));
        press("cmdBack");
        ASSERT_EQ(shown(), main);
        press("cmdSystemSetUp");
        SetupWindow *system = shown();
        ASSERT_TRUE(system);
        EXPECT_EQ(system->objectName(), "frmMenuSystemSetup");
        EXPECT_EQ(!system->findChild<QPushButton *>("cmdDialHvbAlarms")->isHidden(), c.dpx);
        EXPECT_EQ(!system->findChild<QPushButton *>("cmdPrint")->isHidden(), c.dpx);
        auto *dialTank = system->findChild<QPushButton *>("cmdDialTankAlarms");
        EXPECT_EQ(dialTank->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), c.dialTankCaption);
        const int hvbX = system->findChild<QPushButton *>("cmdDialHvbAlarms")->x();
        EXPECT_EQ(dialTank->x() == hvbX, !c.dpx);
        press("cmdBack");
        ASSERT_EQ(shown(), main);
        press("cmdClose");
        EXPECT_EQ(shownSetupWindows(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->logic().state().bChildWindowUp());
        restartSite();
    }
}

namespace rb = ReplyBuilder;

namespace {
// An i601 record per tank: number and enabled digit.
QByteArray tankConfiguration(const QList<int> &enabled, int tanks = 4)
{
    QByteArray d;
    for (int t = 1; t <= tanks; ++t) d += rb::dec(t, 2) + (enabled.contains(t) ? "1" : "0");
    return d;
}

// An iA01 record: tank, a blank, type, code, length, serial, four unused characters.
QByteArray probe(int tank, int type, const QByteArray &code, float length, const QByteArray &serial)
{
    return rb::dec(tank, 2) + " " + rb::dec(type, 2) + code + rb::single(length) + serial + "0000";
}

// An i201 record with the leak test bit of the status word.
QByteArray inventory(int tank, bool testing)
{
    return rb::dec(tank, 2) + "A" + rb::hex(testing ? 2 : 0, 4) + rb::hex(7, 2) + rb::single(1000) + rb::single(990)
           + rb::single(9000) + rb::single(40) + rb::single(0.5f) + rb::single(12.5f) + rb::single(15.5f);
}
}

// DIAGNOSTICS reads its four replies in one batch and shows tank 2's probe lines, opening on the
// lowest configured tank; a tank button switches tanks without console traffic.
TEST_F(SetupRoadTest, DiagnosticsShowsTheProbeOfEachTank)
{
    startConsole("C", 3);
    openSiteWindow();
    reply("i60100", tankConfiguration({2, 3}));
    reply("iA0100", probe(2, 3, "D024", 98.04f, "123456") + probe(3, 1, "C000", 50, "654321"));
    reply("iA0200", "02" + QByteArray("   ") + rb::hex(2, 2) + rb::single(12.3456f) + rb::single(1) + "03   "
                        + rb::hex(1, 2) + rb::single(0.5f));
    reply("iA1200", "02" + QByteArray("001") + rb::hex(250, 4) + rb::hex(1, 2) + rb::single(3) + "03000");
    ASSERT_TRUE(openMenus());
    const int before = recorded().size();
    press("cmdDiagnostics");
    auto *diag = qobject_cast<frmDiagnostics *>(shown());
    ASSERT_TRUE(diag);
    EXPECT_EQ(recordedFrom(before), QStringList({"i60100", "iA0100", "iA0200", "iA1200"}));
    EXPECT_EQ(diag->currentTank(), 2);
    EXPECT_TRUE(diag->cmdTank[1]->isHidden());
    EXPECT_FALSE(diag->cmdTank[2]->isHidden());
    const QStringList lines = items(diag->lstDiag);
    ASSERT_EQ(lines.size(), 9);
    const QString pad = QString(11, ' ') + ":  ";
    EXPECT_EQ(lines.at(0), StringTable::text(5055) + "    349792-100-A  ");
    EXPECT_EQ(lines.at(2), StringTable::text(4996) + pad + "2");
    EXPECT_TRUE(lines.at(3).endsWith(":  ZORV11"));
    EXPECT_TRUE(lines.at(4).endsWith(":  123456"));
    EXPECT_TRUE(lines.at(5).endsWith(":  0XD024"));
    EXPECT_TRUE(lines.at(6).endsWith(":  98.0"));
    EXPECT_TRUE(lines.at(7).endsWith(":  12.346"));
    EXPECT_TRUE(lines.at(8).endsWith(":  250"));
    EXPECT_TRUE(diag->windowTitle().endsWith(StringTable::text(4996) + " 2"));
    diag->cmdTank[3]->click();
    EXPECT_TRUE(items(diag->lstDiag).at(3).endsWith(":  CAP0"));
    EXPECT_TRUE(items(diag->lstDiag).at(8).endsWith(":  250") == false);
    EXPECT_EQ(recorded().size(), before + 4);
    press("cmdBack");
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuMainSetup");
}

// MANUAL TEST on tank 3 sends "S05203" with the reads and lists the console's answer; the
// all-tanks method sends "S05200"; with no tank left to choose, START sends nothing.
TEST_F(SetupRoadTest, ManualTestStartsOnOneTankAndOnAll)
{
    startConsole("3", 3);
    openSiteWindow();
    reply("i60100", tankConfiguration({1, 2, 3}));
    reply("iA0100", probe(1, 1, "C000", 90, "111111") + probe(2, 0, "0000", 0, "      ") + probe(3, 3, "D000", 90, "333333"));
    reply("i20100", inventory(1, false) + inventory(2, false) + inventory(3, false));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "S05203", rb::display("S05203", {"MANUAL LEAK TEST", "TANK 3 STARTED"})));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "S05200", rb::display("S05200", {"ALL TANKS STARTED"})));
    ASSERT_TRUE(openMenus());
    press("cmdManualTest");
    auto *test = qobject_cast<frmManualTankTest *>(shown());
    ASSERT_TRUE(test);
    EXPECT_EQ(test->currentTank(), 1);
    EXPECT_TRUE(test->cmdTank[2]->isHidden()); // configured, but no probe
    test->cmdTank[3]->click();
    EXPECT_EQ(test->currentTank(), 3);
    EXPECT_TRUE(test->cmdStartTest->isEnabled());
    EXPECT_FALSE(test->cmdStopTest->isEnabled());

    reply("i20100", inventory(1, false) + inventory(2, false) + inventory(3, true));
    int before = recorded().size();
    test->cmdStartTest->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"S05203", "i60100", "iA0100", "i20100"}));
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.at(0).contains("MANUAL LEAK TEST"));
    EXPECT_TRUE(results.at(0).contains("TANK 3 STARTED"));
    ASSERT_EQ(shown(), test);
    EXPECT_EQ(test->currentTank(), 3);
    EXPECT_FALSE(test->cmdStartTest->isEnabled());
    EXPECT_TRUE(test->cmdStopTest->isEnabled());

    test->cmbTestMethod->setCurrentIndex(1);
    EXPECT_EQ(test->currentTank(), -99);
    EXPECT_EQ(test->lblTestCurrentlyRunning->text(),
              StringTable::text(5080) + " " + StringTable::text(5081) + "  3");
    EXPECT_TRUE(test->cmdStartTest->isEnabled());
    reply("i60100", tankConfiguration({}));
    before = recorded().size();
    test->cmdStartTest->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"S05200", "i60100", "iA0100", "i20100"}));
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results.at(1).contains("ALL TANKS STARTED"));

    // The refresh left no tank: the single-tank method has none to start.
    test->cmbTestMethod->setCurrentIndex(0);
    EXPECT_EQ(test->currentTank(), 99);
    before = recorded().size();
    test->cmdStartTest->click();
    test->cmdStopTest->click();
    EXPECT_EQ(recorded().size(), before);
    EXPECT_EQ(results.size(), 2);
}

// A console silenced in the middle of a read: string 4895 once, then every setup window closes
// back to the site window with bChildWindowUp clear; the console button opens the menus again.
TEST_F(SetupRoadTest, SilencedReadCollapsesTheChain)
{
    startConsole("C");
    openSiteWindow();
    silence("i60700");
    ASSERT_TRUE(openMenus());
    press("cmdTankSetUp");
    ASSERT_EQ(shown()->objectName(), "frmMenuTankSetup");
    const int before = recorded().size();
    press("cmdTankSetUp");
    EXPECT_EQ(recordedFrom(before), QStringList({"i60100", "i60200", "i60700"}));
    EXPECT_EQ(env().prompts, QStringList({StringTable::text(4895)}));
    EXPECT_EQ(shownSetupWindows(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->logic().state().bChildWindowUp());
    EXPECT_TRUE(window->logic().state().bSetupBatchCommError);
    ASSERT_TRUE(openMenus());
    EXPECT_EQ(shown()->objectName(), "frmMenuMainSetup");
    EXPECT_FALSE(window->logic().state().bSetupBatchCommError);
}

// No eligible tank: string 5086 and the menu again. A read closed early by the user empties the
// request list and shows the menu again; the same button then reads its whole batch anew.
TEST_F(SetupRoadTest, NoTankAndAbandonedReadShowTheMenuAgain)
{
    startConsole("3");
    openSiteWindow();
    reply("i60100", tankConfiguration({}));
    SetupWindow *main = openMenus();
    ASSERT_TRUE(main);
    for (const char *button : {"cmdDiagnostics", "cmdManualTest"}) {
        press(button);
        EXPECT_EQ(shown(), main) << button;
    }
    EXPECT_EQ(env().prompts.count(StringTable::text(5086)), 2);

    silence("iA0100");
    int before = recorded().size();
    closeReadWhen = [&] { return recordedFrom(before).contains("iA0100"); };
    press("cmdDiagnostics");
    EXPECT_EQ(recordedFrom(before), QStringList({"i60100", "iA0100"}));
    EXPECT_EQ(env().prompts.count(StringTable::text(4897)), 1);
    EXPECT_EQ(env().prompts.count(StringTable::text(4895)), 0);
    EXPECT_EQ(shown(), main);
    EXPECT_TRUE(window->logic().engine().queue().isEmpty());

    closeReadWhen = nullptr;
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "iA0100", ""));
    reply("i60100", tankConfiguration({1}));
    before = recorded().size();
    press("cmdDiagnostics");
    EXPECT_EQ(recordedFrom(before), QStringList({"i60100", "iA0100", "iA0200", "iA1200"}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmDiagnostics");
}

// Every menu of a type "C" console shows each button's caption whole, over as many lines as
// it needs, and keeps its controls inside the window.
TEST_F(SetupRoadTest, MenuCaptionsFitTheirButtons)
{
    startConsole("C");
    openSiteWindow();
    SetupWindow *main = openMenus();
    ASSERT_TRUE(main);
    const QString shots = QString::fromLocal8Bit(qgetenv("OMBRIX_SHOTS"));
    auto check = [&](SetupWindow *menu) {
        ASSERT_TRUE(menu);
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(WindowGeometry::faults(menu), QStringList());
        if (!shots.isEmpty()) WindowGeometry::save(menu, shots + "/" + menu->objectName() + ".png");
    };
    check(main);
    for (const char *sub : {"cmdSystemSetUp", "cmdTankSetUp"}) {
        press(sub);
        check(shown());
        if (auto *limits = shown()->findChild<QPushButton *>("cmdTankAlarmLimits"))
            EXPECT_EQ(limits->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), StringTable::text(5032));
        press("cmdBack");
        ASSERT_EQ(shown(), main);
    }
}
