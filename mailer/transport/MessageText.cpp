/*
 * Turns the settings and records of one message into a mail text, and that text into the bytes
 * sent after DATA. SendMessageText writes the header lines, then joins BuildBodyHead and
 * BuildAlarmText into the body, which it encodes only when a line is too long. DataBlock takes the
 * finished text, makes its line ends uniform, doubles leading dots and adds the final ".". The
 * functions keep no state between calls.
 */
#include "MessageText.h"
#include "LineLimits.h"
#include "MessageHeaders.h"
#include <QLocale>

namespace MailTransport {
namespace {
const QString crlf = QStringLiteral("\r\n");

// The long time format without a time-zone part.
QString longTimeFormat()
{
    QString f = QLocale::system().timeFormat(QLocale::LongFormat);
    // Every "t" goes, so "HH:mm:ss t" and "HH:mm:ss tttt" both end as "HH:mm:ss" once the blank
    // left behind is trimmed.
    f.remove(QLatin1Char('t'));
    return f.trimmed();
}
}

QString OneLine(const QString &text)
{
    QString out = text;
    // Characters are replaced one for one: CR LF leaves two blanks and the length stays the same.
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    return out;
}

QString ReplyDomain(const QString &address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? address : address.mid(at + 1);
}

QString GeneralDateTime(const QDateTime &when)
{
    const QLocale l = QLocale::system();
    if (!when.isValid())
        return l.toString(QTime(0, 0), longTimeFormat());
    const QString date = l.toString(when.date(), QLocale::ShortFormat);
    // Exactly midnight counts as a date without a time, so only the date is shown.
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + l.toString(when.time(), longTimeFormat());
}

QString BuildToList(const QList<RecipientInfo> &recipients)
{
    QStringList parts;
    for (const RecipientInfo &r : recipients)
        parts << OneLine(r.ContactName) + QLatin1Char('<') + OneLine(r.EmailAddress) + QLatin1Char('>');
    return parts.join(QStringLiteral(", "));
}

QString BuildSubject(const MessageHeaderRecord &header, const MessageGroupRecord &group)
{
    return OneLine(header.SiteLabel + QLatin1Char('/') + header.Header1 + QStringLiteral("  ") + group.alarmGroup);
}

QString BuildBodyHead(const MessageHeaderRecord &header, const QString &notice)
{
    // Breaks inside the notice or the site lines stay as they are here; SendMessageText normalises
    // them with the rest of the body.
    return notice + crlf + crlf + header.SiteLabel + crlf + header.Header1 + crlf + header.Header2 + crlf
         + header.Header3 + crlf + header.Header4 + crlf + crlf;
}

QString BuildAlarmText(const MessageGroupRecord &group, const QList<AlarmInfo> &alarms, bool verbose)
{
    QString text = group.alarmGroup + crlf;
    for (const AlarmInfo &a : alarms) {
        text += crlf;
        // The padding only fills up: a ten-character date gets eleven blanks, a text of 21 or more
        // characters stays whole.
        text += QLatin1Char(' ') + a.AlarmTypeText + QLatin1Char(' ')
              + GeneralDateTime(a.AlarmActiveTime).leftJustified(21, QLatin1Char(' ')) + crlf;
        text += QLatin1Char(' ') + a.DeviceTypeText + QLatin1Char(' ') + a.DeviceIDText + QLatin1Char(' ')
              + a.DeviceLabelText + crlf;
        if (verbose)
            text += crlf + QStringLiteral("    ") + a.AlarmVerboseDescription + crlf;
    }
    return text;
}

QString SendMessageText(const TransportSettings &settings, const OutgoingMessage &message)
{
    const QByteArray charset = OneLine(settings.CharsetName).toLatin1();
    auto field = [&](const char *name, const QString &value, bool unstructured = false) {
        return QString::fromLatin1(HeaderField(name, value.toLatin1(), unstructured, charset));
    };
    QString text;
    text += QStringLiteral("Date: ") + QString::fromLatin1(RfcDateTime(message.date)) + crlf;
    // A given id is kept, so building the same message again repeats it; without one, each call
    // asks for a new id.
    const QByteArray id = message.messageId.isEmpty() ? NewMessageId(ReplyDomain(settings.ReplyToEmailAddress))
                                                      : message.messageId;
    text += QStringLiteral("Message-ID: ") + OneLine(QString::fromLatin1(id)) + crlf;
    text += QStringLiteral("MIME-Version: 1.0") + crlf;
    text += field("From", OneLine(settings.ReplyToEmailAddress));
    text += field("To", BuildToList(message.recipients));
    text += field("Subject", BuildSubject(message.header, message.group), true);
    text += QStringLiteral("Content-type: text/plain; charset=") + QString::fromLatin1(charset) + crlf;
    // The body is turned into bytes before the length check, so the check and the encoding both
    // work on what is sent.
    QByteArray body = NormalizeLineEnds(BuildBodyHead(message.header, settings.GeneratedNotice)
                                        + BuildAlarmText(message.group, message.alarms,
                                                         settings.AlarmVerboseDescriptionEnabled)
                                        + crlf + crlf)
                          .toLatin1();
    if (HasLongLine(body)) {
        text += QStringLiteral("Content-Transfer-Encoding: quoted-printable") + crlf;
        body = QuotedPrintable(body);
    }
    // The added CR LF is the empty line that ends the header, so header lines must be appended
    // before this. Latin-1 maps each byte to one character, and DataBlock gets the same bytes
    // back.
    return text + crlf + QString::fromLatin1(body);
}

QString NormalizeLineEnds(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += crlf;
            // The LF of a pair is skipped, so CR LF counts once. Normalising a second time
            // therefore changes nothing, which DataBlock relies on.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += crlf;
        } else {
            out += c;
        }
    }
    return out;
}

QString DoubleLeadingDots(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    bool lineStart = true;
    for (QChar c : text) {
        if (lineStart && c == QLatin1Char('.'))
            out += QLatin1Char('.');
        out += c;
        // Only LF starts a new line here, so a "." after a lone CR would be missed; the line ends
        // must be normalised first.
        lineStart = (c == QLatin1Char('\n'));
    }
    return out;
}

QByteArray DataBlock(const QString &messageText)
{
    // The end mark is added after the doubling, so its "." stays single. SmtpDialogue splits off
    // the last three bytes and needs exactly this ending.
    return DoubleLeadingDots(NormalizeLineEnds(messageText)).toLatin1() + "\r\n.\r\n";
}

} // namespace MailTransport
