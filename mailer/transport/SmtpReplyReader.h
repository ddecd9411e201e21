#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Cuts the bytes a server sends into replies. A reply ends with the line whose code is followed by
// anything but "-": a multi-line reply counts once, at its last line. A line that does not begin
// with three digits, or a line longer than the limit, is a malformed reply (code -1).
namespace MailTransport {

struct SmtpReply {
    int code = -1;   // -1: not a reply
    QString text;    // the reply's lines joined by " ", trimmed
    bool isPositive() const { return code >= 200 && code < 400; }
};

class SmtpReplyReader {
public:
    static constexpr qsizetype maxLineLength = 4096;

    // Adds received bytes; returns the replies they complete, in order.
    QList<SmtpReply> feed(const QByteArray &bytes);
    void clear();
    bool hasPartial() const { return !m_buffer.isEmpty() || !m_lines.isEmpty(); }

private:
    QByteArray m_buffer;
    QStringList m_lines;
};

} // namespace MailTransport
