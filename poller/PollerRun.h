#pragma once
#include "Link.h"
#include "RequestEngine.h"
#include "RequestEngineHost.h"
#include "SiteRunLock.h"
#include <QObject>
#include <QSet>
#include <QTimer>
#include <memory>

class PollerBoxLink;

// One run of the poller for one site: the start-up delay, the connect step (attempt counted,
// port reserved, rows marked), the one-second run tick over the request engine, the failure
// handler and the clean-up that frees the port and the rows' in-process marks.
class PollerRun : public QObject, public RequestEngineHost {
    Q_OBJECT
public:
    explicit PollerRun(qint32 siteId, LinkFactory factory = {}, QObject *parent = nullptr);
    ~PollerRun() override;

    // The number at the start of the first argument (leading blanks skipped); 0 otherwise.
    static qint32 siteIdFromArguments(const QStringList &args);

    // Loads the site and takes hold of it; false when there is no such site or another live run
    // holds it (nothing to do, nothing touched). The connect step follows after the start-up delay.
    bool start();
    void setStartDelay(int ms) { m_startDelayMs = ms; }
    void setTickInterval(int ms) { m_tick.setInterval(ms); }

    RequestEngine *engine() const { return m_engine.get(); }
    bool isFinished() const { return m_finished; }

    // The window's caption: "[" site label "]", then "[" status text "]" when there is one.
    QString caption() const;
    QString statusText() const { return m_status; }
    void setStatusText(const QString &text);

    // The failure handler: a quiet move-on while attempts are left, else the alarm of the code.
    void handlePollFailure(int code);
    // Ends the run: exhausted rows, in-process marks, port, link.
    void endPoll();

    // --- RequestEngineHost ---
    void printListBoxText(const QString &line) override;
    void setStatus(const QString &text) override { setStatusText(text); }
    void linkConnectStatus(const QString &text) override { setStatusText(text); }
    void queueSetupCollectionRequests() override;
    void processPollingQueue() override;
    void pause(int ms) override;
    void stopTimer() override;
    bool replyTimedOut() override;
    void linkFailed(int stringId) override;
    void sendRefused() override;
    void waitSeconds(int seconds) override;
    bool linkLost() override;
    bool linkNotOpened(int number, const QString &text) override;
    void requestSent(const QByteArray &packet) override;
    void endProgram() override { endPoll(); }

signals:
    void finished();
    // The site label or the status text changed.
    void captionChanged(const QString &caption);

private:
    void connectStep();
    void runTick();
    // A failure that ends the run: the run tick stops now, the clean-up follows.
    void endAfterFailure(int code);
    bool reservePort();
    // Writes the rows in process and the port reserved into the site's lock file.
    void recordHold();
    // Takes the site's due rows in process; false (the run ends untouched) when another run holds
    // them or none is due.
    bool claimRows();
    // The site-box site: listener, connector on, the box's console port (PollerBoxLink.cpp).
    void connectBoxStep();
    // A tick of a box site while its console link is not up; false: the engine's tick runs.
    bool boxSiteTick();

    qint32 m_siteId;
    LinkFactory m_factory;
    std::unique_ptr<RequestEngine> m_engine;
    QTimer m_tick;
    int m_startDelayMs = 3000;
    SiteRunLock m_lock;
    bool m_claimed = false;    // the site's due rows are this run's: its end frees them
    bool m_rowsMarked = false; // the link step has begun: its end restarts exhausted rows
    bool m_firstRequestsQueued = false;
    bool m_finished = false;
    bool m_ending = false;
    QSet<qint64> m_itemsDone; // rows built in this run: one that comes back is not built again
    QString m_status;
    QString m_label;
    std::unique_ptr<PollerBoxLink> m_box;
    bool m_boxConsoleTried = false;
};
