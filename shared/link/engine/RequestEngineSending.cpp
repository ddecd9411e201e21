#include "ConsoleSetupModel.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestStatusCodes.h"
#include "RequestType.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "decoders/LastCommandSent.h"

namespace {
// The marker text at position 2, or right behind SOH and the security code (of whatever length
// the site's properties saved).
bool markerAt(const QByteArray &s, const char *marker, const QByteArray &prefix)
{
    return s.mid(1, 2) == marker || (!prefix.isEmpty() && s.mid(1 + prefix.size(), 2) == marker);
}
}

void RequestEngine::sendRequest(const QByteArray &s)
{
    const SiteSetupRecord &site = CurrentSite();
    if (!m_s.bStartupPauseDone && (m_s.LinkState == LinkUp || site.IsServerSite)) {
        m_s.bStartupPauseDone = true;
        const int seconds = General::GetWaitBeforeSendingSeconds().toInt();
        if (seconds > 0) m_host.waitSeconds(seconds);
        if (m_s.bTimerStopped) return; // the run ended during the pause
    }
    if (markerAt(s, "&&", m_securityPrefix)) {
        // The whole set-up has been read; the site is marked collected only when Collect Data
        // asked for it (the flag as the link's start read it, or as Collect Data set it).
        SiteSEtupADOR::SetSiteSetUpCollected();
        m_s.bSetupCollectionDone = true;
        m_s.RefreshTickCount = 0;
        finishRequest();
        return;
    }
    if (markerAt(s, "++", m_securityPrefix)) {
        m_s.BatchEndState = 3;
        SiteSEtupADOR::SetSiteSetUpCollected();
        return;
    }
    m_overlongCut = false;
    m_overlongReported = false;
    if (m_s.LinkState == LinkUp) {
        m_host.requestSent(s);
        const QString code = RequestStatusCodes::codeOf(s, m_securityPrefix.size(), site.EquipmentType == QLatin1String("B"));
        const QString line = RequestStatusCodes::line(code);
        if (!line.isEmpty() && !(code == QLatin1String("201") && m_lastStatusLine == line)) print(line);
    }
    if (m_answerer) {
        // Answered in place: no time-out counters, trace or link.
        processReceivedData(m_answerer->answer(s));
        return;
    }
    m_host.setTxLamp(true);
    m_s.ReplyBuffer.clear();
    m_s.SecondsSinceCommandSent = 0;
    m_s.SecondsSinceDataReceived = 0;

    bool written = false;
    if (!m_link) {
        connectError(QStringLiteral("*") + StringTable::text(1006) + QStringLiteral("#0:no link"));
    } else if (site.IsServerSite) {
        written = m_link->write(s.endsWith('\r') ? s.chopped(1) : s);
    } else {
        m_trace.transmit(s);
        if (site.ConnectionType == QLatin1String("3") && (m_s.bCommAlarm || m_link->status() == LinkStatus::Closed)) {
            // After a reply time-out, or once the console hung up, the socket connects again first:
            // a fresh socket under a link that stays up (its close and connect are not a lost link).
            m_inOpen = true;
            m_link->reopen();
            m_inOpen = false;
        }
        written = m_link->write(s);
    }
    m_s.LastRequestSent = s;
    LastCommandSent() = QString::fromLatin1(s);
    if (m_link && !written) {
        if (m_link->lastErrorNumber() == Link::kLinkGone) linkGone();
        else writeRefused();
    }
    if (!m_s.bRequeuedRequest) m_s.RequestRetriesLeft = 3;
    // A model-M2 console of the version group without sensor lists is not asked for them (the
    // head in process stays).
    if (consoleSetupModel().identification.M2VersionGroupFlag)
        for (const char *command : {"AD0", "1E0", "1G0"}) m_queue.remove(RequestType::Setup, 2, QString::fromLatin1(command));
}

void RequestEngine::writeRefused()
{
    // The transport's own error: listed and logged; the reply time-out decides what follows.
    connectError(QStringLiteral("*") + StringTable::text(1006) + QStringLiteral("#")
                 + QString::number(m_link->lastErrorNumber()) + QStringLiteral(":") + m_link->lastErrorText());
    m_host.sendRefused();
}
