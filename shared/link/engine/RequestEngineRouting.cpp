/*
 * Turns the bytes from the link into replies and settles the request that each reply answers.
 * processReceivedData passes a piece on or parks it; assemble adds it to m_s.ReplyBuffer and
 * chooses between modem answers, the end-string path and the reply test that leads to route. There
 * the request type decides how checkAndStore treats the reply, and the outcome decides whether the
 * request is finished, sent again or dropped. The head of m_queue is the request being answered
 * until a closing step such as fullFinish removes it and sends the next, so that step comes last.
 */
#include "CommandFilters.h"
#include "DecodingContext.h"
#include "EmailScreening.h"
#include "PollDB.h"
#include "PortSettings.h"
#include "ReplyAssembly.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "TxtFile.h"
#include "decoders/TankConfigDecoders.h"
#include "modErrorLog.h"
#include "modTabulonSupport.h"
#include "parser.h"
#include <QFileInfo>

namespace {
// Clears AddingToResponse on every way out.
struct AddingGuard {
    // assemble returns from many places; a flag left set would make processReceivedData park every
    // later piece without handling it.
    bool &flag;
    explicit AddingGuard(bool &f) : flag(f) { flag = true; }
    ~AddingGuard() { flag = false; }
};

// Both forms are compared from index 1, behind the reply's first byte. A reply that is too short
// gives a shorter piece and so no match.
bool isUnknownCommandAnswer(const QByteArray &reply)
{
    return reply.mid(1, 8) == "9999FF1B" || reply.mid(1, 7) == "999FF54";
}

// A decoder that stopped: a trace line and an error-log entry; the reply stays accepted.
void reportStops(TraceLog &trace, const parser::DispatchOutcome &outcome)
{
    for (const parser::DecoderStop &stop : outcome.stops) {
        const QString text = QStringLiteral("%1 stopped at a bad field or record (%2); the rest of the reply is skipped")
                                 .arg(stop.decoder, stop.reason);
        trace.note(text);
        modErrorLog::LogError(CurrentSite().Label, QStringLiteral("ProcessReceivedData"),
                              QStringLiteral("Err: 0 Desc: ") + text, QStringLiteral("The records before it are kept."));
    }
}
}

void RequestEngine::processReceivedData(const QByteArray &piece)
{
    m_host.setTxLamp(false);
    // Once the reply was cut at its bound, bytes without an end string no longer put its time-out
    // off (a complete reply still ends the request).
    if (!m_overlongCut) m_s.SecondsSinceDataReceived = 0;
    // A nested call must not touch ReplyBuffer, which assemble or route is still working on
    // further up the stack.
    if (m_s.AddingToResponse) {
        // A piece that arrives while a reply is handled is kept and handled right after it.
        if (!m_overlongCut) m_s.bCommAlarm = false;
        m_pendingPieces << piece;
        return;
    }
    // The outermost call handles the parked pieces in order of arrival. The guard has cleared the
    // flag again each time handlePiece returns, so the loop runs until the list is empty.
    handlePiece(piece);
    while (!m_pendingPieces.isEmpty() && !m_s.AddingToResponse) handlePiece(m_pendingPieces.takeFirst());
}

bool RequestEngine::holdsReplyEnd(const QByteArray &piece) const
{
    // While the link is not up the answers are modem lines, so a carriage return counts as an end
    // too. The test looks at this piece alone, not at what ReplyBuffer already holds.
    const ReplyEndStrings ends = endStrings();
    return piece.contains(ends.computer) || piece.contains(ends.display)
           || (m_s.LinkState != LinkUp && piece.contains('\r'));
}

void RequestEngine::handlePiece(const QByteArray &raw)
{
    {
        // The inner block ends the guard before the size test, so a cut runs with AddingToResponse
        // clear.
        AddingGuard guard(m_s.AddingToResponse);
        assemble(raw);
    }
    // Nothing completed: the reply passed its bound without its end.
    if (m_s.ReplyBuffer.size() > ReplyAssembly::kMaxReplyBytes) cutOverlongReply();
}

void RequestEngine::assemble(const QByteArray &raw)
{
    QByteArray piece = raw;
    // Line feeds go before the piece reaches ReplyBuffer, so the line splitting further down has
    // to look for carriage returns only.
    piece.replace('\n', QByteArray());
    if (!CurrentSite().IsServerSite) m_trace.received(piece);
    m_s.ReplyBuffer += piece;
    if (!m_overlongCut) m_s.bCommAlarm = false;
    m_host.setRxLamp(true);

    // Modem answers are read by the line, so nothing happens before a carriage return is in the
    // buffer. In a state that expects no modem answer, such as LinkRedialWait, a complete line
    // just ends the head request.
    if (m_s.LinkState != LinkUp) {
        if (!m_s.ReplyBuffer.contains('\r')) return;
        if (m_s.LinkState == LinkModemSetup || m_s.LinkState == LinkDialling) modemResults();
        else shortFinish();
        return;
    }
    // Whole lines leave ReplyBuffer for the window here, before the end test sees what remains.
    // route shows that rest as the last line.
    if (m_s.CurrentRequestType == RequestType::Terminal || m_s.CurrentRequestType == RequestType::Reports)
        terminalLines(piece);
    // Such a request is judged by endStringCompletion alone; the reply rule below and route do not
    // apply to it.
    if (m_s.bEndStringCommand) {
        endStringCompletion();
        return;
    }
    ReplyAssembly::Rule rule;
    rule.expectedEnd = m_s.ExpectedEndString;
    rule.completeOnEndString = m_s.bCompleteOnEndString;
    rule.m2 = parser::IsM2Message(m_s.ReplyBuffer);
    const ReplyAssembly::Result r = ReplyAssembly::test(m_s.ReplyBuffer, rule);
    m_s.bUnknownCommand = r.unknownCommand;
    if (r.outcome == ReplyAssembly::Outcome::Incomplete) return;
    // A short M2 reply ends its request without reaching route, so it is neither checked nor
    // stored, and no retry is used.
    if (r.outcome == ReplyAssembly::Outcome::ShortM2) {
        m_queue.removeHead();
        m_s.ReplyBuffer = " ";
        m_s.SecondsSinceDataReceived = 0;
        m_s.bRequestInProcess = false;
        sendNextRequest();
        return;
    }
    // Bytes after the end string belong to no reply.
    QByteArray reply = m_s.ReplyBuffer.left(r.length);
    // Bytes ahead of the SOH byte are cut, because route and isUnknownCommandAnswer read fixed
    // positions counted from it. With two stray bytes in front, soh is 2 and the reply starts at
    // index 2 of the old one; 0 or -1 leaves it as it is.
    if (!m_s.bCompleteOnEndString) {
        const qsizetype soh = reply.indexOf('\x01');
        if (soh > 0) reply = reply.mid(soh);
    }
    // Emitted ahead of route, which ends by sending the next request; after that
    // CurrentRequestType may belong to another request.
    emit replyAssembled(m_s.CurrentRequestType, reply);
    route(reply);
}

void RequestEngine::cutOverlongReply()
{
    // The bytes are dropped and a socket is closed (the next send connects it again); the request
    // stays in process, so its reply time-out follows. Said once per request: a line that goes on
    // sending is not logged again.
    m_s.ReplyBuffer.clear();
    if (!m_overlongReported) {
        const QString head = m_queue.head().mid(1);
        const QString text = QStringLiteral("*The reply%1 passed %2 bytes without its end: the line is cut")
                                 .arg(head.isEmpty() ? QString() : QStringLiteral(" to ") + head)
                                 .arg(ReplyAssembly::kMaxReplyBytes);
        if (m_comLog.isOpen()) m_comLog.write(QStringLiteral("ProcessReceivedData:"), text);
        logAndDisplayError(QStringLiteral("ProcessReceivedData"), text);
    }
    m_overlongReported = true;
    // From here on, pieces without an end string no longer reset SecondsSinceDataReceived in
    // processReceivedData. onLinkBytes clears the flag when a piece holds an end string.
    m_overlongCut = true;
    // A serial or modem line and a server site's link stay open; there the request is left to its
    // time-out.
    if (m_link && ConnectionKind::isTcp(CurrentSite()) && !CurrentSite().IsServerSite) m_link->close();
}

// Cuts ReplyBuffer into lines for the terminal or report window and leaves the unfinished rest in
// it for the next piece.
void RequestEngine::terminalLines(const QByteArray &piece)
{
    const bool terminal = m_s.CurrentRequestType == RequestType::Terminal;
    auto add = [&](const QByteArray &line) {
        if (terminal) m_host.terminalLine(QString::fromLatin1(line));
        else m_host.reportLine(QString::fromLatin1(line));
    };
    QByteArray &buf = m_s.ReplyBuffer;
    if (piece.contains('\r')) {
        while (buf.size() >= 80 || buf.contains('\r')) {
            const qsizetype p = buf.indexOf('\r');
            // A carriage return left on its own, as after "abc" with two of them, adds no empty
            // line.
            if (buf == "\r") {
                buf.clear();
                break;
            }
            // With "TANK 1", a carriage return and "TANK" in the buffer, p is 6: "TANK 1" is shown
            // and "TANK" waits for more data.
            if (p >= 0 && p < 80) {
                add(buf.left(p));
                buf = buf.mid(p + 1);
            } else if (buf.size() >= 80) {
                // A terminal line runs to its carriage return, or takes the whole buffer when
                // there is none; a report line is held to 80 characters.
                const QByteArray line = terminal ? (p < 0 ? buf : buf.left(p)) : buf.left(80);
                add(line);
                buf = p >= 0 ? buf.mid(p + 1) : buf.mid(line.size());
            } else {
                break;
            }
        }
    } else if (buf.size() > 79) {
        // Without a carriage return, lines of 80 are taken while more than 80 bytes remain: 200
        // bytes give two lines and leave 40, while exactly 80 wait.
        while (buf.size() > 80) {
            add(buf.left(80));
            buf = buf.mid(80);
        }
    }
    m_s.SecondsSinceDataReceived = 0;
}

void RequestEngine::endStringCompletion()
{
    QByteArray &buf = m_s.ReplyBuffer;
    const bool m2 = parser::IsM2Message(buf);
    if (!ReplyAssembly::endStringReplyStarted(buf, m2)) return;
    const qsizetype soh = buf.indexOf('\x01');
    if (soh > 0) buf = buf.mid(soh);
    qsizetype a = buf.indexOf("&&");
    // At least five bytes must follow the "&&" before the reply is checked: with "&&" at index 20
    // the buffer needs 27 bytes. Until then, only an unknown-command answer ends the request.
    if (a >= 0 && buf.size() > a + 6) {
        const ReplyVerdict v = General::CheckReply(buf, endStrings());
        if (!v.accepted) return; // wait for more data
        reportStops(m_trace, parser::ParseResponse(CurrentSite().SiteID, -1, true, buf));
        if (General::IsAlarmReportCommand(buf)) {
            // The number is captured by value, so the screening does not depend on which site is
            // current when it runs.
            const qint32 site = CurrentSite().SiteID;
            parser::RunWhenIdle([site] { General::ScreenAlarmsForEmail(site); });
        }
    } else if (!ReplyAssembly::holdsUnknownCommand(buf)) {
        return;
    }
    shortFinish();
}

// Refused means that CheckReply rejected the bytes, NotStored that the reply was good but its rows
// were not taken. route keeps them apart because only a refused reply may be asked for again. With
// storageMode 0 and no display the reply is checked and nothing is dispatched.
RequestEngine::ReplyOutcome RequestEngine::checkAndStore(const QByteArray &reply, int storageMode, bool display,
                                                         QString &notStoredReason)
{
    const ReplyVerdict v = General::CheckReply(reply, endStrings());
    if (!v.accepted) {
        m_trace.refused(QString::fromLatin1(ReplyFaultText(v.fault)));
        return ReplyOutcome::Refused;
    }
    if (storageMode > 0 || display) {
        const parser::DispatchOutcome outcome =
            parser::CheckAndDispatch(CurrentSite().SiteID, qint16(storageMode), display, reply, endStrings());
        reportStops(m_trace, outcome);
        // The console's reply was good: rows the database would not take are the store's failure.
        if (!outcome.stored()) {
            notStoredReason = outcome.notStoredReason;
            m_trace.refused(QStringLiteral("its rows could not be stored"));
            return ReplyOutcome::NotStored;
        }
    }
    return ReplyOutcome::Accepted;
}

void RequestEngine::replyNotStored(const QString &head, const QString &notStoredReason)
{
    // Not a bad reply: not asked again and no alarm. A polling item ends here with its row left
    // due (the attempt stays counted), so that its data is collected once the store takes it.
    const SiteSetupRecord &site = CurrentSite();
    QString reason = notStoredReason;
    if (reason.isEmpty()) reason = QStringLiteral("the database refused the rows");
    const QString text = QStringLiteral("The data of the reply to %1 could not be stored: %2").arg(head.mid(1), reason);
    print(QStringLiteral("*") + text);
    const PollingQueueItem &item = m_s.CurrentPollingItem;
    QString what = QStringLiteral("The reply is not stored.");
    if (RequestType::isPolling(m_s.CurrentRequestType)) {
        // The attempt of this run is counted already: a row past its retries is recorded at the end.
        what = item.Attempts <= item.Retries
                   ? QStringLiteral("The queue row keeps its due time (attempt %1 of %2); the data kind is collected "
                                    "again by the next poll.").arg(item.Attempts).arg(item.Retries + 1)
                   : QStringLiteral("The queue row has used up its attempts (%1 of %2): the end of this poll records "
                                    "failure code 24 for it and starts its schedule again from now, so the data kind "
                                    "is collected at its next due time.").arg(item.Attempts).arg(item.Retries + 1);
    }
    modErrorLog::LogError(site.Label, QStringLiteral("ProcessReceivedData"), QStringLiteral("Err: 0 Desc: ") + text, what);
    if (!RequestType::isPolling(m_s.CurrentRequestType)) return;
    // Entries are removed from index 1 on, since the head is left for fullFinish. A null letter
    // matches nothing, so entries of other items stay.
    const QChar l = itemLetter(m_s.CurrentPollingItem.DataType.toInt());
    // The item's entries behind the head go with it.
    while (m_queue.size() > 1 && !l.isNull() && RequestType::charAt(m_queue.at(1), 1) == l) m_queue.removeAt(1);
    // completePollingItem is not called, because it would schedule the next poll and the row would
    // lose its due time.
    m_s.bPollingItemInProcess = false;
}

void RequestEngine::route(const QByteArray &reply)
{
    const int type = m_s.CurrentRequestType;
    const QString head = m_queue.head();
    int mode = 0;
    bool display = false;
    bool toldBatch = false;
    // A type that leaves mode at 0 and display false, such as FrontPanel, has its reply checked
    // but not dispatched.
    switch (type) {
    case RequestType::TankRefresh:
    case RequestType::TankDetail: display = true; break;
    case RequestType::FrontPanel: m_host.consoleResponse(reply); break;
    case RequestType::Terminal:
    case RequestType::Reports: {
        const QByteArray rest = QByteArray(reply).replace('\n', QByteArray());
        if (!rest.isEmpty()) {
            if (type == RequestType::Terminal) m_host.terminalLine(QString::fromLatin1(rest));
            else m_host.reportLine(QString::fromLatin1(rest));
        }
        break;
    }
    case RequestType::Setup:
        display = true;
        // A reply of SOH and "i20100" has "201" at index 2 and gets mode 0, so it is dispatched
        // for display; a reply with neither prefix gets mode 1.
        mode = (reply.mid(2, 3) == "201" || reply.mid(1, 2) == "10") ? 0 : 1;
        break;
    case RequestType::ManualCollect: mode = 1; display = true; break;
    case RequestType::PollDatabase: mode = 1; display = m_rules.pollingRepliesShown; break;
    case RequestType::PollTextFile: mode = 2; display = m_rules.pollingRepliesShown; break;
    case RequestType::PollBoth: mode = 3; display = m_rules.pollingRepliesShown; break;
    case RequestType::SetupBatch:
        display = true;
        // An NS entry is counted before its reply is checked, so it counts even when refused.
        // toldBatch keeps the accepted branch below from counting it twice.
        if (head.startsWith(QLatin1String("NS"))) {
            m_host.batchReceivedResponse(m_host.batchReadWindowUp());
            toldBatch = true;
            if (head.startsWith(QLatin1String("NS052")) || head.startsWith(QLatin1String("NS053")))
                m_s.LastManualTestReply = reply;
        }
        break;
    default: break;
    }
    // Cleared for each routed reply; the resend branch alone sets it again.
    m_s.bRequeuedRequest = false;
    if (RequestType::isPolling(type) && !m_rules.decodesCustomKinds) {
        const int d = m_s.CurrentPollingItem.DataType.toInt();
        if (d >= 101 && d <= 150) {
            mode = 0; // checked only: the reply goes to the item's own file
            display = false;
        }
    }
    QString notStoredReason;
    const ReplyOutcome outcome = checkAndStore(reply, mode, display, notStoredReason);
    if (outcome == ReplyOutcome::NotStored) {
        replyNotStored(head, notStoredReason);
    } else if (outcome == ReplyOutcome::Accepted) {
        if (General::IsAlarmReportCommand(reply)) {
            const qint32 site = CurrentSite().SiteID;
            parser::RunWhenIdle([site] { General::ScreenAlarmsForEmail(site); });
        }
        if (head.startsWith(QLatin1Char('N')) && !toldBatch) m_host.batchReceivedResponse(m_host.batchReadWindowUp());
        if (head.contains(QLatin1String("100")) || head.contains(QLatin1String("i20100"))) m_host.drawTanks();
        if (!m_s.bSetupCollectionDone) m_host.setupChainReply(head);
        if (RequestType::isPolling(type)) pollingItemReply(true, reply);
    } else {
        const int d = m_s.CurrentPollingItem.DataType.toInt();
        const bool customItem = RequestType::isPolling(type) && isCustomDataKind(d);
        // A custom item's refused reply is not asked for again: it still goes to the capture file
        // if the type is PollTextFile, and the item is completed.
        if (customItem) {
            pollingItemReply(false, reply);
        } else if (m_rules.unknownAnswerNotResent && m_s.RequestRetriesLeft >= 1 && isUnknownCommandAnswer(reply)) {
            // Not resent: the console does not know the command. An item's last entry ends it.
            if (RequestType::isPolling(type)) {
                const QChar l = itemLetter(d);
                if (m_queue.size() <= 1 || l.isNull() || RequestType::charAt(m_queue.at(1), 1) != l)
                    completePollingItem(d);
            }
        } else if (m_s.RequestRetriesLeft >= 1 && (!m_s.bCompleteOnEndString || m_rules.resendsEndStringReplies)
                   && (type == RequestType::Setup || type == RequestType::ManualCollect || RequestType::isPolling(type)
                       || type == RequestType::SetupBatch)
                   && !(RequestType::isPolling(type) && itemLetter(d).isNull())) {
            // The copy goes in behind the head, so it becomes the new head when fullFinish removes
            // the answered one. With no retry left, the reply falls through to the branch that
            // drops it.
            --m_s.RequestRetriesLeft;
            QString command = head.mid(1);
            // head.mid(1) lacks the entry's first character. The item's letter is what marks the
            // entries of one item, so a polling command needs it in front.
            if (RequestType::isPolling(type)) command.prepend(itemLetter(d));
            // the same entry again, whatever "&&" or "++" a batch command holds
            m_queue.insertWholeAfterHead(type, command);
            m_s.bRequeuedRequest = true;
        } else if (RequestType::isPolling(type) || type == RequestType::SetupBatch) {
            // A console that does not know the command is not a poll failure: no failure is raised
            // and the batch goes on. NS entries are left out here because they were counted above.
            if (isUnknownCommandAnswer(reply)) {
                if (type == RequestType::SetupBatch && !head.startsWith(QLatin1String("NS")))
                    m_host.batchReceivedResponse(m_host.batchReadWindowUp());
            } else {
                handlePollFailure(FailureBadReply);
                if (type == RequestType::SetupBatch) {
                    // A batch reply dropped after its retries: the batch failed; the rest is not sent.
                    m_queue.remove(RequestType::SetupBatch, 2, QString());
                    m_host.batchCommError(m_host.batchReadWindowUp());
                }
            }
            if (RequestType::isPolling(type)) {
                const QChar l = itemLetter(d);
                // If nothing is queued behind the head, just the flag is cleared and no next poll
                // is scheduled here; if another item's entry follows, this item is completed.
                if (m_queue.size() <= 1) m_s.bPollingItemInProcess = false;
                else if (RequestType::charAt(m_queue.at(1), 1) != l || l.isNull()) completePollingItem(d);
            }
        }
    }
    // Each outcome ends here, a resend and a reply that was not stored included, so the answered
    // head leaves the queue.
    fullFinish();
}

// An item can span several queue entries that share its letter. The head is still in place, so
// index 1 is the entry to come: after an accepted reply the item stays open while that entry has
// the same letter.
void RequestEngine::pollingItemReply(bool accepted, const QByteArray &reply)
{
    const int d = m_s.CurrentPollingItem.DataType.toInt();
    const QChar l = itemLetter(d);
    // Every reply of a custom command item goes to its capture file, not only the last.
    if (isCustomDataKind(d) && m_s.CurrentRequestType == RequestType::PollTextFile) writeCustomCommandLine(reply);
    if (accepted && m_queue.size() > 1 && !l.isNull() && RequestType::charAt(m_queue.at(1), 1) == l) return; // item goes on
    completePollingItem(d);
}

bool RequestEngine::isCustomDataKind(int d) const
{
    // Without everyUnlistedKindCustom, the kinds 101 to 150 are custom. With it, each kind outside
    // the list below is, for example 13 or 17.
    if (!m_rules.everyUnlistedKindCustom) return d >= 101 && d <= 150;
    return !((d >= 0 && d <= 12) || d == 14 || d == 15 || d == 16 || d == 23);
}

QChar RequestEngine::itemLetter(int d) const
{
    // Custom kinds get a character computed from their number: 101 gives code 166 and 150 gives
    // 215. For other kinds the result may be null, which callers must test before comparing
    // letters.
    return isCustomDataKind(d) ? QChar(65 + d) : RequestType::dataTypeLetter(d);
}

void RequestEngine::completePollingItem(int d)
{
    PollingQueueItem &item = m_s.CurrentPollingItem;
    // Kind 8 has its file written as the item is completed, unless the request type is
    // PollDatabase.
    if (d == 8 && m_s.CurrentRequestType != RequestType::PollDatabase) decoders::tank::WriteTankSetupFile();
    item.Status = QStringLiteral("3");
    PollDB::ScheduleNextPoll(item.ID, item.Period, item.CollectionTypeId);
    m_s.bPollingItemInProcess = false;
}

void RequestEngine::writeCustomCommandLine(const QByteArray &reply)
{
    // An empty name means there is no capture file. The file is opened and closed for each reply
    // and appended to if it exists, so the replies of an item's commands gather in it.
    if (m_s.CustomCommandFile.isEmpty()) return;
    const bool ok = QFileInfo::exists(m_s.CustomCommandFile) ? TxtFile::OpenTextFileAppend(m_s.CustomCommandFile)
                                                             : TxtFile::OpenTextFileNew(m_s.CustomCommandFile);
    if (!ok) return;
    TxtFile::WriteTextLine(reply);
    TxtFile::CloseTextFile();
}

// Ends a request that does not pass through route, such as a modem command; the wait window is not
// advanced. The head and the in-process flag must be gone before sendNextRequest, or the answered
// request would still stand as the current one.
void RequestEngine::shortFinish()
{
    m_queue.removeHead();
    m_s.ReplyBuffer.clear();
    m_s.SecondsSinceDataReceived = 0;
    m_s.bRequestInProcess = false;
    sendNextRequest();
}

void RequestEngine::fullFinish()
{
    // Kept now because sendNextRequest may change CurrentRequestType, while the test at the end is
    // about the request that has just finished.
    const int finished = m_s.CurrentRequestType;
    m_queue.removeHead();
    // Each finished request moves the wait window on by one. The last one also closes it, with the
    // flag cleared first so that a later closeWaitWindow does nothing.
    if (m_s.bStillProcessingCommand) {
        if (!m_queue.isEmpty()) {
            m_host.advanceStillProcessing();
        } else {
            m_s.bStillProcessingCommand = false;
            m_host.advanceStillProcessing();
            m_host.closeStillProcessing();
        }
    }
    m_s.ReplyBuffer.clear();
    m_s.SecondsSinceDataReceived = 0;
    m_s.bRequestInProcess = false;
    sendNextRequest();
    // Tested after sendNextRequest, so the connection view stays up while further requests are
    // queued.
    if (m_queue.isEmpty() && (finished == RequestType::TankRefresh || finished == RequestType::ManualCollect)
        && m_host.connectionListVisible()) {
        if (finished == RequestType::ManualCollect) m_host.enableFrames();
        m_host.connectionViewDone();
        if (CurrentSite().IsKelmoSite) m_host.showSitePage(false, RequestEngineHost::SitePageShow::ByStartupView);
        // The site window offers a new 20-point chart of the calibration processor a little later.
        if (modTabulonSupport::IsTabulonInstalled()) m_s.bOfferChartPending = true;
    }
}

void RequestEngine::modemResults()
{
    QByteArray &buf = m_s.ReplyBuffer;
    if (m_s.LinkState == LinkModemSetup) {
        bool answered = false;
        qsizetype cr;
        // All complete lines are read before dialling. An echoed "AT" followed by "OK" gives two
        // lines, and the second one sets answered.
        while ((cr = buf.indexOf('\r')) >= 0) {
            const QByteArray line = buf.left(cr).trimmed();
            buf = buf.mid(cr + 1);
            if ((line.size() == 2 && line == "OK") || line == "0" || line == "4" || line.contains("ERROR")) answered = true;
        }
        // Dials once, however many lines qualified. The command's queue entry is ended either way.
        if (answered) m_modem.dialModem();
        shortFinish();
        return;
    }
    qsizetype cr;
    while ((cr = buf.indexOf('\r')) >= 0) {
        const QByteArray line = buf.left(cr).trimmed();
        buf = buf.mid(cr + 1);
        bool numeric = false;
        const int code = line.toInt(&numeric);
        // A line that is a number as a whole is tested as a result code; "CONNECT 9600" is not, so
        // it is parsed as text. The first line that brings the link up ends the request, and
        // shortFinish clears what is left in the buffer. Otherwise the head stays and later lines
        // are awaited.
        const bool up = numeric ? m_modem.testModemConnectedNum(code) : m_modem.parseModemResponse(QString::fromLatin1(line));
        if (up) {
            shortFinish();
            return;
        }
    }
}
