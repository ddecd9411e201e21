#pragma once
#include <QByteArray>

// The end characters that close a site's replies: computer format (answers to "i" commands and
// model-M2 replies) and display format (answers to "I" and "S" commands). Each is one or two
// characters; the default is ETX alone.
struct ReplyEndStrings {
    QByteArray computer = QByteArray(1, '\x03');
    QByteArray display = QByteArray(1, '\x03');

    // From the site's character codes; a second code of 0 means no second character.
    static ReplyEndStrings fromCodes(int computer1, int computer2, int display1, int display2);
};

// Why the reply check refused a reply, or that an accepted one is the console's unknown-command answer.
enum class ReplyFault {
    None,
    Framing,        // no "&&" and not in model-M2 form, or too short for its checksum
    EndCharacters,  // the characters after the checksum are not one or two end characters
    Checksum,       // the checksum is not hexadecimal or does not match
    UnknownCommand, // "9999FF1B" (accepted) or "999FF54" (refused): the console does not know the command
};

struct ReplyVerdict {
    bool accepted = false;
    ReplyFault fault = ReplyFault::None;
};

// A short English text for a fault ("checksum", ...), for logs and tools.
const char *ReplyFaultText(ReplyFault fault);

namespace General {

// The reply check with its reason. `accepted` is exactly CheckReplyChecksum's answer.
ReplyVerdict CheckReply(const QByteArray &reply, const ReplyEndStrings &ends);

// The reply check: true when an assembled reply is accepted (complete and intact). Never throws.
// A carriage return accepts a reply (display-format replies pass this way), except one that is
// only part of the computer-format end characters after a computer-format reply's checksum.
bool CheckReplyChecksum(const QByteArray &reply, const ReplyEndStrings &ends);

// The same with the end characters of the current site.
bool CheckReplyChecksum(const QByteArray &reply);

// The end characters of the current site (defaults when no site is loaded).
ReplyEndStrings CurrentSiteEndStrings();

}
