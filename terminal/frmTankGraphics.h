/*
 * Puts Qt widgets behind the SiteWindowView interface, so that SiteWindow can drive captions,
 * lamps, timers and pauses without touching a widget. The window owns its logic through m_logic,
 * and other parts reach the engine and the site state through logic(). The program's main builds
 * the window first, then attaches the demo answerer and the window parts, registers closeOnStop
 * for the stop signals and calls Form_Load. The event loop is entered only when that returns true;
 * otherwise exitCode() is the status of the program.
 */
#pragma once
#include "SiteWindow.h"
#include "SiteWindowView.h"
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QStatusBar;
class TankPicturesWidget;
class WebPageView;
class frmDisconnecting;
class frmStillProcessingCommands;

// The site window of the terminal program: the controls of the site, the tank pictures and the
// connection list over the one-second tick. Its logic is SiteWindow.
class frmTankGraphics : public QMainWindow, public SiteWindowView {
    Q_OBJECT
public:
    // The factory comes by reference and has to outlive the window. main declares it earlier, so
    // it is destroyed later.
    frmTankGraphics(SiteWindowFactory &windows, LinkFactory links, QWidget *parent = nullptr);
    // Has to stay out of line: m_disconnecting points to a class only forward-declared here, and
    // unique_ptr needs the complete type to delete it.
    ~frmTankGraphics() override;

    // Start-up with the command line's arguments; false when the program ends at once.
    bool Form_Load(const QStringList &args);
    // Dereferences without a null check. main calls it before Form_Load, so the logic has to exist
    // once the constructor is done.
    SiteWindow &logic() { return *m_logic; }
    int exitCode() const { return m_exitCode; }
    // How the blocking pauses of the tick wait (tests record them instead).
    void setPauseFunction(std::function<void(int)> pause) { m_pause = std::move(pause); }

    // The widget pointers down to panelStatus start null, so none may be used before the controls
    // have been created.
    QGroupBox *fraStatus = nullptr, *fraReports = nullptr, *fraManagement = nullptr, *fraDateTime = nullptr;
    QLabel *lblStatus = nullptr, *lblDate = nullptr, *lblTime = nullptr, *lblCommunications = nullptr;
    QLabel *lblRX = nullptr, *lblTX = nullptr;
    QPushButton *cmdAlarmTest = nullptr, *cmdConsoleRpt = nullptr, *cmdDbRpt = nullptr, *cmdProperties = nullptr;
    QPushButton *cmdConsole = nullptr, *cmdTerminal = nullptr, *cmdCollectData = nullptr, *cmdShow = nullptr;
    QPushButton *cmdRefreshData = nullptr, *cmdHelp = nullptr, *cmdClose = nullptr;
    QListWidget *lstConnect = nullptr, *lstRequests = nullptr, *lstMessages = nullptr;
    QCheckBox *chkPretend = nullptr;
    TankPicturesWidget *tankPictures = nullptr;
    WebPageView *webVorn = nullptr;
    QStatusBar *staVorn = nullptr;
    QLabel *panelDate = nullptr, *panelTime = nullptr, *panelTX = nullptr, *panelRX = nullptr;
    QLabel *panelLblStatus = nullptr, *panelStatus = nullptr;
    // startTimer and stopTimer act on tmrOneSecond alone; tmrOneSecAlwaysOn is not touched by
    // them.
    QTimer tmrOneSecond, tmrOneSecAlwaysOn;

    // --- SiteWindowView ---
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void printListBoxText(const QString &line) override;
    void clearConnectionList() override;
    void setConnectionListVisible(bool visible) override;
    bool connectionListVisible() const override;
    void setStatusText(const QString &text) override;
    void setStatusPanel(const QString &text) override;
    void setStatusColour(const QColor &colour) override;
    void setClock(const QString &date, const QString &time) override;
    void setLamp(bool tx, bool on) override;
    void enableControls(const ControlEnabling &c) override;
    void enableFrames(bool enabled) override;
    void disableConsoleButtons() override;
    bool closeEnabled() const override;
    void arrangeTanks(bool draw) override;
    void drawTanks() override;
    void hideTankPictures() override;
    void flashWindow(bool invert) override;
    bool isMinimised() const override { return isMinimized(); }
    void setSimulatedLook() override;
    void beep() override;
    // start() without an argument takes the interval set earlier and begins the countdown again if
    // the timer is running. With QTimer's default interval of 0 it would fire on each pass of the
    // event loop.
    void startTimer() override { tmrOneSecond.start(); }
    void stopTimer() override { tmrOneSecond.stop(); }
    void setSiteWindowVisible(bool visible) override { setVisible(visible); }
    bool siteWindowVisible() const override { return isVisible(); }
    QRect placement() const override;
    void setPlacement(const QRect &r) override;
    void showStillProcessing(int maximum) override;
    void raiseStillProcessingMaximum() override;
    void advanceStillProcessing() override;
    void closeStillProcessing() override;
    void pause(int ms) override;
    void waitSeconds(int seconds) override;
    void toggleRequestList() override;
    void showWebPage(bool shown) override;
    void navigateWebPage(const QString &url) override;
    void setShowVisible(bool visible) override;
    bool webPageShown() const override;
    void setShowCaption(const QString &caption) override;
    bool showEnabled() const override;
    void setShowEnabled(bool enabled) override;
    void setRefreshDataEnabled(bool enabled) override;
    void showDisconnecting(bool shown) override;
    void quit(int code) override;
    // SIGTERM or SIGINT: the window closes as by its Close button, without the question.
    void closeOnStop();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Qt calls this before the watched object gets the event; returning true ends the delivery
    // there.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void ArrangeButtons();
    void layoutConnectionList();

    // Destroyed with the other members, before the QMainWindow base deletes its child widgets.
    std::unique_ptr<SiteWindow> m_logic;
    // A plain pointer: unlike m_disconnecting, it does not delete its form when the window goes.
    frmStillProcessingCommands *m_wait = nullptr;
    std::unique_ptr<frmDisconnecting> m_disconnecting;
    bool m_closeByButton = false;
    bool m_closeOnStop = false;
    bool m_quitting = false;
    int m_exitCode = 0;
    // Needs a target before it is called, as an empty std::function throws.
    std::function<void(int)> m_pause;
};
