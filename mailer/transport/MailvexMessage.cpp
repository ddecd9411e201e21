#include "MailvexMessage.h"
#include "MessageHeaders.h"

namespace Mailvex {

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
    m += "Message-ID: " + MailTransport::NewMessageId(QString::fromLatin1(parts.messageIdDomain)) + "\r\n";
    m += "From: " + Mailbox(parts.fromName, parts.fromAddress) + "\r\n";
    if (!parts.to.isEmpty())
        m += "To: " + joinMailboxes(parts.to) + "\r\n";
    if (!parts.cc.isEmpty())
        m += "Cc: " + joinMailboxes(parts.cc) + "\r\n";
    if (!parts.replyTo.isEmpty())
        m += "Reply-To: " + Mailbox({}, parts.replyTo) + "\r\n";
    m += "Subject: " + OneLine(parts.subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=" + OneLine(parts.charset) + "\r\n";
    m += QByteArray("Content-Transfer-Encoding: ") + (parts.eightBit ? "8bit" : "7bit") + "\r\n";
    m += "\r\n";
    m += crlfLines(parts.body);
    if (!m.endsWith("\r\n"))
        m += "\r\n";
    return m;
}

} // namespace Mailvex
