#include "LineLimits.h"
#include <QList>

namespace MailTransport {
namespace {
// Where a folded header breaks when a blank allows (RFC 5322's recommended line length).
constexpr qsizetype kFoldAt = 78;
// An encoded word is at most 75 characters (RFC 2047, 2).
constexpr qsizetype kEncodedWord = 75;
// A quoted-printable line is at most 76 characters, its soft break's "=" included.
constexpr qsizetype kQuotedLine = 76;

const char *const kHex = "0123456789ABCDEF";

QByteArray escaped(uchar c) { return QByteArray("=") + kHex[c >> 4] + kHex[c & 15]; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A CR LF before blanks, so that each line is at most kFoldAt where the blanks allow.
QByteArray folded(const QByteArray &line)
{
    QList<QByteArray> words; // each but the first begins with its blanks
    qsizetype from = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        if (isBlank(line.at(i)) && !isBlank(line.at(i - 1))) {
            words << line.mid(from, i - from);
            from = i;
        }
    words << line.mid(from);
    QByteArray out;
    qsizetype length = 0;
    for (const QByteArray &w : words) {
        if (length > 0 && length + w.size() > kFoldAt && isBlank(w.at(0))) {
            out += "\r\n";
            length = 0;
        }
        out += w;
        length += w.size();
    }
    return out;
}

bool linesFit(const QByteArray &text)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            length = 0;
            ++i;
        } else if (++length > kMaxLineLength) {
            return false;
        }
    }
    return true;
}

// The value as "Q" encoded words of at most kEncodedWord characters, one a line.
QByteArray encodedWords(const QByteArray &name, const QByteArray &value, const QByteArray &charset)
{
    const QByteArray open = "=?" + (charset.isEmpty() ? QByteArray("US-ASCII") : charset) + "?Q?";
    const QByteArray close = "?=";
    QByteArray out = name + ":";
    QByteArray word;
    auto flush = [&] {
        out += " " + open + word + close;
        word.clear();
    };
    for (const char ch : value) {
        const uchar c = uchar(ch);
        QByteArray piece;
        if (c == ' ')
            piece = "_";
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' || c == '*'
                 || c == '+' || c == '-' || c == '/')
            piece = QByteArray(1, ch);
        else
            piece = escaped(c);
        if (open.size() + word.size() + piece.size() + close.size() > kEncodedWord) {
            flush();
            out += "\r\n";
        }
        word += piece;
    }
    flush();
    return out + "\r\n";
}
}

QByteArray HeaderField(const QByteArray &name, const QByteArray &value, bool unstructured, const QByteArray &charset)
{
    const QByteArray line = name + ": " + value;
    if (line.size() <= kMaxLineLength)
        return line + "\r\n";
    const QByteArray f = folded(line);
    if (linesFit(f) || !unstructured)
        return f + "\r\n";
    return encodedWords(name, value, charset);
}

bool HasLongLine(const QByteArray &crlfText) { return !linesFit(crlfText); }

QByteArray QuotedPrintable(const QByteArray &crlfText)
{
    QByteArray out;
    out.reserve(crlfText.size() + crlfText.size() / 8);
    const QList<QByteArray> lines = crlfText.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        const bool hardBreak = n + 1 < lines.size();
        if (hardBreak && line.endsWith('\r'))
            line.chop(1);
        qsizetype length = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool last = i + 1 == line.size();
            QByteArray piece;
            if ((c >= 33 && c <= 126 && c != '=') || (isBlank(char(c)) && !last))
                piece = QByteArray(1, char(c));
            else
                piece = escaped(c);
            // A soft break keeps room for its "=".
            if (length + piece.size() > kQuotedLine - 1) {
                out += "=\r\n";
                length = 0;
            }
            out += piece;
            length += piece.size();
        }
        if (hardBreak)
            out += "\r\n";
    }
    return out;
}
}
