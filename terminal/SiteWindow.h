#pragma once
#include "Link.h"
#include "RequestEngine.h"
#include "RequestEngineHost.h"
#include "SiteWindowFactory.h"
#include "SiteWindowState.h"
#include "SiteWindowView.h"
#include "ServletFetcher.h"
#include "StatusListener.h"
#include <QObject>
#include <QStringList>
#include <memory>

struct SiteSetupRecord;

// The logic of the site window frmTankGraphics: start-up and shutdown, the one-second tick over
// the request engine, the buttons and the tank refresh. It hosts the engine; the view shows.
class SiteWindow : public QObject, public RequestEngineHost {
    Q_OBJECT
public:
    // The link of the site comes from the factory (the program's: server links for station
    // equipment, native links for the rest; box sites reach their console over a native TCP link).
    SiteWindow(SiteWindowView &view, SiteWindowFactory &windows, LinkFactory links, QObject *parent = nullptr);
    ~SiteWindow() override;

    // The site id of the command line: a whole number; 0 when empty or not a number.
    static qint32 siteIdFromArguments(const QStringList &args);

    // Start-up; false when the program ends at once (no or a bad site id, no such site, a
    // busy status port).
    bool load(const QStringList &args);
    void activate();
    // The closing check: true lets the window close. fromCloseBox is the control menu or close box;
    // without `ask` (a stop signal: nobody may be there to answer) the close goes on unasked.
    bool queryUnload(bool fromCloseBox, bool ask = true);
    // Shutdown: frees the port and queue rows, saves the placement, ends the program.
    void unload();

    // --- the one-second tick ---
    void tick();
    // tmrOneSecAlwaysOn: the watchdog of the box steps, and the status bar's clock
    void alwaysOnTick();

    // --- buttons and public methods ---
    void cmdConsoleRpt_Click();
    void cmdProperties_Click();
    void cmdTerminal_Click();
    void cmdConsole_Click();
    void cmdDbRpt_Click();
    void cmdCollectData_Click();
    void cmdAlarmTest_Click();
    void cmdShow_Click();
    void cmdRefreshData_Click();
    void chkPretend_Click(bool set);
    void cmdHelp_KeyPress(QChar key);
    void picTank_MouseDown(int index, Qt::MouseButton button);
    void ClearRequestList();
    void PrintListBoxText(const QString &line) { m_view.printListBoxText(line); }
    void SetStatus(const QString &text) { m_view.setStatusPanel(text); }
    void DisableTmrOneSecond() { m_view.stopTimer(); }
    void RefreshTanks(bool redraw, bool status);
    void EnableControls(bool enabled);

    // The status listener of box sites: the first free port of 5555..5854 on loopback; -1 when none.
    int ListenForStatus();

    // The commands a refresh queues, in order (pure).
    static QStringList RefreshCommands(const SiteSetupRecord &site, bool redraw, bool status);
    static ControlEnabling ControlsFor(const SiteSetupRecord &site, bool enabled);
    static void AppendCommand(QString &commands, const QString &command);
    static void AppendCommandOnce(QString &commands, const QString &command, const QString &test);
    // "Ombrix [ label ]"
    static QString CaptionFor(const QString &label);

    SiteWindowState &state() { return *m_state; }
    RequestEngine &engine() { return *m_engine; }
    int statusListenerPort() const;

    // --- RequestEngineHost ---
    void printListBoxText(const QString &line) override { m_view.printListBoxText(line); }
    void setStatus(const QString &text) override { m_view.setStatusText(text); }
    bool connectionListVisible() const override { return m_view.connectionListVisible(); }
    void connectionViewDone() override;
    void showConnectionView() override;
    void showSitePage(bool enableShow, SitePageShow show) override;
    void clearConnectionList() override { m_view.clearConnectionList(); }
    void enableControls(bool enabled) override { EnableControls(enabled); }
    void setTxLamp(bool on) override { m_view.setLamp(true, on); }
    void setRxLamp(bool on) override { m_view.setLamp(false, on); }
    bool isWindowVisible(EngineWindow window) const override;
    void reportLine(const QString &line) override { m_windows.reportLine(line); }
    void consoleResponse(const QByteArray &reply) override { m_windows.consoleResponse(reply); }
    void terminalLine(const QString &line) override { m_windows.terminalLine(line); }
    void drawTanks() override { m_view.drawTanks(); }
    void refreshTanks(bool redraw, bool refresh) override { RefreshTanks(redraw, refresh); }
    void enableFrames() override { m_view.enableFrames(true); }
    void queueSetupCollectionRequests() override;
    void setupChainReply(const QString &head) override;
    bool handleModelCheckReply(const QByteArray &piece) override;
    void processPollingQueue() override;
    void showStillProcessing(int maximum) override { m_view.showStillProcessing(maximum); }
    void raiseStillProcessingMaximum() override { m_view.raiseStillProcessingMaximum(); }
    void advanceStillProcessing() override { m_view.advanceStillProcessing(); }
    void closeStillProcessing() override { m_view.closeStillProcessing(); }
    void pause(int ms) override { m_view.pause(ms); }
    void waitSeconds(int seconds) override { m_view.waitSeconds(seconds); }
    void stopTimer() override { m_view.stopTimer(); }
    void endProgram() override;
    // The setup batch windows (setup/SiteWindowBatch.cpp)
    bool batchReadWindowUp() const override;
    void batchReceivedResponse(bool readWindow) override;
    void batchCommError(bool readWindow) override;

private:
    void reloadSite(bool caption);
    void alarmDisplay();
    void showClock();
    void endAtOnce(int code);
    void freeRun();
    void handOver();
    void disconnectBox();

    SiteWindowView &m_view;
    SiteWindowFactory &m_windows;
    std::unique_ptr<RequestEngine> m_engine;
    std::unique_ptr<SiteWindowState> m_state;
    // wskOmbrix and inetVorn of box sites
    StatusListener m_listener;
    ServletFetcher m_fetcher;
    bool m_loaded = false;
    bool m_ended = false;
    bool m_portMarked = false;
};
