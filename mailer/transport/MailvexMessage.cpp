/*
 * Builds the complete text of one plain-text mail from a MimeParts: header lines, an empty line,
 * then the body. BuildMimeMessage drives the rest: subject, charset and a given Message-ID pass
 * through OneLine, addresses through Mailbox, and the body through crlfLines before its transfer
 * encoding is chosen. Nothing is kept between calls.
 */
#include "MailvexMessage.h"
#include "LineLimits.h"
#include "MessageHeaders.h"

namespace Mailvex {

// A line break left in a value would end its header field early and turn the remainder into
// another field. Each such byte becomes one blank, so the length stays the same.
QByteArray OneLine(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return out;
}

QByteArray Mailbox(const QByteArray &name, const QByteArray &address)
{
    const QByteArray addr = '<' + OneLine(address).trimmed() + '>';
    const QByteArray n = OneLine(name).trimmed();
    if (n.isEmpty())
        return addr;
    QByteArray quoted = "\"";
    // Inside a quoted string a quote or backslash needs a backslash before it: the name A"B comes
    // out as "A\"B".
    for (char c : n) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\" " + addr;
}

namespace {
QByteArray crlfLines(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        // CR LF, a lone CR and a lone LF each count as one line end: "a\nb\rc\r\n" becomes
        // "a\r\nb\r\nc\r\n".
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray joinMailboxes(const QList<QByteArray> &addresses)
{
    QList<QByteArray> boxes;
    for (const QByteArray &a : addresses)
        boxes << Mailbox({}, a);
    return boxes.join(", ");
}
}

QByteArray BuildMimeMessage(const MimeParts &parts)
{
    QByteArray m;
    m += "Date: " + MailTransport::RfcDateTime(parts.date) + "\r\n";
    m += "Message-ID: "
       + (parts.messageId.isEmpty() ? MailTransport::NewMessageId(QString::fromLatin1(parts.messageIdDomain))
                                    : OneLine(parts.messageId))
       + "\r\n";
    const QByteArray charset = OneLine(parts.charset);
    m += MailTransport::HeaderField("From", Mailbox(parts.fromName, parts.fromAddress), false, charset);
    if (!parts.to.isEmpty())
        m += MailTransport::HeaderField("To", joinMailboxes(parts.to), false, charset);
    if (!parts.cc.isEmpty())
        m += MailTransport::HeaderField("Cc", joinMailboxes(parts.cc), false, charset);
    if (!parts.replyTo.isEmpty())
        m += MailTransport::HeaderField("Reply-To", Mailbox({}, parts.replyTo), false, charset);
    m += MailTransport::HeaderField("Subject", OneLine(parts.subject), true, charset);
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=" + charset + "\r\n";
    QByteArray body = crlfLines(parts.body);
    // An empty body becomes a single CR LF here.
    if (!body.endsWith("\r\n"))
        body += "\r\n";
    // The check needs the final line ends, so it follows crlfLines. A long line outranks eightBit,
    // as quoted-printable text is plain ASCII whatever the body held.
    const bool quoted = MailTransport::HasLongLine(body);
    if (quoted)
        body = MailTransport::QuotedPrintable(body);
    m += QByteArray("Content-Transfer-Encoding: ") + (quoted ? "quoted-printable" : parts.eightBit ? "8bit" : "7bit")
       + "\r\n";
    m += "\r\n";
    return m + body;
}

} // namespace Mailvex
