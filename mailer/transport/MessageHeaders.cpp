#include "MessageHeaders.h"
#include <QRandomGenerator>
#include <QStringList>

namespace MailTransport {

QByteArray RfcDateTime(const QDateTime &when)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime t = when.isValid() ? when : QDateTime::currentDateTime();
    const int offsetMinutes = t.offsetFromUtc() / 60;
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

QByteArray NewMessageId(const QString &domain)
{
    QString kept;
    for (const QChar c : domain)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            kept += c;
    // No empty labels: "a..b." becomes "a.b".
    const QString host = kept.split(QLatin1Char('.'), Qt::SkipEmptyParts).join(QLatin1Char('.'));
    const quint64 random = QRandomGenerator::system()->generate64();
    const QString unique = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                         + QLatin1Char('.') + QString::number(random, 16).rightJustified(16, QLatin1Char('0'));
    return ('<' + unique + QLatin1Char('@') + (host.isEmpty() ? QStringLiteral("ombrix.invalid") : host) + '>').toLatin1();
}

} // namespace MailTransport
