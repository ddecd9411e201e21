/*
 * Keeps one site's console requests in a queue and puts them on the link one at a time.
 * addRequests filters and appends, sendNextRequest sends the head, and the head stays queued while
 * its reply is awaited, so that it can be sent again after a time-out; finishRequest takes it off.
 * bRequestInProcess is the gate between these steps: while it is set no further request goes out,
 * and once it is clear the next tick can send. The tick also runs the time-outs, the connecting
 * and, when no request is out, the polling.
 */
#include "RequestEngine.h"
#include "Clock.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "CommandFilters.h"
#include "GeneralSettings.h"

// The host is kept by reference and must outlive the engine; the rules are copied.
RequestEngine::RequestEngine(RequestEngineHost &host, const EngineRules &rules, LinkFactory factory, QObject *parent)
    : QObject(parent), m_host(host), m_rules(rules), m_factory(std::move(factory)), m_failures(*this)
{
    dbutil::SetRequestSink(this);
}

RequestEngine::~RequestEngine()
{
    // An engine made later may have registered itself since, and its registration must survive the
    // end of this one.
    if (dbutil::CurrentRequestSink() == this) dbutil::SetRequestSink(nullptr);
    // The link is a member and is destroyed after this body, so its signals are cut first;
    // otherwise its closing could call into an engine half torn down.
    if (m_link) m_link->disconnect(this);
}

void RequestEngine::loadSite()
{
    const SiteSetupRecord &site = CurrentSite();
    // The prefix is empty when security is off, while the trace is given a non-blank code in
    // either case.
    m_securityPrefix = site.SecurityEnabled != 0 ? site.SecurityCode.toLatin1() : QByteArray();
    m_trace.setSecurityCode(site.SecurityCode.trimmed().isEmpty() ? QByteArray() : site.SecurityCode.toLatin1());
    if (!site.IsServerSite && site.SiteID != -99 && !m_trace.isOpen())
        m_trace.open(site.Label, Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")), !m_rules.freshLogs);
    // The status log of the engine's own links (a box site's console socket among them).
    if ((ConnectionKind::isNative(site) || site.IsKelmoSite) && site.SiteID != -99 && !m_comLog.isOpen())
        m_comLog.open(site.Label, !m_rules.freshLogs);
    setPort();
}

void RequestEngine::openLogs()
{
    const SiteSetupRecord &site = CurrentSite();
    if (site.IsServerSite || site.SiteID == -99) return;
    if (!m_trace.isOpen())
        m_trace.open(site.Label, Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")), !m_rules.freshLogs);
    if (!m_comLog.isOpen()) m_comLog.open(site.Label, !m_rules.freshLogs);
}

ReplyEndStrings RequestEngine::endStrings() const
{
    ReplyEndStrings e;
    const SiteSetupRecord &site = CurrentSite();
    if (!site.ComputerETX.isEmpty()) e.computer = site.ComputerETX.toLatin1();
    if (!site.DisplayETX.isEmpty()) e.display = site.DisplayETX.toLatin1();
    return e;
}

void RequestEngine::addRequests(int requestType, const QString &commands)
{
    const SiteSetupRecord &site = CurrentSite();
    const QString filtered = General::FilterCommandsForSite(commands, site.EquipmentType, site.dpx != 0,
                                                            site.Zorv != 0, site.QEXD != 0);
    // The filter can remove the whole text; then nothing is queued and wasCommandSent will not
    // find it.
    if (filtered.isEmpty()) {
        General::IsCommVerbose(); // writes its default when missing; nothing depends on it here
        return;
    }
    m_sentCommands.insert(filtered);
    // append reports how many entries the text made, and the wait window's maximum rises once for
    // each: four commands joined by "&&" raise it by four.
    const int added = m_queue.append(requestType, filtered);
    if (m_s.bStillProcessingCommand)
        for (int i = 0; i < added; ++i) m_host.raiseStillProcessingMaximum();
    sendNextRequest();
}

void RequestEngine::addRequestBatch(int requestType, const QStringList &commands)
{
    if (commands.isEmpty()) return;
    // These texts bypass the site filter and do not enter m_sentCommands, so wasCommandSent does
    // not know them.
    for (const QString &c : commands) m_queue.appendWhole(requestType, c);
    m_queue.appendWhole(requestType, QStringLiteral("++"));
    // Runs once more than there are commands, for the "++" entry: three commands raise the maximum
    // by four.
    if (m_s.bStillProcessingCommand)
        for (qsizetype i = 0; i <= commands.size(); ++i) m_host.raiseStillProcessingMaximum();
    sendNextRequest();
}

void RequestEngine::insertRequestsAfterHead(int requestType, const QString &commands)
{
    if (!commands.isEmpty()) m_sentCommands.insert(commands);
    // The head may be out on the line, so it keeps its place. Nothing is filtered or sent here;
    // the new entries wait until the head is finished.
    m_queue.insertAfterHead(requestType, commands);
    m_s.bRequeuedRequest = true;
}

// Part of a kept text is enough for a match, and an empty text matches as soon as one text has
// been kept.
bool RequestEngine::wasCommandSent(const QString &text) const
{
    // Kept as distinct texts: a window that refreshes for days keeps a few of them, not every send.
    for (const QString &t : m_sentCommands)
        if (t.contains(text)) return true;
    return false;
}

void RequestEngine::dropClosedWindowWork(QChar letter)
{
    // Set-up work and tank refreshes are kept until the set-up collection is done, even with the
    // site window closed; a refresh head holding both i11300 and i10100 is kept after that too.
    const QString head = m_queue.head();
    bool drop = false;
    int type = RequestType::codeOf(letter);
    switch (type) {
    case RequestType::TankRefresh:
        drop = !(head.contains(QLatin1String("i11300")) && head.contains(QLatin1String("i10100")))
               && !m_host.isWindowVisible(EngineWindow::SiteWindow) && m_s.bSetupCollectionDone;
        break;
    case RequestType::FrontPanel: drop = !m_host.isWindowVisible(EngineWindow::FrontPanel); break;
    case RequestType::Terminal: drop = !m_host.isWindowVisible(EngineWindow::Terminal); break;
    case RequestType::Reports: drop = !m_host.isWindowVisible(EngineWindow::Reports); break;
    case RequestType::Setup:
        drop = !m_host.isWindowVisible(EngineWindow::SiteWindow) && m_s.bSetupCollectionDone;
        break;
    case RequestType::TankDetail: drop = !m_host.isWindowVisible(EngineWindow::TankDetail); break;
    default: break;
    }
    if (drop) {
        m_queue.removeAllOf(type);
        // sendNextRequest set the flag before this call; if the drop empties the queue, a flag
        // left set would block later requests.
        m_s.bRequestInProcess = false;
    }
}

void RequestEngine::setCompletionRule(const QString &command)
{
    const SiteSetupRecord &site = CurrentSite();
    const ReplyEndStrings ends = endStrings();
    const QChar first = RequestType::charAt(command, 0);
    // Case decides: "I20100" ends at the display string, while "i20100" goes on to the branches
    // that use the computer one.
    if (first == QChar('I') || first == QChar('S')) {
        m_s.ExpectedEndString = ends.display;
        m_s.bCompleteOnEndString = true;
    } else if (m_s.CurrentRequestType == RequestType::PollTextFile) {
        // A capture-only request completes on its own end string, not the previous request's.
        m_s.ExpectedEndString = ends.computer;
        m_s.bCompleteOnEndString = true;
    } else {
        m_s.ExpectedEndString = ends.computer;
        m_s.bCompleteOnEndString = false;
    }
    // Stands after the branches to override their flag; the end string they chose stays.
    if (m_s.CurrentRequestType == RequestType::Terminal) m_s.bCompleteOnEndString = true;
    m_s.bEndStringCommand = command.contains(QLatin1String("i537")) || command.contains(QLatin1String("i53100"))
                            || command.contains(QLatin1String("i871")) || command.contains(QLatin1String("i538"));
    CurrentSite().ExpectedETX = QString::fromLatin1(m_s.ExpectedEndString);
    // The transport hands replies on at the site's own end strings (terminal text as it comes).
    if (m_link) m_link->setReplyEnds({ends.computer, ends.display}, m_s.CurrentRequestType == RequestType::Terminal);
    Q_UNUSED(site);
}

void RequestEngine::sendNextRequest()
{
    if (m_queue.isEmpty() || m_s.bRequestInProcess) return;
    // Without a link (before connecting, waiting to redial, failed) requests wait in the queue.
    if (m_s.LinkState != LinkUp && m_s.LinkState != LinkModemSetup && m_s.LinkState != LinkDialling) return;
    m_s.bSendingRequest = true;
    m_s.SecondsSinceDataReceived = 0;
    m_s.bRequestInProcess = true;
    const QChar letter = RequestType::charAt(m_queue.head(), 0);
    m_s.CurrentRequestType = RequestType::codeOf(letter);
    dropClosedWindowWork(letter);
    if (!m_queue.isEmpty()) {
        // dropClosedWindowWork may have cleared the flag and changed the head, so flag and type
        // are set again from the entry that now stands first.
        m_s.bRequestInProcess = true;
        m_s.CurrentRequestType = RequestType::codeOf(RequestType::charAt(m_queue.head(), 0));
        if (RequestType::isPolling(m_s.CurrentRequestType)) {
            m_s.bPollingItemInProcess = true;
            // The data-type letter goes once: a head sent again after a time-out keeps its command.
            if (m_queue.head() != m_strippedPollingHead) {
                QString head = m_queue.head();
                // With X and Y for the two letters, "XYi20100" becomes "Xi20100" here, and mid(1)
                // below leaves "i20100" to send.
                m_queue.setHead(head.remove(1, 1));
                m_strippedPollingHead = m_queue.head();
            }
        }
        const QString command = m_queue.head().mid(1);
        setCompletionRule(command);
        if (m_s.LinkState == LinkUp) {
            // Bytes left from an earlier reply would otherwise be taken as the start of this one.
            m_s.ReplyBuffer.clear();
            // In process before the bytes leave: a marker that finishes at once stays finished.
            sendRequest(QByteArray(1, '\x01') + m_securityPrefix + command.toLatin1() + QByteArray(1, '\r'));
        } else {
            // During modem set-up and dialling the text goes bare, without start byte, security
            // prefix or carriage return.
            sendRequest(command.toLatin1());
        }
    }
    m_s.bSendingRequest = false;
}

void RequestEngine::cancelRequests(int requestType)
{
    if (m_s.LinkState != LinkUp) return;
    if (m_s.CurrentRequestType == requestType && m_s.bRequestInProcess) {
        sendRequest(QByteArray(1, '\x1b'));
        m_s.bRequestInProcess = false;
        m_s.bPollingItemInProcess = false;
    }
    // Entries of other types stay queued, so an interrupted head of such a type goes out again
    // with the next sendNextRequest.
    if (requestType == RequestType::FrontPanel || requestType == RequestType::Terminal
        || requestType == RequestType::Reports || requestType == RequestType::TankDetail)
        m_queue.removeAllOf(requestType);
}

void RequestEngine::removeRequests(int requestType, int startIndex, const QString &text)
{
    m_queue.remove(requestType, startIndex, text);
}

bool RequestEngine::isRequestQueued(int requestType, int startIndex, const QString &text) const
{
    return m_queue.isQueued(requestType, startIndex, text);
}

void RequestEngine::addRequestIfNotQueued(int requestType, const QString &command, const QString &searchText)
{
    // The search takes no requester type, so an entry queued for another window also counts as
    // present.
    if (m_queue.anyContains(searchText.isEmpty() ? command : searchText)) return;
    addRequests(requestType, command);
}

void RequestEngine::finishRequest()
{
    // Nothing is sent from here: with the flag clear, the tick sends the new head if no other call
    // has done so.
    m_queue.removeHead();
    m_s.SecondsSinceDataReceived = 0;
    m_s.bRequestInProcess = false;
    // A wait window over a batch end marker closes once the list is empty.
    if (m_s.bStillProcessingCommand && m_queue.isEmpty()) {
        m_s.bStillProcessingCommand = false;
        m_host.closeStillProcessing();
    }
    m_host.enableFrames();
    if (!m_s.bOtherWindowShown) m_host.refreshTanks(true, true);
}

void RequestEngine::removeNonPollingRequests() { m_queue.removeNonPolling(); }

void RequestEngine::showStillProcessing()
{
    // With an empty queue there is no pending finishRequest that would close the window, so it is
    // not opened.
    if (m_queue.isEmpty()) {
        m_s.bStillProcessingCommand = false;
        return;
    }
    m_s.bStillProcessingCommand = true;
    m_host.showStillProcessing(m_queue.size());
}

void RequestEngine::showCommWindow()
{
    m_s.SecondsSinceCommandSent = 0;
    m_s.bOtherWindowShown = false;
}

// Drops this side's state only: no escape goes to the console, and an open wait window is not
// closed here.
void RequestEngine::clearRequestList()
{
    m_queue.clear();
    m_s.ReplyBuffer.clear();
    m_s.SecondsSinceDataReceived = 0;
    m_s.bRequestInProcess = false;
}

void RequestEngine::tick()
{
    // The counters stand still as well, so ticks that fall while a received piece is being handled
    // do not add to the reply time-out.
    if (m_s.bClosing || m_s.bHandlingReceive || m_s.AddingToResponse || m_s.bTimerStopped) return;
    ++m_s.SecondsSinceCommandSent;
    ++m_s.SecondsSinceDataReceived;
    m_host.setTxLamp(false);
    m_host.setRxLamp(false);
    // A batch end takes two ticks: state 3 becomes 4 on the first, and the second sets 1 and
    // finishes the request.
    if (m_s.BatchEndState == 3) {
        m_s.BatchEndState = 4;
    } else if (m_s.BatchEndState == 4) {
        m_s.BatchEndState = 1;
        finishRequest();
    }
    // The modem's own limits (6 s for its set-up answer, 91 s for the dial) come before the reply
    // time-out: a dial that never connects is a link time-out, not a missing reply.
    if (m_s.LinkState == LinkModemSetup || m_s.LinkState == LinkDialling) {
        if (ConnectionKind::isNative(CurrentSite())) connectToSiteNative();
        if (m_s.bTimerStopped) return;
    }
    // A step can stop the timer, so the flag is read again afterwards and the rest of the tick is
    // skipped.
    if (m_failures.replyTimeoutStep() || m_s.bTimerStopped) return;
    if (m_s.LinkState == LinkFailed) {
        m_failures.failedLinkStep();
        if (m_s.bTimerStopped) return;
    }
    if (m_s.LinkState == LinkModemSetup && ConnectionKind::isModem(CurrentSite())) m_modem.setupTick();
    // Queued requests go before polling: one sent here sets the flag that keeps
    // processPollingQueue from running below.
    if (!m_s.bRequestInProcess) sendNextRequest();
    if (m_s.LinkState != LinkUp && m_s.LinkState != LinkFailed) connectToConsole();
    if (m_s.bTimerStopped) return;
    if ((m_s.LinkState == LinkUp || m_s.LinkState == LinkFailed) && m_s.bSetupCollectionDone && !m_s.bRequestInProcess)
        m_host.processPollingQueue();
}
