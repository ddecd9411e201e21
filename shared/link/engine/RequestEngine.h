#pragma once
#include "ComStatusLog.h"
#include "EngineCore.h"
#include "EngineRules.h"
#include "FollowUpRequests.h"
#include "KelmoOwner.h"
#include "Link.h"
#include "ModemDialogue.h"
#include "PortSettings.h"
#include "OpenPorts.h"
#include "ReplyCheck.h"
#include "RequestAnswerer.h"
#include "RequestEngineHost.h"
#include "RequestEngineState.h"
#include "RequestFailures.h"
#include "RequestQueue.h"
#include "TraceLog.h"
#include <QByteArrayList>
#include <QObject>
#include <QSet>
#include <memory>

// The request engine of one site: the shared queue of console requests, sending, reply assembly
// and routing, reply time-outs and poll failures. Driven by the host's one-second tick and by the
// bytes of its link; it never shows a window itself. Each program gives its own rules.
class RequestEngine : public QObject, public RequestSink, public EngineCore {
    Q_OBJECT
public:
    RequestEngine(RequestEngineHost &host, const EngineRules &rules, LinkFactory factory, QObject *parent = nullptr);
    ~RequestEngine() override;

    RequestEngineState &state() override { return m_s; }
    const RequestEngineState &state() const { return m_s; }
    RequestQueue &queue() override { return m_queue; }
    TraceLog &trace() { return m_trace; }
    RequestFailures &failures() { return m_failures; }
    Link *link() const override { return m_link.get(); }
    const EngineRules &rules() const override { return m_rules; }
    // The serial port this program holds while the link is open (freed at the end).
    PortReservation &portReservation() { return m_port; }

    // Reads the current site: security prefix, trace log (native links).
    void loadSite();
    // The trace and port logs of a site that is not station equipment, opened at once (emptied when
    // the rules ask for fresh logs); loadSite() keeps logs already open.
    void openLogs();

    // --- queue (one entry per command) ---
    void addRequests(int requestType, const QString &commands) override;
    void insertRequestsAfterHead(int requestType, const QString &commands);
    // Queues each command as one entry (its text is never split at "&&" nor ended at "++"), then
    // the batch end "++", and sends the head.
    void addRequestBatch(int requestType, const QStringList &commands);
    void sendNextRequest() override;
    void cancelRequests(int requestType);
    void removeRequests(int requestType, int startIndex, const QString &text);
    bool isRequestQueued(int requestType, int startIndex, const QString &text) const;
    void addRequestIfNotQueued(int requestType, const QString &command, const QString &searchText);
    // Whether a text holding this was queued (after the console-type rewriting) since the engine
    // was made: every text of addRequests and insertRequestsAfterHead is kept for the run.
    bool wasCommandSent(const QString &text) const;
    void finishRequest();
    void removeNonPollingRequests();
    void showStillProcessing();
    void showCommWindow();
    void clearRequestList();

    // --- link ---
    // The connect step of a tick (link state neither up nor failed).
    void connectToConsole();
    // Port settings and security prefix of the current site.
    void setPort();
    // After the port or socket is open: the modem set-up, or the link is up.
    void initialize();
    // The link is up: requests are framed from now on and the set-up collection is queued.
    void initializeLinkUp();
    // A modem reported CONNECT.
    void linkEstablished() override;
    ModemDialogue &modem() { return m_modem; }
    ComStatusLog &statusLog() override { return m_comLog; }
    const PortSettings &portSettings() const { return m_portSettings; }
    RequestEngineHost &host() override { return m_host; }
    // The one-second timer stops (the window stays in its state until it is reopened); the wait
    // window closes, the failure stays listed.
    void stopTimer() override;
    // Closes the wait window when it is up (its queue is gone).
    void closeWaitWindow();
    // The one exit of every request.
    void sendRequest(const QByteArray &framed);
    // The one entry of every received piece.
    void processReceivedData(const QByteArray &piece);

    // --- the host's one-second timer ---
    void tick();

    // --- failures (one path: RequestFailures decides, records and limits) ---
    void handlePollFailure(int code);
    void connectError(const QString &text) override;
    void logAndDisplayError(const QString &procedure, const QString &text) override;
    // Hang-up and end of the program after the last reply time-out.
    void terminate() override;

    // A line of the connection list (remembered as its selected line).
    void print(const QString &line) override;
    // The last failed servlet reply of a site-box link: the long message of error-log entries.
    void setBoxLastReply(const QString &text) { m_boxLastReply = text; }

    // --- site-box link (the host's always-on timer runs the box watchdog, BoxWatchdog) ---
    // The box sequence: connector on, the box's address, the dispenser data, then the console
    // behind the box over TCP.
    void connectToSiteKelmo();
    // The console behind the box (the site already points at the box): the TCP link opens and the
    // link comes up. False when it could not be opened (the timer is stopped).
    bool openBoxConsoleLink();
    // The console behind the box stayed silent: string 6131, the link failed, the box's page.
    void boxFirstReplyFailed() override;
    // One empty reply or reply time-out while the box first-reply watch is on; true when it ended
    // the watch with the failure.
    bool boxFirstReplyMissed();
    // The site window closes: a running transaction parse is aborted and the connector turned off;
    // false (string 6109 listed) when the web application did not answer.
    bool disconnectSiteBox();
    // The engine's side of the box module's owner: errors and lines to the connection list.
    KelmoOwner &boxOwner();

    // The reply time limits of the rules replaced (the tests' one knob).
    void setReplyTimeLimits(int seconds, int diallingSeconds)
    {
        m_rules.replyLimit = seconds;
        m_rules.diallingReplyLimit = diallingSeconds;
    }
    int replyTimeLimit() const override
    {
        return m_s.LinkState == LinkDialling ? m_rules.diallingReplyLimit : m_rules.replyLimit;
    }
    // Whether a data kind is taken as a custom command (by the rules).
    bool isCustomDataKind(int dataType) const;
    // The letter in front of the commands of a polling item of that data kind (none: null).
    QChar itemLetter(int dataType) const;
    // The link is gone for good (the communication server has ended): "*" + string 6117, timer stopped.
    void linkGone();
    // Closes the link (a modem is hung up first).
    void closeLink() override;

    // Requests go to this answerer instead of the link (null: the link, as normally).
    void setAnswerer(RequestAnswerer *answerer) { m_answerer = answerer; }

    QByteArray securityPrefix() const { return m_securityPrefix; }
    ReplyEndStrings endStrings() const;

signals:
    // A whole reply was cut from the bytes received for a request (before its check).
    void replyAssembled(int requestType, const QByteArray &reply);

private:
    void handlePiece(const QByteArray &piece);
    void assemble(const QByteArray &piece);
    // The piece holds one of the site's end strings (or a modem's line end).
    bool holdsReplyEnd(const QByteArray &piece) const;
    void terminalLines(const QByteArray &piece);
    // A reply past its bound: dropped, the peer cut, the reason logged.
    void cutOverlongReply();
    void endStringCompletion();
    void route(const QByteArray &reply);
    enum class ReplyOutcome { Accepted, Refused, NotStored };
    // The reply's check, then its decoding and storing.
    // `notStoredReason` is the database's reason when the rows were not stored.
    ReplyOutcome checkAndStore(const QByteArray &reply, int storageMode, bool display, QString &notStoredReason);
    void replyNotStored(const QString &head, const QString &reason);
    void pollingItemReply(bool accepted, const QByteArray &reply);
    void completePollingItem(int dataType);
    void writeCustomCommandLine(const QByteArray &reply);
    void shortFinish();
    void fullFinish();
    void modemResults();
    void dropClosedWindowWork(QChar letter);
    void setCompletionRule(const QString &command);
    void onLinkState(LinkStatus status);
    void onLinkBytes(const QByteArray &piece);
    void onLineError(LineError error);
    void onLinkError(int number, const QString &text);
    // The site window's own TCP socket (a native TCP site's, a box site's console link): its
    // errors and its closing are reported and leave LinkState as it is.
    bool socketKeepsLinkState() const;
    // A request the transport would not send (other than by being gone).
    void writeRefused();
    bool makeLink();
    void connectToSiteNative();
    void openLink();
    void linkOpened();
    void linkOpenFailed();

    RequestEngineHost &m_host;
    EngineRules m_rules;
    LinkFactory m_factory;
    std::unique_ptr<Link> m_link;
    RequestEngineState m_s;
    RequestQueue m_queue;
    TraceLog m_trace;
    RequestFailures m_failures;
    PortReservation m_port;
    QByteArray m_securityPrefix;
    QByteArrayList m_pendingPieces;
    QSet<QString> m_sentCommands; // each text queued, once
    QString m_strippedPollingHead;
    QString m_boxLastReply;
    // The reply to the request out was cut at its bound: no end string has come since; the cut was
    // said (once per request sent).
    bool m_overlongCut = false;
    bool m_overlongReported = false;
    std::unique_ptr<KelmoOwner> m_boxOwner;
    QString m_boxShownAddress; // what the connection list showed as the box's way
    bool m_boxConnecting = false;
    bool m_boxSequenceRan = false; // one box sequence per engine; the console link may open again
    bool m_linkOpening = false;
    bool m_inOpen = false;
    ComStatusLog m_comLog;
    PortSettings m_portSettings;
    ModemDialogue m_modem{*this};
    QString m_lastStatusLine; // the selected line of the connection list
    RequestAnswerer *m_answerer = nullptr;
};
