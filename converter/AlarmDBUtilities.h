#pragma once
#include <QString>
#include <QStringList>

// The statements that renumber the Zorv sensor's alarm types (category '59') one step up.
namespace AlarmDBUtilities {
// Appends the 14 statements, type 14 first; true when the list then holds one.
bool AddZorvAlarmTypeFixes(QStringList &sqls);
QString FormatAlarmTypeFix(const QString &oldType, const QString &newType, const QString &category, qint16 textCode);
}
