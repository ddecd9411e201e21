#pragma once
#include <QByteArray>

// Lines of a message stay within 998 characters (RFC 5322, 2.1.1) on both roads, and the text a
// reader sees stays as it is: a long header is folded at its blanks (or, with no blank to fold
// at, sent as encoded words, RFC 2047); a body with a long line goes quoted-printable (RFC 2045),
// whose soft line breaks the reader's program takes out again.
namespace MailTransport {
inline constexpr qsizetype kMaxLineLength = 998;

// "Name: value" and CR LF; folded when longer than 998 characters. An unstructured value (a
// subject) that no folding brings under the limit goes as encoded words in `charset`.
QByteArray HeaderField(const QByteArray &name, const QByteArray &value, bool unstructured, const QByteArray &charset);
// True when a line of the CR LF text is longer than 998 characters.
bool HasLongLine(const QByteArray &crlfText);
// The CR LF text quoted-printable: lines of at most 76 characters, its own line ends kept.
QByteArray QuotedPrintable(const QByteArray &crlfText);
}
