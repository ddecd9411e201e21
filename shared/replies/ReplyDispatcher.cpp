/*
 * Takes replies one at a time through decoding and storage. The entry points wrap a reply in a
 * PendingReply and give it to submit, which runs it at once or, while another is being handled,
 * queues it for the loop already running. For each reply the decoding context is set, a route is
 * looked up from its echo and the decoder is called, inside a transaction when rows are to be
 * stored. Decoders share the context and report their stops to the outcome of the running call.
 * The state is global and has no lock, so calls must come from one thread.
 */
#include "parser.h"
#include "DecodeLog.h"
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include "Routing.h"
#include "SiteLink.h"
#include "decoders/JQXM1SetUpCommands.h"
#include "StorageNotices.h"
#include "ombrixdb.h"
#include "utilities.h"
#include <cstring>
#include <deque>
#include <optional>
#include <QSqlQuery>
#include <utility>

namespace parser {
namespace {

// When `work` is set, the other fields are ignored. An unset unitsText means the current site's
// units are read when the reply is dispatched, not when it is handed in.
struct PendingReply {
    bool m2 = false;
    qint32 siteId = 0;
    qint16 storageMode = 0;
    bool displayFlag = false;
    QByteArray reply;
    std::optional<QString> unitsText;
    std::function<void()> work; // a queued follow-up instead of a reply
};

bool g_dispatching = false;
std::deque<PendingReply> g_pending;
DecoderObserver g_observer;
// Points at a local of submit, so it is valid only while that call's loop runs and is null
// otherwise.
DispatchOutcome *g_running = nullptr; // the outcome the running dispatch fills
DispatchOutcome *runningOutcome() { return g_running; }

// Resets the storage mode at the end of a dispatch, whatever happened inside it.
struct StorageModeReset {
    ~StorageModeReset()
    {
        context().ParseStorageMode = StorageNone;
        context().DisplayFlag = false;
        // dispatchReply raises this flag for a display-only pass; clearing it here keeps it from
        // reaching the next reply.
        context().DatabaseUnavailable = false;
    }
};

void beginContext(const PendingReply &r, qint32 end)
{
    DecodingContext &c = context();
    c.ParseStorageMode = r.storageMode;
    c.ParseSiteID = r.siteId;
    c.DisplayFlag = r.displayFlag;
    c.EndPosition = end;
}

void dispatchComputer(const PendingReply &r)
{
    StorageModeReset reset;
    const QByteArray &reply = r.reply;
    const qint32 len = qint32(reply.size());
    DecodingContext &c = context();
    // Set before the first field is read, so that an error in the header fields is logged under
    // this reply's site and not the previous one's.
    c.ParseStorageMode = r.storageMode;
    c.ParseSiteID = r.siteId;
    c.DisplayFlag = r.displayFlag;
    try {
        // Positions count from 1. After the SOH, "i20102" gives group '2', code 1 and item 2.
        const quint8 group = utilities::CharCodeAt(reply, 3);
        // Characters 4 and 5, read in place (a reply shorter than that raises, as a cut field does).
        const qint16 code = utilities::HexByteValue(
            QByteArray::fromRawData(reply.constData() + qMin<qsizetype>(3, len), qBound(qsizetype(0), qsizetype(len) - 3, qsizetype(2))));
        const qint16 item = utilities::HexFieldValue(reply, 6, 2);
        // Leaves off the four checksum characters, one end character and the second "&". In a
        // reply of 30 characters with one end character, "&&" stands at 24 and 25, and `end` is
        // 24.
        const qint32 end = len - 6;
        beginContext(r, end);
        const routing::Call call{reply, end, r.displayFlag, item, code, 0};
        // The two comparisons below read bytes 2 to 5 directly, so the reply must hold at least
        // six.
        const bool displayEcho = len >= 6;
        if (displayEcho && std::memcmp(reply.constData() + 2, "I7B1", 4) == 0) {
            if (routing::notify("JQXM1SetUpCommands.ParseMeterMap", call))
                decoders::JQXM1SetUpCommands::ParseMeterMap(reply, end);
        } else if (displayEcho && std::memcmp(reply.constData() + 2, "I@A2", 4) == 0) {
            if (routing::notify("JQXM1SetUpCommands.ParseMeterEvents", call))
                decoders::JQXM1SetUpCommands::ParseMeterEvents(reply, end);
        }
        if (reply.at(0) == '\x01' && reply.at(1) == 'i') {
            // Stamped before the decoder runs, so that the decoder finds this reply's date in the
            // context.
            StampResponseDate(reply, end);
            if (routing::Invoker invoke = routing::computerRoute(group, code)) invoke(call);
        }
    } catch (...) {
        // The first error ends the dispatch; what was stored stays stored.
        replies::LogDecodeFailure("ParseResponse");
    }
}

void dispatchM2(const PendingReply &r)
{
    StorageModeReset reset;
    const QByteArray &reply = r.reply;
    const qint32 len = qint32(reply.size());
    DecodingContext &c = context();
    c.ParseStorageMode = r.storageMode;
    c.ParseSiteID = r.siteId;
    c.DisplayFlag = r.displayFlag;
    try {
        const QByteArray echo = utilities::Mid(reply, 2, 3);
        // This form has no "&&": only four checksum characters and one end character follow the
        // data.
        const qint32 end = len - 5;
        const qint16 item = qint16(utilities::LongField(reply, 4, 1));
        const qint32 units = utilities::LongField(r.unitsText ? r.unitsText->toLatin1() : sitelink::unitsText().toLatin1(), 1, 1 << 20);
        // Call carries the units as a qint16; a number outside that range ends the dispatch
        // without decoding or a recorded stop.
        if (units < -32768 || units > 32767) return;
        beginContext(r, end);
        if (reply.at(0) != '\x01' || echo.size() < 3) return;
        if (routing::Invoker invoke = routing::m2Route(echo.at(0), echo.at(1), echo.at(2)))
            invoke(routing::Call{reply, end, r.displayFlag, item, 0, qint16(units)});
    } catch (...) {
        replies::LogDecodeFailure("ParseM2Response");
    }
}

// The rows the main connection has changed so far (rolled-back ones included).
qint64 totalChanges()
{
    QSqlError e;
    // SQLite counts these changes per connection and never takes any back, so only the difference
    // between two readings is of use.
    QSqlQuery *q = PreparedStatements::run(QStringLiteral("SELECT total_changes()"), {}, &e);
    if (!q) return 0;
    const qint64 n = q->next() ? q->value(0).toLongLong() : 0;
    q->finish();
    return n;
}

// A reply whose rows are stored is dispatched as one unit of the access layer, decoded once and
// stored whole or not at all: when a writer's step or the commit fails, every row of the reply is
// rolled back and the reply counts as not stored. A unit that cannot begin stores nothing; the
// reply is still decoded for the display.
void dispatchReply(const PendingReply &r, DispatchOutcome &out)
{
    ++out.replies;
    ombrixdb::ForgetFailedLoads(); // a failed key look-up is tried, and reported, once a reply
    void (*const dispatch)(const PendingReply &) = r.m2 ? dispatchM2 : dispatchComputer;
    if (r.storageMode != StorageDatabase && r.storageMode != StorageBoth) {
        dispatch(r);
        return;
    }
    bool ran = false;
    qint64 rows = 0;
    ErrorReport::Failure failure;
    const bool stored = OmbrixADODB::InTransactionOnce(
        r.m2 ? QStringLiteral("ParseM2Response") : QStringLiteral("ParseResponse"),
        [&] {
            const qint64 before = totalChanges();
            // Decoder errors are caught inside dispatch and do not reach the transaction. A reply
            // that stops half-way therefore still commits the rows written before the stop.
            dispatch(r);
            rows = totalChanges() - before;
        },
        ran, failure);
    // `ran` is false when the body was never entered, so this pass cannot show the same reply
    // twice.
    if (!ran && r.displayFlag) {
        // Decoded again for the window alone: its failure is reported once, and nothing it
        // reaches writes to the database.
        PendingReply shown = r;
        shown.storageMode = StorageNone;
        context().DatabaseUnavailable = true;
        // Must stay alive across the dispatch below; it ends with this block.
        const OmbrixADODB::WritesHeld held;
        dispatch(shown);
    }
    if (stored) {
        // Added only after the commit, since the count includes rolled-back rows. If 40 rows are
        // written and the commit fails, rowsWritten stays as it was and notStored grows by one.
        out.rowsWritten += rows;
    } else {
        ++out.notStored;
        out.notStoredReason = failure.description.trimmed();
        StorageNotices::Add(QStringLiteral("the rows of the reply were not stored (rolled back)"), true);
    }
}

// If a decoder working on reply A hands in reply B, B's caller gets `queued` back at once. A's
// loop then dispatches B, and A's outcome shows two replies.
DispatchOutcome submit(PendingReply &&r)
{
    DispatchOutcome out;
    out.accepted = true;
    if (g_dispatching) {
        g_pending.push_back(std::move(r));
        out.queued = true;
        return out;
    }
    g_dispatching = true;
    g_running = &out;
    // Clears the flag on every way out, an exception included; left set, it would make each later
    // reply queue with no loop to take it.
    struct Done {
        ~Done()
        {
            g_dispatching = false;
            g_running = nullptr;
        }
    } done;
    PendingReply current = std::move(r);
    for (;;) {
        if (current.work) {
            try {
                // Work runs with g_dispatching still set, so replies it hands in join the end of
                // the queue. If it throws, the stop is recorded and the loop goes on.
                current.work();
            } catch (...) {
                replies::LogDecodeFailure("RunWhenIdle");
            }
        } else {
            dispatchReply(current, out);
        }
        if (g_pending.empty()) break;
        current = std::move(g_pending.front());
        g_pending.pop_front();
    }
    return out;
}

} // namespace

namespace routing {
// Returns whether the decoder may run: true without an observer, otherwise the observer's answer.
// The observer gets a pointer to the reply, not a copy, and must not keep it after the call.
bool notify(const char *decoder, const Call &call, qint16 sensorType)
{
    if (!g_observer) return true;
    DecoderCall d;
    d.decoder = decoder;
    d.reply = &call.reply;
    d.endPosition = call.end;
    d.displayFlag = call.display;
    d.item = call.item;
    d.functionCode = call.code;
    d.sensorType = sensorType;
    d.unitsCode = call.units;
    return g_observer(d);
}
}

// Not a pure test: an "A80" reply whose trimmed text does not end in "JQX" also raises
// bNotJqxConsole, which is not lowered here.
bool IsM2Message(const QByteArray &reply)
{
    try {
        if (reply.size() < 4) return false;
        const char a = reply.at(1), b = reply.at(2), c = reply.at(3);
        auto is = [&](const char *e) { return a == e[0] && b == e[1] && c == e[2]; };
        if (is("A80")) {
            // Blanks trimmed from both ends of characters 2 to 7; the model text starts at 5.
            QByteArray t = utilities::Mid(reply, 2, 6);
            while (t.startsWith(' ')) t.remove(0, 1);
            while (t.endsWith(' ')) t.chop(1);
            if (!t.endsWith("JQX")) context().bNotJqxConsole = true;
            return true;
        }
        if (a == 'A' && b == '3' && c >= '0' && c <= '8') return true;
        return is("003") || is("1A0") || is("140") || is("1E0") || is("1G0") || is("100") || is("110")
            || is("150") || is("AD0");
    } catch (...) {
        return false;
    }
}

void StampResponseDate(const QByteArray &reply, qint32 endPosition)
{
    // A short reply leaves the date of an earlier reply in the context.
    if (endPosition <= 17) return;
    // Characters 8 to 17 (fewer at the end of the text).
    const qsizetype n = qBound(qsizetype(0), reply.size() - 7, qsizetype(10));
    context().ResponseDate = utilities::ParseResponseDate(QByteArrayView(reply.constData() + (n > 0 ? 7 : 0), n));
}

DispatchOutcome ParseResponse(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply)
{
    return submit(PendingReply{false, siteId, storageMode, displayFlag, reply, std::nullopt});
}

DispatchOutcome ParseM2Response(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply)
{
    return submit(PendingReply{true, siteId, storageMode, displayFlag, reply, std::nullopt});
}

DispatchOutcome ParseM2Response(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply,
                                const QString &unitsText)
{
    return submit(PendingReply{true, siteId, storageMode, displayFlag, reply, unitsText});
}

DispatchOutcome CheckAndDispatch(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply,
                                 const ReplyEndStrings &ends, bool allowM2)
{
    const ReplyVerdict verdict = General::CheckReply(reply, ends);
    DispatchOutcome out;
    if (verdict.accepted && (storageMode > 0 || displayFlag)) {
        if (allowM2 && IsM2Message(reply)) out = ParseM2Response(siteId, storageMode, displayFlag, reply);
        else out = ParseResponse(siteId, storageMode, displayFlag, reply);
    }
    // Written after the dispatch, because submit returns `accepted` as true and knows nothing of
    // the fault. An accepted reply can still carry UnknownCommand.
    out.accepted = verdict.accepted;
    out.fault = verdict.fault;
    return out;
}

bool IsDispatching() { return g_dispatching; }

// With no dispatch running, the work is done before this returns; otherwise it waits behind the
// replies already queued.
void RunWhenIdle(std::function<void()> work)
{
    if (!work) return;
    PendingReply r;
    r.work = std::move(work);
    submit(std::move(r));
}
int PendingReplies() { return int(g_pending.size()); }
void setDecoderObserver(DecoderObserver observer) { g_observer = std::move(observer); }

void resetDispatcher()
{
    // A running dispatch keeps its queue and observer, so a reset from inside one changes nothing
    // here.
    if (g_dispatching) return;
    g_pending.clear();
    g_observer = nullptr;
}

}

namespace replies {
void NoteDecoderStop(const char *decoder, const char *reason)
{
    // Both texts are copied, as `reason` may belong to an exception that is gone when the outcome
    // is read.
    if (parser::DispatchOutcome *running = parser::runningOutcome())
        running->stops.append({QString::fromLatin1(decoder), QString::fromLatin1(reason)});
}
}
