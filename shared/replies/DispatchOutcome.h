#pragma once
#include "ReplyCheck.h"
#include <QList>
#include <QString>

namespace parser {

// A decoder that stopped at a bad field or record: the rest of its reply was skipped.
struct DecoderStop {
    QString decoder; // "ParseInventoryReport"
    QString reason;  // the field error's text
};

// What a dispatch did with a reply (and with the replies handed in while it ran, which it
// dispatched after it).
struct DispatchOutcome {
    bool accepted = false;              // the reply check passed (always for ParseResponse)
    ReplyFault fault = ReplyFault::None; // why the check refused it, or UnknownCommand
    // Handed in while another dispatch ran: queued and dispatched by that one, whose outcome
    // counts it; nothing is known of it here.
    bool queued = false;
    int replies = 0;       // replies dispatched by this call
    qint64 rowsWritten = 0; // rows their committed units wrote
    int notStored = 0;     // replies whose rows were rolled back whole
    QString notStoredReason; // the database's reason for the last of them
    QList<DecoderStop> stops;

    bool stored() const { return notStored == 0; }
    // Every reply decoded whole and stored as asked.
    bool whole() const { return stored() && stops.isEmpty(); }
    explicit operator bool() const { return accepted; }
};

}
