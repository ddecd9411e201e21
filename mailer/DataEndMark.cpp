// The mark of a message whose final "." goes out, and what the next start makes of a mark left.
#include "MessagePackaging.h"
#include "modMessagePackager.h"
#include "modUtilities.h"

namespace modMessagePackager {

// Only a row still pending is marked. SQL reads the old ErrorDescription on the right-hand side,
// so the CASE judges the text from before the mark. On false the transport holds back the final
// ".".
bool markDataEnd(qint32 msgId)
{
    // A row that an earlier try may have delivered keeps saying so behind its mark.
    if (!packagerSql(QStringLiteral("UPDATE AuditTrail SET ErrorDescription = ? || CASE WHEN ErrorDescription LIKE "
                                    "'Outcome unknown%' OR instr(ErrorDescription, ?) > 0 THEN ? ELSE '' END "
                                    "WHERE MsgID = ? AND MsgStatus = 0"),
                     {kDataEndMark, kMayArriveTwice.trimmed(), kMayArriveTwice, msgId}))
        return false;
    readNextAheadLater();
    return true;
}

bool recordUnansweredDataEnds()
{
    // Kept results go in before marked rows are searched for; if they cannot be written, no row is
    // judged.
    if (!writeKeptResults())
        return false;
    Recordset rs;
    // The mark counts only at the very start, where markDataEnd puts it; substr compares it
    // exactly, without the wildcards and case folding of LIKE.
    if (!packagerSql(QStringLiteral("SELECT MsgID, NumberOfTries FROM AuditTrail WHERE MsgStatus = 0 AND "
                                    "substr(ErrorDescription, 1, ?) = ? ORDER BY MsgID"),
                     {int(kDataEndMark.size()), kDataEndMark}, &rs))
        return false;
    bool written = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint32 msgId = qint32(rs.integer("MsgID"));
        modUtilities::WriteSenderLog(QStringLiteral("MsgID: ") + QString::number(msgId)
                                         + QStringLiteral(" WAS CUT OFF AFTER ITS END WENT OUT - OUTCOME UNKNOWN, IT IS SENT AGAIN "
                                                        "AND MAY ARRIVE TWICE"),
                                     true);
        const QString why =
            QStringLiteral("The sender ended after the end of the message went to the mail server, before its answer.");
        // Status "0" keeps the message pending, so it is sent again. The call stands left of && so
        // that one failed row does not keep later rows from being updated.
        written = mPackager_updateAuditTrailMessage(msgId, QStringLiteral("0"), 5, why, int(rs.integer("NumberOfTries", 0)))
               && written;
    }
    return written;
}
}
