#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

// Small helpers shared by the queue's statements.
namespace QueueSql {
// The due test: a row is due from the first second of its minute.
inline const QString kDue = QStringLiteral(" [Date & time] < ? ");
// The bound limit of the due test for the clock's now.
QDateTime dueLimit();
// A date-time column as read back (the driver gives QDateTime; ISO text is accepted too).
QDateTime toDateTime(const QVariant &v);
// Logs a trapped failure of a queue operation without a message box (the queue runs unattended).
void logFailure(const QString &function, const QString &description);
// [Last Attempt] of a row never attempted.
QDateTime neverAttempted();
}
