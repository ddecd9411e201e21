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

namespace General {

// The reply check: true when an assembled reply is accepted (complete and intact). Never throws.
// A carriage return accepts a reply (display-format replies pass this way), except one that is
// only part of the computer-format end characters after a computer-format reply's checksum.
bool CheckReplyChecksum(const QByteArray &reply, const ReplyEndStrings &ends);

// The same with the end characters of the current site.
bool CheckReplyChecksum(const QByteArray &reply);

// The end characters of the current site (defaults when no site is loaded).
ReplyEndStrings CurrentSiteEndStrings();

}
