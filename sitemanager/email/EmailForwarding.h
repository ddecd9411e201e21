#pragma once
#include "AlarmForwardingControl.h"
#include "ErrorReport.h"
#include "MailDocuments.h"
#include <QHash>
#include <QSet>
#include <QObject>
#include <QTimer>
#include <functional>

struct SiteManagerState;

// Alarm forwarding: the main window's timer sendAlarmsToEmailTimer, armed by the end of every
// dial-in call, hands the unsent active alarms of the latest dial-in site (DialInSiteID) to the
// e-mail sender in "alarmevents" documents (one, or as many as the sender's size limit asks,
// the oldest alarms first) and marks the rows of each document with its answer. An alarm the
// sender's database refuses keeps its 0 and is held back, offered again at growing intervals
// (the sender reports the refusal once); the others of its document go at once.
class AlarmForwarding : public QObject, public AlarmForwardingControl {
    Q_OBJECT
public:
    AlarmForwarding();
    // The e-mail sender object lives as long as the program: it is released here, at the end.
    ~AlarmForwarding() override;

    // The main window's state (DialInSiteID, SendingAlarmsToEmail); set before the first tick.
    void attach(SiteManagerState &state) { m_state = &state; }
    void ConnectToEmailEngine() override;

    // Disabled and without interval until the first hang-up arms it.
    QTimer sendAlarmsToEmailTimer;

    // NewAlarmsTimerDelaySecs (1 to 20 s) in ms; 7000 for any other number, and after one error
    // report for a text that is no number.
    qint32 GetNewAlarmsToEmailTimerValue() override;
    void SetSendAlarmsToEmailTimerInterval(qint32 ms) override;
    void ToggleSendAlarmsToEmailTimer(bool on) override;
    // Enabled (it fires once it also has an interval).
    bool timerEnabled() const { return m_timerEnabled; }

    // One tick: dropped while a run is in progress.
    void onTimer();
    // One run for DialInSiteID.
    void SendNewAlarmsToEmailEngine();
    void CheckForDuplicateAlarms();

private:
    // The retry rule of one call: a failing step runs again after a pause until the tenth
    // failure, which is reported (module frmSiteSelection, `function`); false then.
    class Retry {
    public:
        explicit Retry(QString function) : m_function(std::move(function)) {}
        bool step(const std::function<bool(ErrorReport::Failure &)> &attempt);

    private:
        QString m_function;
        int m_failures = 0;
    };
    // `notStored`: positions in the document of the alarms the sender could not store.
    bool PushAlarmToEmailEngine(const QString &xml, bool &taken, QList<qint32> &notStored, ErrorReport::Failure &f);
    // Pushes one document of these rows until the sender takes or refuses what is left of it, and
    // marks them; false when the retry rule ended the run.
    bool PushRows(MailDocuments::AlarmEvents doc, QList<qint64> ids, Retry &retry);

    // A row the sender could not store: how often, and when it may be offered again (monotonic ms).
    struct HeldBack {
        qint32 siteId = 0;
        int refusals = 0;
        qint64 nextOfferMs = 0;
    };
    void holdBack(qint64 id, qint32 siteId);
    // Drops the rows of the site that are no longer unsent (`unsent`), and those just marked.
    void forgetHeldBack(qint32 siteId, const QSet<qint64> &unsent);

    SiteManagerState *m_state = nullptr;
    bool m_timerEnabled = false;
    QHash<qint64, HeldBack> m_heldBack; // by [Alarm Data].[ID]
};
