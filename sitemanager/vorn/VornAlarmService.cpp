/*
 * Acts on the notices that come in through `wskAlarmListener`: one opens a console relay, one
 * queues a site's alarm log for parsing and one unloads the status box. DataArrival handles them
 * one at a time, with `m_holding` as the guard and `m_waiting` for what comes meanwhile. Site ids
 * pass through `lstKelmoAlarmQueue` to DrainParseQueue, which hands them one by one to
 * ParseAlarms, where the servlets do the work. The relay and parse flags live in the shared
 * dial-in service; a parse that ends during a relay leaves the status box open.
 */
#include "VornAlarmService.h"
#include "PortHolder.h"
#include "DialInService.h"
#include "GeneralSettings.h"
#include "KelmoWait.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteManagerState.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "VornServlets.h"
#include "frmRptDial.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "modURL.h"
#include "utilities.h"
#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <algorithm>

namespace {
const QString kLog = QStringLiteral("ombrix_s");
const QString kDuring = QStringLiteral("wskAlarmListener.DataArrival");
quint16 g_simulatedPort = VornAlarmService::kSimulatedConsolePort;
int g_parsePauseMs = 5000;
int g_relayTimeoutMs = 30000;
}

void VornAlarmService::setSimulatedConsolePort(quint16 port) { g_simulatedPort = port; }
void VornAlarmService::setParsePauseMs(int ms) { g_parsePauseMs = ms; }
void VornAlarmService::setRelayTimeoutMs(int ms) { g_relayTimeoutMs = ms; }

VornAlarmService::VornAlarmService(DialInService &dialIn, SiteManagerState &state, VornServlets &servlets,
                                   std::function<void()> checkForAlarmsAndWarnings, QObject *parent)
    : QObject(parent)
    , m_dialIn(dialIn)
    , m_state(state)
    , m_servlets(servlets)
    , m_checkMarks(std::move(checkForAlarmsAndWarnings))
    , m_port(configuredNoticePort())
{
    connect(&wskAlarmListener, &VornListener::received, this, &VornAlarmService::DataArrival);
}

void VornAlarmService::logNotice(const QString &displayed, const QString &longMessage)
{
    modErrorLog::LogError(kLog, kDuring, displayed, longMessage);
}

quint16 VornAlarmService::configuredNoticePort()
{
    // An empty setting, text that is no number and a value outside 1 to 65535 give the default:
    // "7000" gives 7000, while "70000" and "0" give 6666.
    bool ok = false;
    const uint port = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("NoticePort"))
                          .trimmed().toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : kNoticePort;
}

void VornAlarmService::InitializeAlarmListener()
{
    // Closing first makes ReListenAlarmListener bind anew; it would return at once for a listener
    // already on its port. Its result is true on failure, so the message below appears only when
    // the attempts are used up.
    wskAlarmListener.close();
    if (!ReListenAlarmListener())
        return;
    // This port is no inbound connection setting: the message names it and what holds it.
    const QString holder = PortHolder::describe(m_port);
    modModelessMsgBox::ModelessMsgBox(
        QStringLiteral("The web application's notice port %1 on this computer is already in use%2, so its notices "
                       "cannot be received. End that program and start Ombrix again.")
            .arg(m_port)
            .arg(holder.isEmpty() ? QString() : QStringLiteral(" by ") + holder),
        0, QStringLiteral("Ombrix"));
    wskAlarmListener.close();
}

bool VornAlarmService::ReListenAlarmListener()
{
    // A listener that still listens on its port goes on as it is: closing it would reset the
    // connections the kernel has taken for it and not yet handed over.
    if (wskAlarmListener.isListening() && wskAlarmListener.port() == m_port)
        return false;
    wskAlarmListener.close();
    // The hundredth failure returns without a pause, so the 99 pauses before it come to about a
    // second, plus the time the events in between take.
    for (int attempt = 1;; ++attempt) {
        QString error;
        if (wskAlarmListener.listen(m_port, &error))
            return false;
        if (attempt == 100)
            return true;
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

quint16 VornAlarmService::relayPort()
{
    if (General::IsKelmoSimulated())
        return g_simulatedPort;
    // Text that is no integer is caught here, before GetKelmoJQXPort is asked; an empty setting
    // goes on to it. The result 0 makes DataArrival log the setting instead of opening a relay.
    const QString text = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("KelmoJQXPort")).trimmed();
    if (!text.isEmpty() && !General::asInteger(text))
        return 0;
    const qint32 port = General::GetKelmoJQXPort();
    return (port >= 1 && port <= 65535) ? quint16(port) : 0;
}

void VornAlarmService::DataArrival(const QByteArray &notice)
{
    // One notice at a time: one that comes while another is handled waits its turn. The listener
    // keeps listening, so that every notice that arrives is acted on.
    if (m_holding) {
        m_waiting.append(notice);
        return;
    }
    m_holding = true;
    QStringList words;
    utilities::SplitByDelimiter(QString::fromLatin1(notice), QStringLiteral(" "), words);
    // An empty notice gives an empty keyword, which like an unknown word matches no branch. The
    // comparison is exact, so letter case counts.
    const QString keyword = words.value(0);
    if (keyword == QLatin1String("JQXREQUEST") && words.size() >= 3) {
        if (!m_dialIn.dialIn.bJQXRelayActive) {
            const quint16 port = relayPort();
            if (port == 0)
                modErrorLog::LogError(kLog, QStringLiteral("OpenJQXConnection"),
                                      QStringLiteral("The setting Vorn\\KelmoJQXPort is no port number"), QString());
            else
                OpenJQXConnection(words[2], port);
        }
    } else if (keyword == QLatin1String("ALARMLOGDOWNLOADED") && words.size() >= 2) {
        // Notices that come during the parse are taken and handled meanwhile (a site queued).
        m_holding = false;
        if (ReListenAlarmListener())
            logNotice(QString());
        // Only the number of the site id is kept: nothing else of it reaches an address or a log.
        const qint64 id = General::leadingNumber(words[1]).value_or(0);
        const QString entry = QString::number(id);
        // upper_bound keeps the queue in text order and puts an equal id after those already
        // there, so duplicates stay. With "12" and "9" queued, "3" goes between them and "100" to
        // the front. An id without a number has become "0", which ParseAlarms drops.
        lstKelmoAlarmQueue.insert(std::upper_bound(lstKelmoAlarmQueue.begin(), lstKelmoAlarmQueue.end(), entry), entry);
        DrainParseQueue();
    } else if (keyword == QLatin1String("NOALARMLOGDOWNLOADED")) {
        frmRptDial::Unload();
    }
    m_holding = false;
    if (ReListenAlarmListener())
        logNotice(QString());
    // The call for a waiting notice works through the rest of the list itself before it returns,
    // so this loop seldom runs twice.
    while (!m_holding && !m_waiting.isEmpty())
        DataArrival(m_waiting.takeFirst());
}

void VornAlarmService::OpenJQXConnection(const QString &address, qint32 port)
{
    QString error;
    if (!m_dialIn.tcp.OpenRelay(address, quint16(port), g_relayTimeoutMs, &error)) {
        if (!error.isEmpty())
            modErrorLog::LogError(kLog, QStringLiteral("OpenJQXConnection"), QStringLiteral("0"), error);
        return;
    }
    // The modem's port is closed only once the relay is connected, so a failed connection leaves
    // it as it was. While the flag below is set, further JQXREQUEST notices are ignored.
    if (m_dialIn.modem.comDialIn.PortOpen())
        m_dialIn.modem.comDialIn.close();
    m_dialIn.dialIn.bJQXRelayActive = true;
    // The session's first request ("i50301") goes out with the call.
    m_dialIn.session.callUp(1);
}

void VornAlarmService::DrainParseQueue()
{
    // A notice handled during a parse ends up here again. Such a nested call leaves its entry in
    // the queue, and the loop already running takes it in its turn.
    if (m_dialIn.dialIn.bParsingAlarmQueue)
        return;
    while (!lstKelmoAlarmQueue.isEmpty()) {
        m_dialIn.dialIn.bParsingAlarmQueue = true;
        ParseAlarms(lstKelmoAlarmQueue.takeFirst());
    }
    m_dialIn.dialIn.bParsingAlarmQueue = false;
}

void VornAlarmService::ParseAlarms(const QString &siteId)
{
    const qint64 id = General::leadingNumber(siteId).value_or(0);
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        return;
    // The parse's own record: a relayed session meanwhile keeps its CurrentSite.
    const SiteSetupRecord site = SiteSEtupADOR::LoadSiteSetup(qint32(id));
    if (site.SiteID == -99)
        return;
    m_dialIn.dialIn.bParsingAlarmQueue = true;
    ShowParseStatusBox(site);
    KelmoWait::pause(g_parsePauseMs);
    // A failed parse is only logged, under the site's label, so a failure with the alarms does not
    // keep the regulatory data from being parsed.
    const auto parse = [&](int code, const QString &what) {
        const QString reply = m_servlets.InetParseOpenURL(m_servlets.siteUrl(code, qint32(id)));
        if (VornServlets::succeeded(reply))
            return;
        QString label, phone, address;
        bool box = false;
        SiteSEtupADOR::GetSiteConnectInfo(QString::number(id), label, phone, address, box);
        modErrorLog::LogError(label, QStringLiteral("ParseAlarms"),
                              QStringLiteral("Error parsing %1 for site [%2] from Vorn.").arg(what, label), reply);
    };
    if (site.CollectDCAlarmHistory != 0)
        parse(modURL::ParseAlarmData, QStringLiteral("alarms"));
    if (site.CollectDCRegulatory != 0)
        parse(modURL::ParseRegulatoryData, QStringLiteral("regulatory"));
    if (m_checkMarks)
        m_checkMarks();
    m_state.bRebuildSiteTree = true;
    if (!m_dialIn.dialIn.bJQXRelayActive)
        frmRptDial::Unload();
}

void VornAlarmService::ShowParseStatusBox(const SiteSetupRecord &site)
{
    frmRptDial *box = frmRptDial::Load(6101);
    if (box)
        box->lblSiteName->setText(QStringLiteral("[ ") + site.Label + QStringLiteral(" ]  "));
}
