#pragma once
#include <QColor>
#include <QRect>
#include <QString>

// What the site window's buttons allow (EnableControls).
struct ControlEnabling {
    bool alarmTest = false, collectData = false, dbReports = false, properties = false;
    bool consoleReports = false, terminal = false, console = false, show = false;
};

// The widgets of the site window as its logic sees them. frmTankGraphics implements it; tests
// record it. Every call is one visible change.
class SiteWindowView {
public:
    virtual ~SiteWindowView() = default;
    virtual void setCaption(const QString &caption) = 0;
    // lstConnect
    virtual void printListBoxText(const QString &line) = 0;
    virtual void clearConnectionList() {}
    virtual void setConnectionListVisible(bool visible) { Q_UNUSED(visible); }
    virtual bool connectionListVisible() const { return false; }
    // lblStatus with the "STATUS" panel; the panel alone; the label's colour
    virtual void setStatusText(const QString &text) = 0;
    virtual void setStatusPanel(const QString &text) { Q_UNUSED(text); }
    virtual void setStatusColour(const QColor &colour) { Q_UNUSED(colour); }
    virtual void setClock(const QString &date, const QString &time) { Q_UNUSED(date); Q_UNUSED(time); }
    virtual void setLamp(bool tx, bool on) { Q_UNUSED(tx); Q_UNUSED(on); }
    virtual void enableControls(const ControlEnabling &c) { Q_UNUSED(c); }
    virtual void enableFrames(bool enabled) { Q_UNUSED(enabled); }
    virtual void disableConsoleButtons() {}
    // cmdClose is enabled (it also gates the close box)
    virtual bool closeEnabled() const { return true; }
    // The tank pictures: arranged (and painted when draw is set)
    virtual void arrangeTanks(bool draw) { Q_UNUSED(draw); }
    virtual void drawTanks() {}
    virtual void hideTankPictures() {}
    virtual void flashWindow(bool invert) { Q_UNUSED(invert); }
    virtual bool isMinimised() const { return false; }
    // The pure red background of a simulated site-box link
    virtual void setSimulatedLook() {}
    virtual void beep() {}
    virtual void startTimer() {}
    virtual void stopTimer() {}
    virtual void setSiteWindowVisible(bool visible) { Q_UNUSED(visible); }
    virtual bool siteWindowVisible() const { return true; }
    // The window's place and size in pixels; applied only when each value is at least 1.
    virtual QRect placement() const { return {}; }
    virtual void setPlacement(const QRect &r) { Q_UNUSED(r); }
    // The still-processing wait window
    virtual void showStillProcessing(int maximum) { Q_UNUSED(maximum); }
    virtual void raiseStillProcessingMaximum() {}
    virtual void advanceStillProcessing() {}
    virtual void closeStillProcessing() {}
    // Pauses: blocking (no events), and processing events
    virtual void pause(int ms) { Q_UNUSED(ms); }
    virtual void waitSeconds(int seconds) { Q_UNUSED(seconds); }
    // The request list lstRequests shown or hidden (help button's hidden sequence)
    virtual void toggleRequestList() {}
    // The page switch of box sites: the browser's address, the button shown
    virtual void navigateWebPage(const QString &url) { Q_UNUSED(url); }
    virtual void setShowVisible(bool visible) { Q_UNUSED(visible); }
    virtual void showWebPage(bool shown) { Q_UNUSED(shown); }
    virtual bool webPageShown() const { return false; }
    virtual void setShowCaption(const QString &caption) { Q_UNUSED(caption); }
    virtual bool showEnabled() const { return false; }
    virtual void setShowEnabled(bool enabled) { Q_UNUSED(enabled); }
    virtual void setRefreshDataEnabled(bool enabled) { Q_UNUSED(enabled); }
    // frmDisconnecting over the window while a box is disconnected
    virtual void showDisconnecting(bool shown) { Q_UNUSED(shown); }
    // Ends the program with the exit code (the window is gone).
    virtual void quit(int code) = 0;
};
