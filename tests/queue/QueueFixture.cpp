/*
 * Supplies the queue tests with rows, a fixed clock and readable results. Times enter as
 * "yyyy-MM-dd HH:mm:ss" text through at() and come back through iso() in the same form, so
 * expectations compare as plain strings. The insert helpers write straight to the tables by SQL,
 * which lets a test create states that the program's own functions would not reach in one step.
 * Their row IDs are then passed to the functions under test and to dueOf().
 */
#include "QueueFixture.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "QueueSql.h"
#include <QSqlQuery>

// Text that does not match the format gives an invalid QDateTime, not an error.
QDateTime QueueTest::at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString QueueTest::iso(const QVariant &v)
{
    return QueueSql::toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void QueueTest::freeze(const char *text) { Clock::set(at(text)); }

qint64 QueueTest::addSchedule(const ScheduleRow &r)
{
    exec(QStringLiteral("INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Storage Type],"
                        " [Enable], [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Day-of-Month],"
                        " [Minutes Past Hour]) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
         {r.type, r.label, r.storage, r.retries, r.dataType, r.period, r.timeOfDay, r.dayOfWeek, r.dayOfMonth,
          r.minutesPast});
    // SQLite keeps this value per connection, so it has to be read on the inserting connection
    // before another insert replaces it.
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void QueueTest::addSite(const SiteRow &s)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Type], [DispType],"
                        " [Site Set Up Collected], [Remove]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {s.id, s.type, QStringLiteral("Site %1").arg(s.id), s.console, s.dispType, s.collected, s.remove});
}

// Storage type '0' and a cleared [Current Item Polling] are fixed; a test that needs the latter
// set updates the row afterwards.
qint64 QueueTest::addQueueRow(qint32 site, const char *due, const QString &dataType, const QString &period,
                              qint64 scheduleRow, int retries, int attempts, int inProcess, const char *lastAttempt)
{
    exec(QStringLiteral("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                        " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period],"
                        " [Collection Type Id]) VALUES (?, ?, ?, '0', ?, ?, ?, 0, ?, ?, ?)"),
         {site, at(due), dataType, retries, attempts, inProcess, at(lastAttempt), period, scheduleRow});
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

QString QueueTest::dueOf(qint64 id)
{
    return iso(scalar(QStringLiteral("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?"), {id}));
}

QStringList QueueTest::queueRows(const QString &where)
{
    QStringList rows;
    QSqlQuery q(OmbrixADODB::MainConnection());
    // The condition is pasted in as raw SQL, so it must be a complete expression without the
    // WHERE.
    q.exec(QStringLiteral("SELECT [Site ID], [Data Type], [Date & time] FROM [Polling Queue]")
           + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    while (q.next())
        rows << QStringLiteral("%1:%2@%3").arg(q.value(0).toString(), q.value(1).toString(), iso(q.value(2)));
    // The query has no ORDER BY, so sorting makes the list comparable. The order is that of text:
    // "10:…" comes before "9:…".
    rows.sort();
    return rows;
}
