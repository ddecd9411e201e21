/*
 * Takes the current site from a switched-off box to an open console link, and switches the box off
 * again. connectToSiteKelmo turns the connector on, writes the reported address into the site
 * record, has the chosen dispenser logs fetched and parsed, then hands over to openBoxConsoleLink.
 * Its steps meet in the shared modKelmo state: a call starts something, a wait watches
 * BoxLinkState and bBoxAbort, and the flags then decide the next step. Since an abort can arrive
 * during a wait, it is tested again between steps. Once the console link is being opened,
 * boxFirstReplyMissed counts how long the first reply stays away.
 */
#include "GeneralSettings.h"
#include "KelmoWait.h"
#include "RequestEngine.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modKelmo.h"
#include "modURL.h"

// The site-box link of the request engine: the web application turns its connector to the box on
// and reports the box's address; the dispenser data is fetched and parsed there; the console behind
// the box is then reached over the engine's own TCP link.

namespace {
// The box module reports through the engine: the connection list, the error log, the timer.
class EngineBoxOwner : public KelmoOwner {
public:
    explicit EngineBoxOwner(RequestEngine &engine) : m_engine(engine) {}
    ~EngineBoxOwner() override
    {
        // Cleared only while it still points here: the shared state keeps no dangling pointer, and
        // another owner registered meanwhile is left in place.
        if (modKelmo::vars().BoxOwnerForm == this) modKelmo::vars().BoxOwnerForm = nullptr;
    }
    void ConnectError(const QString &text) override
    {
        // The box's last reply is handed over first, so the engine already holds it when
        // connectError runs.
        m_engine.setBoxLastReply(modKelmo::vars().BoxLastReply);
        m_engine.connectError(text);
    }
    void PrintListBoxText(const QString &text) override { m_engine.print(text); }
    void SetStatus(const QString &text) override { m_engine.host().setStatus(text); }
    void DisableTmrOneSecond() override { m_engine.stopTimer(); }

private:
    RequestEngine &m_engine;
};

bool on(int flag) { return flag != 0; }

// Until the step is reported done or timed out (or the box link broke).
bool stepTimedOut()
{
    const modKelmo::State &k = modKelmo::vars();
    KelmoWait::until([&k] { return k.BoxLinkState == modKelmo::BoxDone || k.BoxLinkState == modKelmo::BoxTimedOut
                                   || k.bBoxAbort; }, 30);
    // True only for BoxTimedOut. An abort in any other state gives false just like a finished
    // step, so callers test bBoxAbort themselves.
    return k.BoxLinkState == modKelmo::BoxTimedOut;
}
}

KelmoOwner &RequestEngine::boxOwner()
{
    // Made on first use and then kept, so the address stored in BoxOwnerForm stays valid from one
    // connect to the next.
    if (!m_boxOwner) m_boxOwner = std::make_unique<EngineBoxOwner>(*this);
    return *m_boxOwner;
}

void RequestEngine::connectToSiteKelmo()
{
    if (m_boxConnecting) return; // a tick while the sequence waits
    modKelmo::State &k = modKelmo::vars();
    SiteSetupRecord &site = CurrentSite();
    // An owner that is already registered stays, so the errors reported through `owner` below may
    // go to another object than this engine's own.
    if (!k.BoxOwnerForm) k.BoxOwnerForm = &boxOwner();
    KelmoOwner &owner = *k.BoxOwnerForm;
    // The console link was dropped (a reply time-out's hang-up) while the box stays on line: only
    // the console link again, in the connection view as at the first connect.
    if (k.bBoxOnline && !k.bBoxAbort && ConnectionKind::isTcp(site) && site.TCPAddress == k.BoxAddress) {
        m_s.RedialCount = 0;
        m_host.showConnectionView();
        m_host.clearConnectionList();
        openBoxConsoleLink();
        return;
    }
    if (m_boxSequenceRan) return;
    // Set before the first step, so a sequence that fails part way is not started again by a later
    // call; the short path above remains open.
    m_boxSequenceRan = true;
    // Clears m_boxConnecting on whichever return leaves the function, so an early exit cannot lock
    // out later calls.
    struct Busy {
        bool &flag;
        explicit Busy(bool &f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_boxConnecting);

    m_s.RedialCount = 0;
    m_host.showConnectionView();
    m_host.clearConnectionList();
    if (k.bStatusPortBusy) {
        stopTimer();
        return;
    }
    // Stays empty for a TCP site; connection type "2" passes its modem's name to TurnConnectorOn.
    QString modem;
    if (ConnectionKind::isTcp(site)) {
        // Copied now because site.TCPAddress is overwritten with the box's address further down;
        // openBoxConsoleLink still lists the site's own address from this copy.
        m_boxShownAddress = site.TCPAddress;
        print(StringTable::text(3673) + QLatin1Char(' ') + m_boxShownAddress + QStringLiteral(" via Vexlink Box"));
    } else if (site.ConnectionType == QLatin1String("2")) {
        m_boxShownAddress.clear();
        print(StringTable::text(3673) + QLatin1Char(' ') + site.DataDialPrefix.trimmed() + QLatin1Char(',')
              + site.DataDialNumber.trimmed() + site.DataDialPostfix.trimmed() + QStringLiteral(" via Vexlink Box"));
        modem = site.ModemName;
    }
    const qint32 id = site.SiteID;
    if (!modKelmo::TurnConnectorOn(id, modem)) {
        owner.ConnectError(StringTable::text(6135));
        // A refused start leaves the same state behind as a time-out, so BoxLinkState does not go
        // on saying that a step is being waited for.
        k.BoxLinkState = modKelmo::BoxTimedOut;
        stopTimer();
        return;
    }
    KelmoWait::until([&k] { return k.bBoxOnline || k.bBoxAbort || k.BoxLinkState != modKelmo::BoxWaiting; }, 5);
    // The abort is tested before the other outcomes because it alone turns the connector off again
    // here.
    if (k.bBoxAbort) {
        modKelmo::TurnConnectorOff(id);
        stopTimer();
        return;
    }
    if (k.BoxLinkState == modKelmo::BoxTimedOut) {
        owner.ConnectError(StringTable::text(3696));
        stopTimer();
        return;
    }
    // Not on line, yet neither an abort nor a time-out was reported: the sequence ends without an
    // entry in the connection list.
    if (!k.bBoxOnline) {
        stopTimer();
        return;
    }
    if (k.BoxAddress.isEmpty()) {
        owner.ConnectError(StringTable::text(6135));
        stopTimer();
        return;
    }
    // The site points at the box, in memory only.
    site.ConnectionType = QStringLiteral("3");
    // This also lets a later call take the short path at the top, which compares the site's
    // address with BoxAddress.
    site.TCPAddress = k.BoxAddress;
    site.TCPPort = General::IsKelmoSimulated() ? 10001 : General::GetKelmoJQXPort();
    if (k.bBoxAbort) return;

    print(StringTable::text(6136));
    bool skipDispenserData = false;
    if (General::GetCallGetConfig()) {
        print(StringTable::text(6137));
        // A refused trigger skips the dispenser data altogether, while a time-out is only listed
        // and the sequence goes on.
        if (!modKelmo::CallTriggerServlet(modURL::ConfigurationTrigger, id)) {
            owner.ConnectError(StringTable::text(6138));
            skipDispenserData = true;
        } else if (stepTimedOut()) {
            owner.ConnectError(StringTable::text(6139));
        }
    }
    if (k.bBoxAbort) return;
    const bool alarms = on(site.CollectDCAlarmHistory), regulatory = on(site.CollectDCRegulatory),
               flow = on(site.CollectDCFlow);
    if (!skipDispenserData && (alarms || regulatory || flow)) {
        // Alarm history and regulatory data share one event log, so either choice triggers the one
        // download. With alarms off and regulatory on, the log is fetched here and only
        // ParseRegulatoryData is called later.
        if (alarms || regulatory) {
            print(StringTable::text(6140));
            if (!modKelmo::CallTriggerServlet(modURL::EventLogTrigger, id)) owner.ConnectError(StringTable::text(6141));
            if (stepTimedOut()) owner.ConnectError(StringTable::text(6142));
        }
        if (k.bBoxAbort) return;
        if (flow) {
            print(StringTable::text(6143));
            if (!modKelmo::CallTriggerServlet(modURL::TransactionLogTrigger, id))
                owner.ConnectError(StringTable::text(6144));
            else if (stepTimedOut())
                owner.ConnectError(StringTable::text(6145));
        }
        if (k.bBoxAbort) return;
        print(StringTable::text(6154));
        // One pause serves both logs. It has to stay between the downloads and the first parse
        // call.
        KelmoWait::pause(modKelmo::databaseUpdatePause());
        if (k.bBoxAbort) return;
        // A parse is asked for only when its log arrived: bAlarmLogDownloaded gates both event-log
        // parses, bTransactionDataDownloaded the flow parse.
        if (k.bAlarmLogDownloaded && alarms) {
            print(StringTable::text(6146));
            if (!modKelmo::CallParseServlet(modURL::ParseAlarmData, id)) owner.ConnectError(StringTable::text(6147));
        }
        if (k.bAlarmLogDownloaded && regulatory) {
            print(StringTable::text(6148));
            if (!modKelmo::CallParseServlet(modURL::ParseRegulatoryData, id)) owner.ConnectError(StringTable::text(6149));
        }
        if (k.bTransactionDataDownloaded && flow) {
            print(StringTable::text(6150));
            if (!modKelmo::CallParseTransactionServlet(modURL::ParseTransactionData, id, 0)) {
                owner.ConnectError(StringTable::text(6151));
            } else {
                // stepTimedOut would not do here: it does not end on BoxParseError, which this
                // parse can also reach and which gets its own message below.
                KelmoWait::until([&k] { return k.BoxLinkState != modKelmo::BoxWaiting || k.bBoxAbort; }, 30);
                if (k.BoxLinkState == modKelmo::BoxTimedOut) owner.ConnectError(StringTable::text(6152));
                else if (k.BoxLinkState == modKelmo::BoxParseError) owner.ConnectError(StringTable::text(6151));
            }
        }
    }
    if (k.bBoxAbort) return;

    if (site.EquipmentType != QLatin1String("Z") && k.bBoxOnline) {
        // Cleared ahead of Busy's destructor: the box sequence is over, and the wait in
        // openBoxConsoleLink no longer counts as part of it.
        m_boxConnecting = false;
        openBoxConsoleLink();
        return;
    }
    // No console behind the box, or the box went off line meanwhile.
    stopTimer();
    owner.ConnectError(StringTable::text(6111));
    m_host.connectionViewDone();
    m_host.showSitePage(false, RequestEngineHost::SitePageShow::Always);
    m_host.setStatus(StringTable::text(6111));
}

bool RequestEngine::boxFirstReplyMissed()
{
    if (!m_s.bBoxFirstReplyWatch) return false;
    // While the watch is on, the first three calls return false; the fourth brings the count to 4
    // and fails the link.
    if (++m_s.BoxFirstReplyCount <= 3) return false;
    boxFirstReplyFailed();
    return true;
}

void RequestEngine::boxFirstReplyFailed()
{
    // With the watch off, the next boxFirstReplyMissed returns false at once, so one missed reply
    // is not reported twice.
    m_s.bBoxFirstReplyWatch = false;
    m_s.bRequestInProcess = false;
    m_s.LinkState = LinkFailed;
    connectError(StringTable::text(6131));
    stopTimer();
    m_host.showSitePage(true, RequestEngineHost::SitePageShow::ByStartupView);
    m_host.setStatus(StringTable::text(6111));
}

bool RequestEngine::openBoxConsoleLink()
{
    const SiteSetupRecord &site = CurrentSite();
    // Each opening starts from zero, so calls counted during an earlier attempt do not shorten the
    // wait for this one.
    m_s.BoxFirstReplyCount = 0;
    m_s.bBoxFirstReplyWatch = true;
    if (!makeLink()) {
        stopTimer();
        return false;
    }
    if (m_link->status() == LinkStatus::Closed) {
        m_comLog.write(QStringLiteral("ConnectToSiteKelmo:"), QStringLiteral("wskTCPComm Connecting to [") + site.TCPAddress
                                                                 + QStringLiteral("] via port [")
                                                                 + QString::number(site.TCPPort) + QLatin1Char(']'));
        print(StringTable::text(3673) + QLatin1Char(' ') + m_boxShownAddress);
        openLink();
        // The wait ends when the opening is over, whether it worked or not, so the link's status
        // is tested next.
        KelmoWait::until([this] { return !m_linkOpening; }, 30);
        if (m_link->status() != LinkStatus::Open) {
            // The socket's error is listed; the window stays as it is, its timer stopped.
            stopTimer();
            return false;
        }
        // Saved only after the link is Open; a failed connect returns before this line.
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ConnectedSite"),
                                   QString::number(site.SiteID));
    } else if (m_s.LinkState != LinkUp) {
        // The link is not Closed, so no new connect is started and linkOpened is called directly.
        linkOpened();
    }
    // An open transport alone is not success: the result follows LinkState.
    return m_s.LinkState == LinkUp;
}

bool RequestEngine::disconnectSiteBox()
{
    const qint32 id = CurrentSite().SiteID;
    // connectToSiteKelmo starts this parse with 0 as the last argument. If it is still the current
    // servlet, the call with 3 goes out before the connector is turned off.
    if (modKelmo::vars().CurrentServletCode == modURL::ParseTransactionData)
        modKelmo::CallParseTransactionServlet(modURL::ParseTransactionData, id, 3);
    if (modKelmo::TurnConnectorOff(id)) return true;
    print(StringTable::text(6109));
    return false;
}
