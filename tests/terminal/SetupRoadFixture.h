#pragma once
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include <QTimer>
#include <memory>

class SetupMenusPart;
class SetupWindow;
class frmTankGraphics;

// The site window with the setup menus over the console simulator on loopback TCP, playing a
// JQX-M1 family console of the given type; its one-second tick runs every 20 ms.
class SetupRoadTest : public TerminalRoadTest {
protected:
    void TearDown() override;
    // The console answers i90200 as a console of that type; tanks 1..tanks are set up.
    void startConsole(const QString &type, int tanks = 2);
    // Loads the site window and waits until the set-up collection of the link has ended.
    void openSiteWindow();
    void reply(const QByteArray &command, const QByteArray &data);
    // Presses the console button; the main menu shown, or null.
    SetupWindow *openMenus();
    // The one setup window shown (null when none or more than one).
    SetupWindow *shown() const;
    int shownSetupWindows() const;
    // Presses a button of the window shown.
    void press(const QString &control);
    // Ends the site window and the console and empties the site's rows and the questions asked,
    // so that a case of a table starts its own site.
    void restartSite();
    // Commands the console got from index 'from' of its record on.
    QStringList recordedFrom(int from) const { return recorded().mid(from); }

    TerminalWindows windows;
    SetupMenusPart *setup = nullptr;
    std::unique_ptr<frmTankGraphics> window;
    QList<int> pauses;
    // Modal windows the test meets: frmResults is read and closed with OK; the read progress
    // window is closed once closeReadWhen says so.
    QTimer modalWatch;
    QList<QStringList> results;
    std::function<bool()> closeReadWhen;
};
