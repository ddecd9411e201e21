#pragma once
#include "DecodingContext.h"
#include "DispatchOutcome.h"
#include "ReplyCheck.h"
#include <QByteArray>
#include <QString>
#include <functional>

// The reply dispatchers: set the decoding context and hand a checked reply, by its function code,
// to exactly one decoder. One dispatch runs at a time: a reply handed in while a dispatch runs
// (a handler that a database retry or a message box let run) is queued and dispatched, in order,
// as soon as the running dispatch ends; the call that queued it returns at once (its outcome says
// `queued`, and the running dispatch's outcome counts it).
namespace parser {

// True when the reply is a model-M2 reply (by its echo); an "A80" identification whose model text
// does not begin with "JQX" sets bNotJqxConsole.
bool IsM2Message(const QByteArray &reply);

// Computer-format and display-format replies.
DispatchOutcome ParseResponse(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply);

// Model-M2 replies; the units code is the Units text of the current site as a number.
DispatchOutcome ParseM2Response(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply);
// The same with the site's Units text given (read when the dispatch runs, not when it is queued).
DispatchOutcome ParseM2Response(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply,
                                const QString &unitsText);

// ResponseDate := the date at positions 8 to 17 when the end position is above 17.
void StampResponseDate(const QByteArray &reply, qint32 endPosition);

// The callers' order in one call: the check, then (when accepted and the storage mode is above 0
// or the display flag is set) the model-M2 test choosing the dispatcher. The outcome's `accepted`
// is the check's result.
DispatchOutcome CheckAndDispatch(qint32 siteId, qint16 storageMode, bool displayFlag, const QByteArray &reply,
                                 const ReplyEndStrings &ends, bool allowM2 = true);

// A dispatch is running (replies handed in now are queued).
bool IsDispatching();
// Runs `work` once the replies handed in before it are dispatched: at once when no dispatch runs,
// else in turn after them (the follow-up a caller does after a reply, such as alarm screening).
void RunWhenIdle(std::function<void()> work);
// Replies queued behind the running dispatch.
int PendingReplies();

// What a decoder is called with; `decoder` is its name as "module.Routine".
struct DecoderCall {
    const char *decoder = nullptr;
    const QByteArray *reply = nullptr;
    qint32 endPosition = 0;
    bool displayFlag = false;
    qint16 item = 0;
    qint16 functionCode = 0;
    qint16 sensorType = 0;
    qint16 unitsCode = 0;
};

// Test and tracing hook: sees every decoder call before it is made; returning false skips the
// decoder. An empty observer removes the hook.
using DecoderObserver = std::function<bool(const DecoderCall &)>;
void setDecoderObserver(DecoderObserver observer);

// Removes the observer and drops the replies queued behind a dispatch; nothing while a dispatch runs.
void resetDispatcher();

}
