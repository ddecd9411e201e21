#include "PollerRun.h"
#include "DecodingContext.h"
#include "NativeLinks.h"
#include "OpenPorts.h"
#include "PollerBoxLink.h"
#include "PollDB.h"
#include "PollFailures.h"
#include "PollerItems.h"
#include "PortSettings.h"
#include "ServerLink.h"
#include "SiteSEtupADOR.h"
#include "PollerStatusTexts.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThread>
#include <cstdio>

Q_LOGGING_CATEGORY(lcPoller, "ombrix.poller", QtInfoMsg)

namespace {
const QString kProgram = QStringLiteral("ombrix_p");
}

PollerRun::PollerRun(qint32 siteId, LinkFactory factory, QObject *parent)
    : QObject(parent), m_siteId(siteId), m_factory(factory ? std::move(factory) : ServerLink::over(NativeLinks::factory()))
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &PollerRun::runTick);
}

PollerRun::~PollerRun()
{
    if (!m_finished) endPoll();
}

qint32 PollerRun::siteIdFromArguments(const QStringList &args)
{
    const QString text = args.join(QLatin1Char(' ')).trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+'))) ++end;
    while (end < text.size() && text[end].isDigit()) ++end;
    bool ok = false;
    const qint32 id = text.left(end).toInt(&ok);
    return ok ? id : 0;
}

bool PollerRun::start()
{
    SiteSetupRecord site = SiteSEtupADOR::LoadSiteSetup(m_siteId);
    if (site.SiteID == -99) return false;
    switch (m_lock.take(m_siteId)) {
    case SiteRunLock::Outcome::HeldByLiveRun: {
        const QString text = QStringLiteral("Site %1 is being polled by another poller (process %2): nothing done")
                                 .arg(m_siteId).arg(m_lock.otherHolder());
        modErrorLog::LogError(kProgram, QStringLiteral("Form_Load"), QStringLiteral("Site in process"), text);
        std::fprintf(stderr, "ombrix_p: %s\n", qPrintable(text));
        return false;
    }
    case SiteRunLock::Outcome::TakenFromDeadHolder: {
        // The last poller of the site ended without its clean-up: the rows and the port it had
        // recorded as its own are freed (marks of another live program stay).
        const QList<qint64> rows = m_lock.staleRows();
        const int port = m_lock.stalePort();
        modErrorLog::LogError(kProgram, QStringLiteral("Form_Load"), QStringLiteral("Marks freed"),
                              QStringLiteral("The poller of site %1 (process %2) ended without its clean-up; the %3"
                                             " rows it left in process are freed%4")
                                  .arg(m_siteId).arg(m_lock.otherHolder()).arg(rows.size())
                                  .arg(port > 0 ? QStringLiteral(", and its port %1").arg(port) : QString()));
        PollDB::ClearItemsInProcess(rows);
        if (port > 0) OpenPorts::SetPortOpen(port, 0);
        break;
    }
    case SiteRunLock::Outcome::Failed:
        // The queue's own claim still keeps two runs apart; only a dead run's marks go unnoticed.
        modErrorLog::LogError(kProgram, QStringLiteral("Form_Load"), QStringLiteral("Site lock"), m_lock.error());
        break;
    case SiteRunLock::Outcome::Taken: break;
    }
    CurrentSite() = site;
    m_label = site.Label;
    m_status.clear();
    emit captionChanged(caption());
    parser::context().ParseSiteID = m_siteId;
    m_engine = std::make_unique<RequestEngine>(*this, EngineRules::poller(), m_factory);
    m_engine->state().CurrentPollingItem.ConnectionTypeTag = site.ConnectionType;
    // Emptied at every start, whatever ends the run; a live run's logs (the lock above) stay its own.
    m_engine->openLogs();
    QTimer::singleShot(m_startDelayMs, this, &PollerRun::connectStep);
    return true;
}

bool PollerRun::reservePort()
{
    const SiteSetupRecord &site = CurrentSite();
    const int port = OpenPorts::SitePortNumber(site.ConnectionType, site.COMPort.trimmed().toInt(),
                                               site.ModemCOMPort.trimmed().toInt());
    const OpenPorts::Reservation r = m_engine->portReservation().reserve(port);
    if (r == OpenPorts::Reservation::Reserved) return true;
    // Recorded, so that a reservation left behind by a program that was killed is found.
    const QString why = r == OpenPorts::Reservation::Busy ? QStringLiteral("is reserved by another program")
                        : r == OpenPorts::Reservation::NoRow ? QStringLiteral("has no row in [OpenPorts]")
                                                              : QStringLiteral("could not be reserved");
    modErrorLog::LogError(kProgram, QStringLiteral("FirstConnection"), QStringLiteral("Port busy"),
                          QStringLiteral("Port %1 of site %2 %3").arg(port).arg(m_siteId).arg(why));
    qCWarning(lcPoller) << "port" << port << "of site" << m_siteId << why;
    return false;
}

void PollerRun::recordHold()
{
    // What a successor frees should this run end without its clean-up.
    m_lock.record(PollDB::InProcessItemIds(m_siteId), m_engine ? m_engine->portReservation().port() : 0);
}

bool PollerRun::claimRows()
{
    const int claimed = PollDB::ClaimSiteItems(m_siteId);
    if (claimed > 0) {
        m_claimed = true;
        recordHold();
        return true;
    }
    if (claimed == 0 && PollDB::IsSiteInProcess(m_siteId)) {
        const QString text = QStringLiteral("The rows of site %1 are in process by another program: nothing done").arg(m_siteId);
        modErrorLog::LogError(kProgram, QStringLiteral("FirstConnection"), QStringLiteral("Site in process"), text);
        qCWarning(lcPoller) << text;
    }
    return false;
}

void PollerRun::connectStep()
{
    if (m_finished) return;
    if (!claimRows()) {
        endPoll();
        return;
    }
    PollDB::CountSiteAttempt(m_siteId);
    if (CurrentSite().IsKelmoSite) {
        connectBoxStep();
        return;
    }
    const bool tcp = ConnectionKind::isTcp(CurrentSite());
    if (!tcp && !reservePort()) {
        endPoll();
        return;
    }
    PollDB::MarkSiteItemsInProcess(m_siteId);
    m_rowsMarked = true;
    recordHold();
    m_engine->loadSite();
    m_engine->tick(); // the connect step of the engine
    m_tick.start();
}

void PollerRun::runTick()
{
    if (m_finished || m_ending) return;
    if (m_box && boxSiteTick()) return;
    m_engine->tick();
}

void PollerRun::printListBoxText(const QString &line) { qCDebug(lcPoller) << line; }

QString PollerRun::caption() const
{
    QString c = QStringLiteral("[") + m_label + QStringLiteral("]");
    if (!m_status.isEmpty()) c += QStringLiteral("[") + m_status + QStringLiteral("]");
    return c;
}

void PollerRun::setStatusText(const QString &text)
{
    if (text == m_status) return;
    m_status = text;
    emit captionChanged(caption());
}

void PollerRun::queueSetupCollectionRequests()
{
    // The poller's first commands take the place of the site window's set-up collection.
    m_engine->state().bSetupCollectionDone = true;
    setStatusText(StringTable::text(ConnectionKind::isModem(CurrentSite()) ? 3676 : 3674));
    m_firstRequestsQueued = true;
    PollerItems::QueueFirstRequests(*m_engine);
}

void PollerRun::processPollingQueue()
{
    RequestEngineState &s = m_engine->state();
    if (m_ending || s.bRequestInProcess || !m_engine->queue().isEmpty() || s.bPollingItemInProcess) return;
    if (s.LinkState != LinkUp) {
        endPoll();
        return;
    }
    // Items that need no console work are finished in the same tick.
    for (;;) {
        const PollerItems::Build b = PollerItems::BuildRequestsForItem(*m_engine, m_itemsDone,
            [this](const QString &label) { setStatusText(label); });
        if (b == PollerItems::Build::Queued || m_finished) return;
        if (b == PollerItems::Build::NoItem) {
            endPoll();
            return;
        }
    }
}

void PollerRun::pause(int ms) { QThread::msleep(ulong(qBound(0, ms, 1000))); }

void PollerRun::stopTimer()
{
    // The engine stops only when the run cannot go on.
    QTimer::singleShot(0, this, &PollerRun::endPoll);
}

bool PollerRun::replyTimedOut()
{
    endAfterFailure(PollFailures::ReplyTimeout);
    return true;
}

void PollerRun::endAfterFailure(int code)
{
    if (m_finished || m_ending) return;
    m_tick.stop();
    handlePollFailure(code);
    QTimer::singleShot(0, this, &PollerRun::endPoll);
}

void PollerRun::waitSeconds(int seconds)
{
    // The pause before the first request: window events go on meanwhile.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    connect(this, &PollerRun::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool PollerRun::linkLost()
{
    // One link per run: the console closed it or the socket failed.
    endAfterFailure(PollFailures::ReplyTimeout);
    return true;
}

bool PollerRun::linkNotOpened(int number, const QString &text)
{
    const SiteSetupRecord &site = CurrentSite();
    if (ConnectionKind::isTcp(site)) {
        modErrorLog::LogError(kProgram, QStringLiteral("FirstConnection"), QStringLiteral("TCP Error on connection"),
                              QStringLiteral("Could not connect to site %1 - %2").arg(m_siteId).arg(site.TCPAddress));
    } else if (m_engine->portSettings().PortNumber <= 0) {
        m_engine->statusLog().write(QStringLiteral("OpenPort:"), QStringLiteral("Failed to open port"));
    } else {
        modErrorLog::LogError(kProgram, QStringLiteral("OpenPort"), QStringLiteral("Error # %1").arg(number),
                              QStringLiteral("Error connecting to %1 - %2: %3").arg(m_siteId).arg(site.ModemName, text));
    }
    qCWarning(lcPoller) << "the link of site" << m_siteId << "did not open:" << text;
    // A serial port that does not open ends the run before its rows count as marked: no search
    // for exhausted rows (no alarm 24); a socket's rows were marked before its connect.
    if (!ConnectionKind::isTcp(site)) m_rowsMarked = false;
    m_tick.stop();
    QTimer::singleShot(0, this, &PollerRun::endPoll);
    return true;
}

void PollerRun::requestSent(const QByteArray &packet)
{
    // The function code: the three characters behind the command's first one.
    const QString code = QString::fromLatin1(packet.mid(m_engine->securityPrefix().size() + 2, 3));
    const QString text = PollerStatusTexts::GetRequestStatusText(code);
    if (!text.isEmpty()) setStatusText(text);
}

void PollerRun::linkFailed(int stringId)
{
    // Every link failure ends the run with its code: no redial within a run. A line error shows
    // in the caption.
    const int code = PollFailures::CodeOfLinkFailure(stringId);
    if (code == PollFailures::LineBreak || code == PollFailures::FramingError || code == PollFailures::ParityError
        || code == PollFailures::TransmitBufferFull)
        setStatusText(StringTable::text(stringId));
    if (code != 0) handlePollFailure(code);
    m_tick.stop();
    QTimer::singleShot(0, this, &PollerRun::endPoll);
}

void PollerRun::sendRefused()
{
    // A socket or the server that refuses the packet ends the run; a serial port's refusal is
    // passed over (the reply time-out records the failure when no reply comes).
    const SiteSetupRecord &site = CurrentSite();
    if (site.IsServerSite || ConnectionKind::isTcp(site)) endAfterFailure(PollFailures::ReplyTimeout);
}

void PollerRun::handlePollFailure(int code)
{
    if (m_finished || m_ending) return;
    PollFailures::HandlePollFailure(*m_engine, code);
}

void PollerRun::endPoll()
{
    if (m_finished || m_ending) return;
    m_ending = true;
    m_tick.stop();
    if (m_engine) {
        m_engine->state().bTimerStopped = true;
        m_engine->closeLink();
        if (m_rowsMarked) PollFailures::RestartExhaustedRows(*m_engine, m_siteId);
        m_engine->portReservation().release();
    }
    if (m_claimed) PollDB::ClearSiteInProcess(m_siteId);
    m_claimed = m_rowsMarked = false;
    if (m_box) m_box->cleanup();
    m_lock.release(); // once the marks are freed
    m_finished = true;
    emit finished();
}

// --- the poller run's site-box steps ---

void PollerRun::connectBoxStep()
{
    m_box = std::make_unique<PollerBoxLink>([this] { m_tick.stop(); }, [this] { endPoll(); });
    if (!m_box->listen()) {
        endPoll();
        return;
    }
    PollDB::MarkSiteItemsInProcess(m_siteId);
    m_rowsMarked = true;
    recordHold();
    switch (m_box->connectBox()) {
    case PollerBoxLink::Outcome::End: endPoll(); return;
    case PollerBoxLink::Outcome::Broken: return; // the watchdog ends the run
    case PollerBoxLink::Outcome::Linked: break;
    }
    if (m_finished) return;
    m_engine->loadSite();
    m_tick.start();
}

bool PollerRun::boxSiteTick()
{
    if (PollerBoxData::InStep()) return true;
    if (m_engine->state().LinkState == LinkUp) return false;
    // Without the console link: the site box's own kinds are collected, a console item opens it.
    const PollingQueueItem item = PollDB::GetCurrentQueueItem(m_siteId);
    bool numeric = false;
    const int d = item.DataType.trimmed().toInt(&numeric);
    if (!item.Found || (numeric && d >= 14 && d <= 16)) {
        const PollerItems::Build b = PollerItems::BuildRequestsForItem(*m_engine, m_itemsDone,
            [this](const QString &label) { setStatusText(label); });
        if (b == PollerItems::Build::NoItem && !m_finished) endPoll();
        return true;
    }
    const bool console = CurrentSite().EquipmentType != QLatin1String("Z");
    if (console && !m_boxConsoleTried) {
        m_boxConsoleTried = true;
        PollerBoxData::Step step;
        if (m_engine->openBoxConsoleLink()) return true; // the first commands are queued
    }
    if (m_finished || m_ending) return true;
    handlePollFailure(PollFailures::NoLink);
    endPoll();
    return true;
}
