/*
 * Collects received bytes in a buffer, cuts them into lines and joins the lines of each SMTP
 * reply.
 */
#include "SmtpReplyReader.h"
#include <cctype>

namespace MailTransport {
namespace {
bool startsWithCode(const QByteArray &line)
{
    // isdigit is undefined for negative values, hence the casts for bytes above 127.
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
        && std::isdigit(uchar(line[2]));
}
}

QList<SmtpReply> SmtpReplyReader::feed(const QByteArray &bytes)
{
    QList<SmtpReply> replies;
    m_buffer += bytes;
    qsizetype nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(nl);
        m_buffer.remove(0, nl + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > maxLineLength || !startsWithCode(line)) {
            // A malformed line also discards the lines gathered so far for an unfinished reply.
            m_lines.clear();
            replies.append({-1, QString::fromLatin1(line.left(200)).trimmed()});
            continue;
        }
        m_lines << QString::fromLatin1(line.mid(4)).trimmed();
        if (line.size() > 3 && line[3] == '-')
            continue;
        // "250-a" followed by "250 b" gives code 250 and the text "250 a b".
        replies.append({line.left(3).toInt(), (QString::fromLatin1(line.left(3)) + QLatin1Char(' ') + m_lines.join(QLatin1Char(' '))).trimmed()});
        m_lines.clear();
    }
    // What is left has no line end yet; past the limit it is reported at once, so the buffer
    // cannot grow without bound.
    if (m_buffer.size() > maxLineLength) {
        replies.append({-1, QString::fromLatin1(m_buffer.left(200)).trimmed()});
        m_buffer.clear();
        m_lines.clear();
    }
    return replies;
}

void SmtpReplyReader::clear()
{
    m_buffer.clear();
    m_lines.clear();
}

} // namespace MailTransport
