/*
 * Runs one call as a request and reply cycle clocked by the watchdog. callUp resets the call and
 * sends the first request; DialInSession picks the next one and sets nDialInReplyState to 2.
 * Received text goes through AssembleDialInReply to completed, which sets 3, and the next tick
 * sends again. nDialInStep already points past the request in flight, so a repeat has to step back
 * by one. dropCall ends a call that broke a bound.
 */
#include "DialInSession.h"
#include "DialInSteps.h"
#include "EmailScreening.h"
#include "OmbrixADODB.h"
#include "Recordset.h"
#include "ReplyCheck.h"
#include "SiteManagerState.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "modErrorLog.h"
#include "parser.h"

namespace {
constexpr qsizetype kMaxHeld = 64 * 1024; // noise without SOH is not kept beyond this
constexpr int kAllHeaders = 0x1E;         // bits 1..4
constexpr qsizetype kLoggedBytes = 160;   // of a reply quoted in the log

// Bytes outside 32..126 become two hex digits in brackets: an SOH is written as [01], a DEL as
// [7F].
QString printable(const QByteArray &bytes)
{
    QString out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 32 || u > 126) ? QStringLiteral("[%1]").arg(u, 2, 16, QLatin1Char('0')).toUpper() : QString(QLatin1Char(c));
    }
    return out;
}

// The start of a reply, for the log: never the whole of what a peer sent.
QString excerpt(const QByteArray &bytes)
{
    if (bytes.size() <= kLoggedBytes)
        return printable(bytes);
    return printable(bytes.left(kLoggedBytes)) + QStringLiteral(" ... (%1 bytes in all)").arg(bytes.size());
}

// A header reply "i50301".."i50304": its line number, else 0.
int headerLine(const QByteArray &reply)
{
    if (reply.size() >= 7 && reply.startsWith("\x01i5030") && reply[6] >= '1' && reply[6] <= '4')
        return reply[6] - '0';
    return 0;
}

// Length of the complete reply at the start of `reply` (which begins at its SOH), 0 while the
// reply is not complete.
qsizetype completeLength(const QByteArray &reply, const QByteArray &end)
{
    // The marker found decides where the search for the end string starts. After "&&" it starts
    // five characters on, so an end byte among the three characters right behind the marker does
    // not count. With "&&" at 20, the result stays 0 until 26 bytes are there; an end byte at 26
    // then gives the length 27.
    qsizetype start = -1;
    if (reply.contains("0@")) {
        start = 0;
    } else if (const qsizetype p = reply.indexOf("&&"); p >= 0) {
        if (p + 5 >= reply.size())
            return 0;
        start = p + 5;
    } else if (const qsizetype q = reply.indexOf("9999FF1B"); q >= 0) {
        start = q;
    } else {
        return 0;
    }
    const qsizetype e = reply.indexOf(end, start);
    return e < 0 ? 0 : e + end.size();
}
}

DialInCallSession::DialInCallSession(DialInState &dialIn, SiteManagerState &state, Hooks hooks)
    : m_d(dialIn)
    , m_s(state)
    , m_hooks(std::move(hooks))
{
}

void DialInCallSession::callUp(int linkType)
{
    m_d.nDialInLinkType = linkType;
    m_d.bDialInCallUp = true;
    m_d.nDialInStep = DialInSteps::kFirstStep;
    m_d.nDialInStepRepeats = 0;
    m_d.nHeadersReceived = 0;
    m_d.bCallerIdentified = false;
    m_d.bCallHungUp = false;
    m_d.nCallSeconds = 0;
    m_d.nSecondsWithoutReply = 0;
    m_d.bDropPending = false;
    m_d.sDialInReply.clear();
    m_d.sPendingDialInData.clear();
    m_s.bDialinStarted = true;
    m_s.nDialInSiteId = -99;
    // A new caller is nobody yet: the defaults row's end strings serve its first replies.
    CurrentSite().SiteID = -99;
    DialInSession();
}

void DialInCallSession::DialInSession()
{
    // A reference, so the step that identify sets through m_d is the one tested below. Idle (0)
    // and the values one past either end step send nothing.
    qint16 &step = m_d.nDialInStep;
    if (step < DialInSteps::kFirstStep || (step > DialInSteps::kEnd && step != DialInSteps::kUnknownSite))
        return;
    QString request;
    while (step >= DialInSteps::kFirstStep && step <= DialInSteps::kLastRequest) {
        if (step == DialInSteps::kIdentify) {
            identify();
            if (step == DialInSteps::kIdentify)
                request = QStringLiteral("i90200");
            break;
        }
        request = DialInSteps::request(step, CurrentSite(), m_d.bDialInSiteEmailSet);
        if (!request.isEmpty())
            break;
        // A step without a request for this site is skipped within the same call, so skipping
        // costs no tick.
        ++step;
    }
    if (step == DialInSteps::kEnd || step == DialInSteps::kUnknownSite) {
        if (m_hooks.hangup)
            m_hooks.hangup();
        // Moves past the end step, so later ticks return at the guard above and do not hang up
        // from here again.
        ++step;
        return;
    }
    ++step;
    QString text = DialInSteps::filtered(request, CurrentSite().EquipmentType);
    // The step has already advanced, but nDialInReplyState is left alone: if it was 3, the next
    // tick goes on to the following step.
    if (text.isEmpty())
        return;
    SendRequest(text);
    m_d.nDialInReplyState = 2;
}

void DialInCallSession::identify()
{
    // Only header lines this caller sent identify it: a silent caller is nobody.
    const qint32 site = m_d.nHeadersReceived == kAllHeaders ? SiteIDfromHeaders() : 0;
    m_s.nDialInSiteId = site;
    m_d.bDialInSiteEmailSet = site != 0 && General::areSiteAndAncestorsConfiguredForEmail(site);
    if (site == 0) {
        m_d.nDialInStep = DialInSteps::kUnknownSite;
        return;
    }
    // Replaces the current site only after the lookup, which reads the caller's header lines out
    // of it. A row that cannot be loaded comes back as -99 and counts as unknown.
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(site);
    if (CurrentSite().SiteID == -99) {
        m_d.nDialInStep = DialInSteps::kUnknownSite;
        return;
    }
    m_s.DialInSiteID = site;
    m_d.bCallerIdentified = true;
    if (m_hooks.showStatusBox)
        m_hooks.showStatusBox();
}

qint32 DialInCallSession::SiteIDfromHeaders()
{
    const SiteSetupRecord &s = CurrentSite();
    Recordset rs;
    // All four lines must match. Site 1, the defaults row, can never be a caller, and of several
    // matching sites the lowest ID wins. A failed query and an empty result both give 0.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site ID] FROM [Site Setup] WHERE [Header1] = ? AND [Header2] = ?"
                                                    " AND [Header3] = ? AND [Header4] = ? AND [Site ID] <> 1 AND [Remove] = 0"
                                                    " AND [Site Set Up Collected] <> 0 ORDER BY [Site ID]"),
                                     rs, {s.Header1, s.Header2, s.Header3, s.Header4}))
        return 0;
    if (rs.eof())
        return 0;
    return qint32(rs.integer(QStringLiteral("Site ID")));
}

void DialInCallSession::SendRequest(QString &request)
{
    const QByteArray framed = '\x01' + request.toLatin1();
    request = QString::fromLatin1(framed);
    // What is left of an earlier reply must not be joined to the answer to this request.
    m_d.sDialInReply.clear();
    SiteSetupRecord &site = CurrentSite();
    // callUp set -99, so the first request of a call brings in the defaults row and with it an end
    // string.
    if (site.SiteID == -99)
        site = SiteSEtupADOR::LoadSiteSetup(1);
    CurrentSite().ExpectedETX = CurrentSite().ComputerETX;
    if (m_d.nDialInLinkType == 0) {
        if (m_hooks.writeModem)
            m_hooks.writeModem(framed);
    } else if (m_hooks.socketConnected && m_hooks.socketConnected()) {
        m_hooks.socketSend(framed);
    } else if (m_hooks.socketClosed) {
        m_hooks.socketClosed();
    }
    // Both counts restart with each request, so time spent waiting for the previous reply is not
    // held against this one.
    m_d.nDialInSilenceSeconds = 0;
    m_d.nSecondsWithoutReply = 0;
}

void DialInCallSession::AssembleDialInReply(const QByteArray &chunk)
{
    if (m_d.bDropPending)
        return;
    // Reached when storing a reply lets more text in. The text is only queued here; the outer call
    // takes it up when completed returns.
    if (m_d.bAssemblingReply) {
        m_d.sPendingDialInData += chunk;
        return;
    }
    m_d.bAssemblingReply = true;
    QByteArray text = m_d.sPendingDialInData + chunk;
    m_d.sPendingDialInData.clear();
    // Text that arrives while a reply is being stored is taken up in order right after it.
    while (!text.isEmpty()) {
        QByteArray &reply = m_d.sDialInReply;
        reply += QByteArray(text).replace('\n', QByteArray());
        // A reply has to begin at its SOH, so noise before it is cut: "ab", SOH, "i5" leaves SOH,
        // "i5". Text without an SOH is kept until it passes the limit.
        if (const qsizetype soh = reply.indexOf('\x01'); soh > 0)
            reply.remove(0, soh);
        else if (soh < 0 && reply.size() > kMaxHeld)
            reply.clear();
        if (reply.size() > kMaxReplyBytes) {
            m_dropReason = QStringLiteral("A reply passed %1 bytes without its end: ").arg(kMaxReplyBytes) + excerpt(reply);
            m_d.bDropPending = true;
            m_d.sDialInReply.clear();
            m_d.sPendingDialInData.clear();
            // Released by hand because this path returns from inside the loop; left set, it would
            // queue all later text for good.
            m_d.bAssemblingReply = false;
            // A socket is closed at once; the modem line hangs up at the next tick, not inside
            // the serial port's own receive handler.
            if (m_d.nDialInLinkType == 1)
                dropCall(m_dropReason);
            return;
        }
        QByteArray end = CurrentSite().ExpectedETX.toLatin1();
        // An empty end string would match at any position, so ETX (0x03) is used instead.
        if (end.isEmpty())
            end = QByteArray(1, '\x03');
        if (const qsizetype n = completeLength(reply, end); n > 0) {
            const QByteArray whole = reply.left(n);
            // The reply is handed on once; what follows it in the same text is not part of it.
            reply.clear();
            completed(whole);
        }
        text = m_d.sPendingDialInData;
        m_d.sPendingDialInData.clear();
    }
    m_d.bAssemblingReply = false;
}

void DialInCallSession::completed(const QByteArray &reply)
{
    // Set before the checksum test: a broken reply also lets the session go on to the next step,
    // and its request is not repeated. A broken header reply leaves its bit unset, so identify may
    // then find nobody.
    m_d.nDialInReplyState = 3;
    if (!General::CheckReplyChecksum(reply)) {
        modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("frmSiteSelection:AssembleDialInReply"),
                              QStringLiteral("A dial-in reply failed its checksum and was not stored."),
                              QStringLiteral("Site ID: %1 Reply: %2").arg(m_s.nDialInSiteId).arg(excerpt(reply)));
        return;
    }
    // Only an intact reply shows the caller is a console at work.
    m_d.nSecondsWithoutReply = 0;
    const int line = headerLine(reply);
    if (line > 0)
        m_d.nHeadersReceived |= 1 << line;
    if (m_s.nDialInSiteId > 0) {
        parser::ParseResponse(m_s.nDialInSiteId, 1, true, reply);
        return;
    }
    // A caller not yet identified is nobody: only its header lines are read, and nothing is
    // stored for it (site 0 stores no header).
    if (line > 0)
        parser::ParseResponse(0, 1, true, reply);
}

void DialInCallSession::dropCall(const QString &why)
{
    modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("frmSiteSelection:DialInWatchdog"),
                          QStringLiteral("A dial-in call was ended."),
                          QStringLiteral("Caller: %1. Site ID: %2 %3").arg(m_d.sCaller).arg(m_s.nDialInSiteId).arg(why));
    m_d.bDropPending = false;
    m_d.nDialInReplyState = 3;
    // Puts the step one past its end value, where DialInSession refuses to send, so no request
    // follows the drop.
    if (m_d.nDialInStep <= DialInSteps::kEnd)
        m_d.nDialInStep = DialInSteps::kEnd + 1;
    else if (m_d.nDialInStep == DialInSteps::kUnknownSite)
        m_d.nDialInStep = DialInSteps::kUnknownSite + 1;
    const bool socket = m_d.nDialInLinkType == 1;
    if (!m_d.bCallHungUp && m_hooks.hangup)
        m_hooks.hangup();
    // Tested after the hang-up, which may already have taken the call down; the close handler is
    // then not run again.
    if (socket && m_d.bDialInCallUp && m_hooks.socketClosed)
        m_hooks.socketClosed();
}

void DialInCallSession::DialInWatchdog()
{
    if (m_d.bDropPending && m_d.bDialInCallUp) {
        dropCall(m_dropReason);
        return;
    }
    if (m_d.nDialInSilenceSeconds > 10) {
        // Steps 2 to 5 mean that one of the four header requests is unanswered. At step 3 the
        // count goes back to 2, DialInSession sends that step again and returns to 3. The five
        // repeats are shared by the whole call, not given to each line.
        if (m_d.nDialInStep >= 2 && m_d.nDialInStep <= 5 && m_d.nDialInStepRepeats < 5) {
            ++m_d.nDialInStepRepeats;
            --m_d.nDialInStep;
            DialInSession();
        } else {
            // Later requests, or header requests once the repeats are used up, are given up; the
            // end of this tick then moves on.
            m_d.nDialInReplyState = 3;
        }
    }
    ++m_d.nDialInSilenceSeconds;
    if (!m_d.bDialInCallUp)
        return;
    // The bounds are tested after counting, so 1800 seconds still pass and the tick that makes
    // 1801 drops the call. Each drop returns, so a tick ends a call for one reason only.
    if (++m_d.nCallSeconds > kMaxCallSeconds) {
        dropCall(QStringLiteral("The call passed %1 seconds.").arg(kMaxCallSeconds));
        return;
    }
    if (!m_d.bCallerIdentified && m_d.nCallSeconds > kMaxSecondsUnidentified) {
        dropCall(QStringLiteral("The caller did not name a known site within %1 seconds.").arg(kMaxSecondsUnidentified));
        return;
    }
    if (++m_d.nSecondsWithoutReply > kMaxSecondsWithoutReply) {
        dropCall(QStringLiteral("No complete reply for %1 seconds.").arg(kMaxSecondsWithoutReply));
        return;
    }
    if (m_d.nDialInSilenceSeconds > 100) {
        // A socket caller that keeps the line after its hang-up is dropped.
        if (m_d.nDialInLinkType == 1 && m_d.bCallHungUp) {
            dropCall(QStringLiteral("The caller kept the line for 100 silent seconds after its hang-up."));
        } else if (m_hooks.hangup) {
            m_hooks.hangup();
        }
    } else if (m_d.nDialInReplyState == 3) {
        DialInSession();
    }
}
