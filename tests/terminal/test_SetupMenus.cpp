// The console setup menus of a JQX-M1 family console against the console simulator, driven
// offscreen through their buttons.
#include "ConsoleSetupModel.h"
#include "SetupMenu.h"
#include "SetupRoadFixture.h"
#include "StringTable.h"
#include "frmAbout.h"
#include "frmTankGraphics.h"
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
    } cases[] = {{"3", 7, false, "AUTO DIAL ALARMS"}, {"C", 8, true, "DIAL TANK ALARMS"}};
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
        const int before = recorded().size();
        press("cmdAbout");
        auto *about = qobject_cast<frmAbout *>(shown());
        ASSERT_TRUE(about);
        EXPECT_EQ(recordedFrom(before), QStringList({"i90200"}));
        const QStringList lines = items(about->lstAbout);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.at(1), StringTable::text(5056) + " 349" + (c.dpx ? "792" : "783") + "-100-A  ");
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
        EXPECT_EQ(dialTank->text(), c.dialTankCaption);
        const int hvbX = system->findChild<QPushButton *>("cmdDialHvbAlarms")->x();
        EXPECT_EQ(dialTank->x() == hvbX, !c.dpx);
        press("cmdBack");
        ASSERT_EQ(shown(), main);
        press("cmdClose");
        EXPECT_EQ(shownSetupWindows(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->logic().state().bChildWindowUp());
        window.reset();
        console.reset();
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Tank Setup Information]");
        windows = TerminalWindows();
    }
}
