#pragma once
#include "ReplyBuilder.h"
#include "SetupRoadFixture.h"
#include "SetupWindow.h"
#include "frmTankGraphics.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <gtest/gtest.h>

// The system setup screens of a type "3" console whose simulator keeps what set commands give it.
class SystemSetupRoadTest : public SetupRoadTest {
public: // the case tables reach the screen through these
    void start(const QString &type = QStringLiteral("3"))
    {
        consoleArguments = {QStringLiteral("--setup-state")};
        startConsole(type);
        namespace rb = ReplyBuilder;
        reply("i50301", rb::text("STATION ONE", 20));
        reply("i50302", rb::text("MAIN ST", 20));
        reply("i50303", rb::text("", 20));
        reply("i50304", rb::text("", 20));
        reply("i51700", "104");
        reply("i88300", "02");
        reply("i53601", "1ABC123");
        reply("i53602", "0      ");
        reply("i51400", "1");
        reply("i51F00", "0");
        reply("i63300", "1");
        reply("i60B00", "2");
        reply("i50F00", "03");
        reply("i50201", "0730");
        reply("i50202", "EE00");
        reply("i50203", "1345");
        reply("i50204", "EE00");
        reply("i79300", "0600");
        reply("i51A00", "0");
        reply("i51B01", "04170200");
        reply("i51B02", "10670200");
        reply("i50100", "2401311407");
        reply("i50D00", "1");
        reply("i50E00", rb::single(15.5f));
        openSiteWindow();
        // Questions are answered Yes unless a test says otherwise; other boxes with their OK.
        env().answer = [this](const QString &, int style) {
            return (style & 7) == 4 ? yes : int(modModelessMsgBox::vbOK);
        };
    }
    // The system menu's button pressed from the site window; the screen shown, or null.
    SetupWindow *open(const QString &button)
    {
        if (!shown() || shown()->objectName() != QLatin1String("frmMenuSystemSetup")) {
            if (!openMenus()) return nullptr;
            press(QStringLiteral("cmdSystemSetUp"));
        }
        before = recorded().size();
        press(button);
        return shown();
    }
    int asked(int string) { return int(env().prompts.count(StringTable::text(string))); }
    template <typename T>
    T *control(const char *name) const
    {
        return shown() ? shown()->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    int before = 0;
    int yes = modModelessMsgBox::vbYes;
};
