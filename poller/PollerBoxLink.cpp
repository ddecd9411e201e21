/*
 * Ties a poll run to a site box: it opens the status listener, requests the connector, waits for
 * the box and rewrites the current site record to point at it. The steps share modKelmo::vars(),
 * where listen registers this object and its fetcher, so listen comes before connectBox, and
 * cleanup ends the run. PollerBoxData fetches and parses the box's logs and counts the steps in
 * progress.
 */
#include "PollerBoxLink.h"
#include "GeneralSettings.h"
#include "KelmoWait.h"
#include "PollDB.h"
#include "PollFailures.h"
#include "PollerItems.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modURL.h"
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPoller)

namespace {
const QString kProgram = QStringLiteral("ombrix_p");
// Outlives a single PollerBoxLink, which is why the constructor resets it for each new run.
bool g_eventLogFetched = false;
// A count rather than a flag, because steps can nest: InStep stays true until the outermost Step
// is destroyed.
int g_inStep = 0;

}

PollerBoxLink::PollerBoxLink(std::function<void()> disableRunTick, std::function<void()> endRun, QObject *parent)
    : QObject(parent), m_disableRunTick(std::move(disableRunTick)), m_endRun(std::move(endRun))
{
    connect(&m_watchdog, &BoxWatchdog::ticked, this, [this] {
        // Once cleanup has begun, a tick no longer reports a broken link or ends the run again.
        if (!modKelmo::vars().bBoxAbort || m_cleanedUp) return;
        ConnectError(QStringLiteral("Connection Broken"));
        m_endRun();
    });
    connect(&m_listener, &StatusListener::listenerError, this, [](int number, const QString &description) {
        modErrorLog::LogError(kProgram, QStringLiteral("wskOmbrix_Error"),
                              QStringLiteral("Error #") + QString::number(number) + QStringLiteral(" - StatusCode:")
                                  + QString::number(number),
                              description);
    });
    PollerBoxData::Reset();
}

PollerBoxLink::~PollerBoxLink()
{
    modKelmo::State &k = modKelmo::vars();
    // Cleared only when they still point here, so another owner's registration survives; left in
    // place they would dangle.
    if (k.BoxOwnerForm == this) k.BoxOwnerForm = nullptr;
    if (k.Fetcher == &m_fetcher) k.Fetcher = nullptr;
}

bool PollerBoxLink::listen()
{
    modKelmo::State &k = modKelmo::vars();
    if (m_listener.ListenForStatusInRange() < 0) {
        // cleanup reads this flag and then leaves the connector alone.
        k.bStatusPortBusy = true;
        ConnectError(StringTable::text(6110));
        return false;
    }
    m_listener.attachToKelmo();
    k.BoxOwnerForm = this;
    k.Fetcher = &m_fetcher;
    return true;
}

PollerBoxLink::Outcome PollerBoxLink::connectBox()
{
    modKelmo::State &k = modKelmo::vars();
    SiteSetupRecord &site = CurrentSite();
    QString modem;
    if (site.ConnectionType == QLatin1String("2")) modem = site.ModemName;
    if (!modKelmo::TurnConnectorOn(site.SiteID, modem)) {
        ConnectError(StringTable::text(6135));
        k.BoxLinkState = modKelmo::BoxTimedOut;
        return Outcome::End;
    }
    {
        // Lives only in this block, so InStep is true during the wait and the count drops before
        // the result is judged.
        PollerBoxData::Step step;
        KelmoWait::until([&k] { return k.bBoxOnline || k.bBoxAbort || k.BoxLinkState != modKelmo::BoxWaiting; }, 5);
    }
    // Tested before the abort flag: when both are set the outcome is End, not Broken.
    if (k.BoxLinkState == modKelmo::BoxTimedOut) {
        ConnectError(StringTable::text(3696));
        return Outcome::End;
    }
    if (k.bBoxAbort) {
        ConnectError(k.BoxLastReply);
        return Outcome::Broken;
    }
    // A box that is online but gave no address cannot be linked, so this ends without an error
    // entry.
    if (!k.bBoxOnline || k.BoxAddress.isEmpty()) return Outcome::End;
    // Changes the shared site record itself; code that reads the connection type afterwards sees
    // "3", no longer the site's former type.
    site.ConnectionType = QStringLiteral("3");
    site.TCPAddress = k.BoxAddress;
    site.TCPPort = General::IsKelmoSimulated() ? 10001 : General::GetKelmoJQXPort();
    return Outcome::Linked;
}

void PollerBoxLink::cleanup()
{
    if (m_cleanedUp) return;
    // Set before the calls below, so a second cleanup or a watchdog tick arriving during them does
    // nothing.
    m_cleanedUp = true;
    PollerBoxData::Step step;
    modKelmo::State &k = modKelmo::vars();
    const qint32 id = CurrentSite().SiteID;
    if (k.ListenerPort != 0 && !k.bStatusPortBusy) {
        if (k.CurrentServletCode == modURL::ParseTransactionData)
            modKelmo::CallParseTransactionServlet(modURL::ParseTransactionData, id, 3);
        modKelmo::TurnConnectorOff(id);
    }
    m_listener.close();
}

void PollerBoxLink::ConnectError(const QString &text)
{
    modErrorLog::LogError(CurrentSite().Label, QStringLiteral("ConnectError"), text, modKelmo::vars().BoxLastReply);
}

void PollerBoxLink::PrintListBoxText(const QString &text) { qCDebug(lcPoller) << text; }
void PollerBoxLink::SetStatus(const QString &text) { qCDebug(lcPoller) << text; }
void PollerBoxLink::DisableTmrOneSecond() { m_disableRunTick(); }

namespace PollerBoxData {
Step::Step() { ++g_inStep; }
Step::~Step() { --g_inStep; }
bool InStep() { return g_inStep > 0; }
void Reset() { g_eventLogFetched = false; }

void Collect(int dataType)
{
    Step step;
    switch (dataType) {
    case 14:
    case 15:
        // Kinds 14 and 15 parse the same log. The flag turns true only on success, so after a
        // failed fetch the next such item tries again.
        if (!g_eventLogFetched) g_eventLogFetched = modKelmo::GetEventLogFromBox();
        if (!g_eventLogFetched) break;
        if (dataType == 14) modKelmo::ParseAlarmDataInVorn();
        else modKelmo::ParseRegulatoryDataInVorn();
        break;
    case 16:
        // Unlike the event log, the transaction log is fetched on each call.
        if (modKelmo::GetTransactionLogFromBox()) modKelmo::ParseFlowDataInVorn();
        break;
    default: break;
    }
}
}
