#pragma once
#include "OmbrixFixture.h"
#include "SimulatorProcess.h"
#include <QTemporaryDir>
#include <memory>

class TerminalWindows;
struct TerminalProgramParts;
class frmTankGraphics;

// Site 17 ("Alpha", console type "1") in the test's database and the console simulator answering
// its inventory and status commands, on a pseudo-terminal or loopback TCP.
class TerminalRoadTest : public OmbrixTest {
protected:
    static constexpr qint32 kSite = 17;
    void SetUp() override;
    void TearDown() override;
    // Starts the console and adds the site of that connection type ("1" serial, "3" TCP).
    void startSite(const QString &connection, int tanks = 2);
    void silence(const QByteArray &command);
    QStringList recorded() const;
    int portOpen(int port);
    // Loads the site window for the site with its tick every 20 ms (two-second reply time-outs) and
    // waits until the set-up collection of the link has ended.
    void loadCollected(frmTankGraphics &window);
    // The site window of the site over the program's native links with `windows`, loaded, its timers
    // stopped (the test ticks it); false when it did not load.
    bool openSiteWindow(std::unique_ptr<frmTankGraphics> &window, TerminalWindows &windows);
    // The site window with the program's parts as ombrix_t assembles them, loaded as by
    // loadCollected.
    void openProgram(std::unique_ptr<TerminalProgramParts> &parts, std::unique_ptr<frmTankGraphics> &window,
                     TerminalWindows &windows);
    // Waits (processing events) until the condition holds; false on the time-out.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs);

    QTemporaryDir fixtures;
    std::unique_ptr<SimulatorProcess> console;
    QStringList consoleArguments; // more options of the console simulator
};
