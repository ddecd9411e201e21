#pragma once
#include <QByteArray>
#include <QString>

// The windows whose queued work is dropped once they are closed.
enum class EngineWindow { SiteWindow, FrontPanel, Terminal, Reports, TankDetail };

// What the site window (or another program's driver) provides to the request engine. The engine
// holds no widgets; each call is the window's side of one step. Defaults do nothing.
class RequestEngineHost {
public:
    virtual ~RequestEngineHost() = default;

    // The connection list lstConnect and the status bar.
    virtual void printListBoxText(const QString &line) = 0;
    virtual void setStatus(const QString &text) { Q_UNUSED(text); }
    // The link's own connect status (the communication server's connect steps); the poller shows
    // it in its caption.
    virtual void linkConnectStatus(const QString &text) { Q_UNUSED(text); }
    virtual bool connectionListVisible() const { return false; }
    // The connection view ends: controls enabled, tank area shown (first refresh or collection).
    virtual void connectionViewDone() {}
    // A box site's main page: the hidden browser sent to it; "Show Dispensers" enabled when
    // `enableShow`; the page shown when `show` is Always, or ByStartupView and the site starts
    // with it.
    enum class SitePageShow { Never, ByStartupView, Always };
    virtual void showSitePage(bool enableShow, SitePageShow show) { Q_UNUSED(enableShow); Q_UNUSED(show); }
    // The connection view begins: the connection list covers the tank area, controls disabled.
    virtual void showConnectionView() {}
    virtual void clearConnectionList() {}
    virtual void enableControls(bool enabled) { Q_UNUSED(enabled); }
    virtual void setTxLamp(bool on) { Q_UNUSED(on); }
    virtual void setRxLamp(bool on) { Q_UNUSED(on); }

    virtual bool isWindowVisible(EngineWindow window) const { Q_UNUSED(window); return true; }
    // Replies of requesters 1, 2 and 3.
    virtual void consoleResponse(const QByteArray &reply) { Q_UNUSED(reply); }
    virtual void terminalLine(const QString &line) { Q_UNUSED(line); }
    virtual void reportLine(const QString &line) { Q_UNUSED(line); }
    // The setup batch windows: the read window is up; one reply counted; the batch failed.
    virtual bool batchReadWindowUp() const { return false; }
    virtual void batchReceivedResponse(bool readWindow) { Q_UNUSED(readWindow); }
    virtual void batchCommError(bool readWindow) { Q_UNUSED(readWindow); }

    virtual void drawTanks() {}
    virtual void refreshTanks(bool redraw, bool refresh) { Q_UNUSED(redraw); Q_UNUSED(refresh); }
    virtual void enableFrames() {}
    // The set-up collection: queue it, and the next lists of its chain after a reply.
    virtual void queueSetupCollectionRequests() {}
    virtual void setupChainReply(const QString &head) { Q_UNUSED(head); }
    // The site window's model check of the set-up collection sees every piece a native transport
    // reads first; true when it took the piece (it then never reaches reply assembly).
    virtual bool handleModelCheckReply(const QByteArray &piece) { Q_UNUSED(piece); return false; }
    // The polling pass over the site's due queue items (link up or failed, set-up collected,
    // nothing in process).
    virtual void processPollingQueue() {}

    // The wait window frmStillProcessingCommands.
    virtual void showStillProcessing(int maximum) { Q_UNUSED(maximum); }
    virtual void raiseStillProcessingMaximum() {}
    virtual void advanceStillProcessing() {}
    virtual void closeStillProcessing() {}

    // A pause that blocks the window thread (hang-up and redial, program end).
    virtual void pause(int ms) { Q_UNUSED(ms); }
    // A pause that keeps processing window messages (the start-up pause before the first send).
    virtual void waitSeconds(int seconds) { Q_UNUSED(seconds); }
    // The one-second timer.
    virtual void stopTimer() {}
    // A program that ends its run on a reply time-out takes it over here (true: the engine only
    // clears the request); the site window keeps the engine's own alarm and redial rule.
    virtual bool replyTimedOut() { return false; }
    // The link failed for good with the text of that string (modem answers, link time-outs),
    // before the engine stops its timer.
    virtual void linkFailed(int stringId) { Q_UNUSED(stringId); }
    // The link refused a request (other than by being gone); the site window only shows it.
    virtual void sendRefused() {}
    // A program that keeps one link per run takes a lost link over here (the peer closed it, or
    // the socket failed, while the link was up); true: the engine only marks the link failed.
    // The site window's engine connects again on its next tick.
    virtual bool linkLost() { return false; }
    // The same for a direct link that did not open (the transport's error number and text);
    // true: no error line and no redial decision follow.
    virtual bool linkNotOpened(int number, const QString &text) { Q_UNUSED(number); Q_UNUSED(text); return false; }
    // A framed request goes out while the link is up (after the pause before the first one).
    virtual void requestSent(const QByteArray &packet) { Q_UNUSED(packet); }
    // The program's normal shutdown (the engine has freed its port and queue rows first).
    virtual void endProgram() = 0;
};
