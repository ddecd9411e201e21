/*
 * Produces the values of the Date and Message-ID headers as Latin-1 bytes. A new Message-ID is
 * made from the current time and a random number, then takes the same path as a given one through
 * StableMessageId, where dotAtom filters both sides of the '@'.
 */
#include "MessageHeaders.h"
#include <QRandomGenerator>
#include <QStringList>

namespace MailTransport {

QByteArray RfcDateTime(const QDateTime &when)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid time is replaced by the current local time, which also keeps the day and month
    // indexes below within their tables.
    const QDateTime t = when.isValid() ? when : QDateTime::currentDateTime();
    const int offsetMinutes = t.offsetFromUtc() / 60;
    // The sign is written separately from the digits, since -30 / 60 is 0 and would lose it. An
    // offset of -210 minutes gives 210 / 60 = 3 and 210 % 60 = 30, so "-0330".
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    const QDate d = t.date();
    const QTime h = t.time();
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(h.hour(), 2, 10, QLatin1Char('0'))
        .arg(h.minute(), 2, 10, QLatin1Char('0'))
        .arg(h.second(), 2, 10, QLatin1Char('0'))
        .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absolute / 60, 2, 10, QLatin1Char('0'))
        .arg(absolute % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

namespace {
// The letters, digits, '-' and '.' of a text as dot-separated labels, none empty ("a..b." is "a.b").
QString dotAtom(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            kept += c;
    // Dropping the empty parts removes leading, trailing and doubled dots, which a dot-atom does
    // not allow.
    return kept.split(QLatin1Char('.'), Qt::SkipEmptyParts).join(QLatin1Char('.'));
}
}

// The same arguments give the same ID. Different ones can meet after filtering: "a_b" and "ab"
// both leave "ab".
QByteArray StableMessageId(const QString &unique, const QString &domain)
{
    const QString left = dotAtom(unique), host = dotAtom(domain);
    return ('<' + (left.isEmpty() ? QStringLiteral("0") : left) + QLatin1Char('@')
            + (host.isEmpty() ? QStringLiteral("ombrix.invalid") : host) + '>')
        .toLatin1();
}

QByteArray NewMessageId(const QString &domain)
{
    // The random part separates IDs made within the same millisecond; padding keeps it at 16 hex
    // digits, so 255 becomes "00000000000000ff".
    const quint64 random = QRandomGenerator::system()->generate64();
    const QString unique = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                         + QLatin1Char('.') + QString::number(random, 16).rightJustified(16, QLatin1Char('0'));
    return StableMessageId(unique, domain);
}

} // namespace MailTransport
