#include "OmbrixADODB.h"
#include "ReplyAssembly.h"
#include "RequestEngine.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include <QSqlQuery>

// Opening the link and the link state: the connect step of each tick, the port's opening, the
// socket's connect, the two ways the link comes up, and the serial line errors.

void RequestEngine::setPort()
{
    const SiteSetupRecord &site = CurrentSite();
    m_portSettings = PortSettings::fromSite(site);
    m_s.bPortReady = m_portSettings.bPortReady;
    if (ConnectionKind::isNative(site) && m_portSettings.bPortReady && !ConnectionKind::isTcp(site))
        m_comLog.write(QStringLiteral("SetCurrentPort:"),
                       QStringLiteral("CommPort set to ") + QString::number(m_portSettings.PortNumber));
}

void RequestEngine::stopTimer()
{
    m_s.bTimerStopped = true;
    closeWaitWindow();
    m_host.stopTimer();
}

void RequestEngine::closeWaitWindow()
{
    if (!m_s.bStillProcessingCommand) return;
    m_s.bStillProcessingCommand = false;
    m_host.closeStillProcessing();
}

bool RequestEngine::makeLink()
{
    if (m_link) return true;
    if (!m_factory) return false;
    m_link = m_factory(CurrentSite());
    if (!m_link) return false;
    m_link->setStatusLog(&m_comLog);
    m_link->watchLineErrors(m_rules.watchesLineErrors());
    connect(m_link.get(), &Link::bytesReceived, this, &RequestEngine::onLinkBytes);
    connect(m_link.get(), &Link::stateChanged, this, &RequestEngine::onLinkState);
    connect(m_link.get(), &Link::lineErrorOccurred, this, &RequestEngine::onLineError);
    connect(m_link.get(), &Link::statusLine, this, &RequestEngine::print);
    connect(m_link.get(), &Link::connectStatus, this, [this](const QString &text) { m_host.linkConnectStatus(text); });
    connect(m_link.get(), &Link::errorOccurred, this, &RequestEngine::onLinkError);
    connect(m_link.get(), &Link::writeFailed, this, [this] {
        if (m_s.LinkState == LinkUp) writeRefused();
    });
    connect(m_link.get(), &Link::keptAlive, this, [this] {
        m_s.SecondsSinceDataReceived = 0;
        m_host.setRxLamp(true);
    });
    // The reply time-out follows on the 16th tick after it (the poller's on the next tick).
    connect(m_link.get(), &Link::replyWaitEnded, this, [this] {
        if (boxFirstReplyMissed()) return; // the server's empty reply counts against the box's console
        m_s.SecondsSinceDataReceived = 15;
    });
    return true;
}

void RequestEngine::connectToConsole()
{
    const SiteSetupRecord &site = CurrentSite();
    if (ConnectionKind::isNative(site)) {
        connectToSiteNative();
        return;
    }
    if (site.IsKelmoSite) {
        if (m_s.LinkState == LinkNone && !m_linkOpening) connectToSiteKelmo();
        return;
    }
    // Server sites: their link opens as one step and reports when it is up.
    if (m_s.LinkState != LinkNone || m_linkOpening || (m_link && m_link->status() != LinkStatus::Closed)) return;
    if (!makeLink()) return;
    m_s.RedialCount = 0;
    if (CurrentSite().IsServerSite) {
        // The connection view, and the server link's own line (with the address or number).
        m_host.showConnectionView();
        m_host.clearConnectionList();
    } else {
        print(StringTable::text(3673));
    }
    openLink();
}

void RequestEngine::connectToSiteNative()
{
    if (m_linkOpening) return; // a socket still connecting
    switch (m_s.LinkState) {
    case LinkNone:
        if (m_link && m_link->status() != LinkStatus::Closed) return;
        m_s.RedialCount = 0;
        m_host.showConnectionView();
        m_host.clearConnectionList();
        if (!makeLink()) return;
        if (ConnectionKind::isTcp(CurrentSite())) print(StringTable::text(3673));
        openLink();
        break;
    case LinkModemSetup:
        if (m_s.SecondsSinceCommandSent >= 6) {
            connectError(StringTable::text(3666));
            m_host.linkFailed(3666);
            m_s.LinkState = LinkFailed;
            stopTimer();
        }
        break;
    case LinkDialling:
        if (m_s.SecondsSinceCommandSent >= 91) {
            connectError(StringTable::text(3669));
            m_host.linkFailed(3669);
            m_s.LinkState = LinkFailed;
            stopTimer();
        }
        break;
    case LinkRedialWait:
        if (++m_s.RedialWaitTicks < 6) break;
        if (!makeLink()) return;
        m_link->close();
        openLink();
        break;
    default: break;
    }
}

void RequestEngine::openLink()
{
    m_linkOpening = true;
    m_inOpen = true;
    m_link->open();
    m_inOpen = false;
    const LinkStatus status = m_link->status();
    if (status == LinkStatus::Opening) return; // the outcome comes as a state change
    m_linkOpening = false;
    if (status == LinkStatus::Open) linkOpened();
    else linkOpenFailed();
}

void RequestEngine::linkOpened()
{
    if (ConnectionKind::isModem(CurrentSite())) {
        // wakes the modem; a console on a plain serial port gets no text outside its frames
        m_link->write(QByteArrayLiteral("AT\r"));
        m_comLog.write(QStringLiteral("OpenPort:"), QStringLiteral("Sending AT\r"));
    }
    m_s.bPortReady = true;
    initialize();
}

void RequestEngine::linkOpenFailed()
{
    const SiteSetupRecord &site = CurrentSite();
    const int number = m_link->lastErrorNumber();
    if (site.IsServerSite && !site.IsKelmoSite) {
        // The server's outcome is shown once and the timer stops: no redial.
        m_s.bPortReady = false;
        if (number == Link::kLinkGone) {
            linkGone();
            return;
        }
        if (!m_link->lastErrorText().isEmpty()) connectError(m_link->lastErrorText());
        m_s.LinkState = LinkFailed;
        stopTimer();
        return;
    }
    if (ConnectionKind::isNative(site) && m_host.linkNotOpened(number, m_link->lastErrorText())) {
        m_s.bPortReady = false;
        m_s.LinkState = LinkFailed;
        return;
    }
    QString text;
    if (ConnectionKind::isNative(site) && ConnectionKind::isTcp(site)) {
        m_comLog.write(QStringLiteral("ConnectWithWinsock:"), QStringLiteral("wskTCPComm: Socket Error"));
        if (m_rules.siteWindowLinkRules) {
            // The socket's error event has listed and logged why; the attempt ends here.
            m_s.LinkState = LinkNone;
            stopTimer();
            return;
        }
        text = QStringLiteral("*") + m_link->lastErrorText();
    } else if (socketKeepsLinkState()) {
        // A box site's console socket: its error event has listed and logged why; the box's
        // connect step ends the attempt.
        return;
    } else if (ConnectionKind::isNative(site) && number == Link::kSettingsRefused) {
        m_s.bPortReady = true;
        text = StringTable::text(3696);
    } else if (ConnectionKind::isNative(site) && number == Link::kPortUnavailable) {
        m_s.bPortReady = false;
        text = StringTable::text(3670);
    } else {
        m_s.bPortReady = false;
        text = QStringLiteral("*") + m_link->lastErrorText();
    }
    if (m_rules.siteWindowLinkRules && ConnectionKind::isNative(site) && !ConnectionKind::isTcp(site)) {
        // A port that cannot be opened ends the attempt with its own text; no redial decision.
        print(text);
        if (!modErrorLog::LogError(site.Label, QStringLiteral("ConnectToSite"), StringTable::text(3670), m_boxLastReply))
            print(StringTable::text(6153) + modErrorLog::GetLogFileName(site.Label));
        m_s.LinkState = LinkFailed;
        stopTimer();
        return;
    }
    // The failed-link decision of the next tick applies (a redial when the limit allows one).
    connectError(text);
    m_s.LinkState = LinkFailed;
}

void RequestEngine::onLinkState(LinkStatus status)
{
    if (m_inOpen) return;
    if (m_linkOpening && status != LinkStatus::Opening) {
        m_linkOpening = false;
        if (status == LinkStatus::Open) linkOpened();
        else linkOpenFailed();
    } else if (status == LinkStatus::Closed && m_link && m_link->lastErrorNumber() == Link::kLinkGone
               && CurrentSite().IsServerSite && !m_s.bTimerStopped) {
        // The communication server has ended: the run cannot go on (once: not when the engine
        // itself closes the link after that).
        m_s.ReplyBuffer.clear();
        m_s.bRequestInProcess = false;
        m_s.LinkState = LinkFailed;
        linkGone();
    } else if (status == LinkStatus::Closed && m_s.LinkState == LinkUp && socketKeepsLinkState()) {
        // The console's socket closed (the peer hung up, or its error event said why): the link
        // stays up; a reply that does not come is ended by the reply time-out, and the next send
        // connects the socket again.
    } else if (status == LinkStatus::Closed && m_s.LinkState == LinkUp && m_host.linkLost()) {
        m_s.ReplyBuffer.clear();
        m_s.bRequestInProcess = false;
        m_s.LinkState = LinkFailed;
    } else if (status == LinkStatus::Closed && m_s.LinkState == LinkUp) {
        // The peer went away: the reply being assembled is lost; the next tick connects again and
        // sends the head once more. A setup batch ends there: its window reports the failure.
        m_s.ReplyBuffer.clear();
        m_s.bRequestInProcess = false;
        m_s.LinkState = LinkNone;
        if (m_queue.head().startsWith(QLatin1Char('N'))) {
            m_host.batchCommError(m_host.batchReadWindowUp());
            m_queue.clear();
            closeWaitWindow();
        }
    }
}

bool RequestEngine::socketKeepsLinkState() const
{
    const SiteSetupRecord &site = CurrentSite();
    return m_rules.siteWindowLinkRules && (ConnectionKind::isNative(site) || site.IsKelmoSite) && ConnectionKind::isTcp(site);
}

void RequestEngine::onLinkError(int number, const QString &text)
{
    Q_UNUSED(number);
    // Every error event of the site window's socket (on the first connect, a re-connect or an
    // established link) is listed and logged; the link's state is not changed by it. The text
    // carries the error's own string or its number; the status log has it from the link.
    if (!socketKeepsLinkState()) return;
    logAndDisplayError(QStringLiteral("wskTCPComm_Error"), text);
}

void RequestEngine::onLinkBytes(const QByteArray &piece)
{
    if (!piece.isEmpty()) m_s.bBoxFirstReplyWatch = false;
    const bool ends = holdsReplyEnd(piece);
    if (ends) m_overlongCut = false; // what follows an end string is data again
    // A piece past the bound of a reply without an end string is cut before any reader (one that
    // holds an end string holds a reply, however much came before it).
    if (piece.size() > ReplyAssembly::kMaxReplyBytes && !ends) {
        cutOverlongReply();
        return;
    }
    if (!CurrentSite().IsServerSite && m_host.handleModelCheckReply(piece)) return;
    processReceivedData(piece);
}

void RequestEngine::initialize()
{
    if (ConnectionKind::isModem(CurrentSite())) m_modem.initialize();
    else initializeLinkUp();
}

namespace {
// [Site Set Up Collected] of the site; false when the row cannot be read.
bool readSetUpCollected(qint32 siteId)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(QStringLiteral("SELECT [Site Set Up Collected] FROM [Site Setup] WHERE [Site ID] = ?"));
    q.addBindValue(siteId);
    if (!q.exec() || !q.next()) return false;
    return !q.value(0).isNull() && q.value(0).toInt() != 0;
}
}

void RequestEngine::initializeLinkUp()
{
    m_s.LinkState = LinkUp;
    m_s.RefreshTickCount = 0;
    print(StringTable::text(3674));
    SiteSEtupADOR::bSiteSetUpCollected() = readSetUpCollected(CurrentSite().SiteID);
    m_s.bSetupCollectionDone = false;
    m_host.queueSetupCollectionRequests();
}

void RequestEngine::linkEstablished()
{
    m_s.LinkState = LinkUp;
    m_s.RefreshTickCount = 0;
    m_s.SecondsSinceDataReceived = 0;
    print(StringTable::text(3676));
    print(StringTable::text(3674));
    m_s.bSetupCollectionDone = false;
    m_modem.clearComm();
    m_s.ReplyBuffer.clear();
    m_host.queueSetupCollectionRequests();
}

void RequestEngine::onLineError(LineError error)
{
    const EngineRules::LineErrorText &k = m_rules.lineErrors[int(error)];
    if (!k.word || m_s.LinkState == LinkFailed) return;
    m_comLog.write(QStringLiteral("comN_OnComm:"), QString::fromLatin1(k.word));
    m_s.SecondsSinceCommandSent = 91;
    if (m_queue.head().startsWith(QLatin1Char('N'))) m_host.batchCommError(m_host.batchReadWindowUp());
    m_queue.clear();
    closeWaitWindow();
    m_s.bRequestInProcess = false;
    m_s.LinkState = LinkFailed;
    m_host.showConnectionView();
    m_host.clearConnectionList();
    print(StringTable::text(k.stringId));
    m_host.enableControls(false);
    m_host.linkFailed(k.stringId);
}

void RequestEngine::linkGone()
{
    connectError(QStringLiteral("*") + StringTable::text(6117));
    m_host.setStatus(StringTable::text(6117));
    m_host.linkFailed(6117);
    stopTimer();
    if (CurrentSite().IsKelmoSite) m_host.showSitePage(true, RequestEngineHost::SitePageShow::Never);
}

void RequestEngine::closeLink()
{
    m_modem.hangUpModem();
    if (m_link) m_link->close();
}
