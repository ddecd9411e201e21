#pragma once
#include "ConsoleFixtures.h"
#include "ReplyBuilder.h"
#include "SetupRoadFixture.h"
#include "StringTable.h"
#include "frmTankGraphics.h"
#include <QPushButton>

// The setup menus over the console simulator, with the answers of set commands and a count of
// the message boxes shown.
class CommSetupRoadTest : public SetupRoadTest {
protected:
    // The console takes the set command (a display-format answer).
    void takes(const QString &command)
    {
        const QByteArray c = command.toLatin1();
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), c, ReplyBuilder::display(c, {"OK"})));
    }
    int asked(const QString &text) { return int(env().prompts.count(text)); }
    int asked(int string) { return asked(StringTable::text(string)); }
    // Opens the system setup menu and presses one of its buttons; the screen shown, by type.
    template <class Screen> Screen *openFromSystemMenu(const QString &button)
    {
        openMenus();
        press(QStringLiteral("cmdSystemSetUp"));
        press(button);
        return qobject_cast<Screen *>(shown());
    }
};
