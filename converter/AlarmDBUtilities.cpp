/*
 * Builds SQL text only: a template is filled in with types, category and text code, and the
 * finished statements are appended to the caller's list.
 */
#include "AlarmDBUtilities.h"

namespace AlarmDBUtilities {
QString FormatAlarmTypeFix(const QString &oldType, const QString &newType, const QString &category, qint16 textCode)
{
    QString sql = QStringLiteral("Update [Alarm Type Information] Set [Alarm Type] = '%1' Where [Alarm Category] = '%2' "
                                 "And [Alarm Type] = '%3' And [Alarm Text Code] = %4");
    sql.replace(QStringLiteral("%1"), newType);
    sql.replace(QStringLiteral("%2"), category);
    sql.replace(QStringLiteral("%3"), oldType);
    sql.replace(QStringLiteral("%4"), QString::number(textCode));
    return sql;
}

// Types are padded to two digits: n = 14 turns '14' into '15' for code 6246, and n = 1 turns '01'
// into '02' for code 6233. Going down, '14' is vacated before the row of type '13' takes it.
bool AddZorvAlarmTypeFixes(QStringList &sqls)
{
    // The row of text code 6232 + n and type n becomes type n + 1, from the top down.
    for (int n = 14; n >= 1; --n)
        sqls << FormatAlarmTypeFix(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')), QStringLiteral("59"),
                                   qint16(6232 + n));
    return !sqls.isEmpty();
}
}
