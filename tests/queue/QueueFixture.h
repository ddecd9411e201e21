#pragma once
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include "StorageState.h"
#include <QSqlQuery>
#include <QDateTime>
#include <QVariant>

// A schedule row of [Collection-Type Setup Information].
struct ScheduleRow {
    int type = 2;
    QString dataType = QStringLiteral("5");
    QString period = QStringLiteral("1");
    QString storage = QStringLiteral("0");
    int retries = 3;
    QString timeOfDay = QStringLiteral("08:00 AM");
    QString dayOfWeek = QStringLiteral("0");
    int dayOfMonth = 0;
    QString minutesPast = QStringLiteral("00");
    QString label = QStringLiteral("Daily");
};

// A [Site Setup] row as the queue builders read it.
struct SiteRow {
    qint32 id = 0;
    int type = 2;          // collection type
    QString console = QStringLiteral("2");
    QVariant dispType = QStringLiteral("0");
    QVariant collected = -1;
    int remove = 0;
};

class QueueTest : public OmbrixTest {
protected:
    void resetProgramState() override { storage::ResetState(); }
    static QDateTime at(const char *text);
    static QString iso(const QVariant &v);
    void freeze(const char *text);
    qint64 addSchedule(const ScheduleRow &row);
    void addSite(const SiteRow &site);
    // A queue row; returns its ID.
    qint64 addQueueRow(qint32 site, const char *due, const QString &dataType = QStringLiteral("5"),
                       const QString &period = QStringLiteral("1"), qint64 scheduleRow = 0, int retries = 3,
                       int attempts = 0, int inProcess = 0, const char *lastAttempt = "1999-01-01 00:00:00");
    QString dueOf(qint64 id);
    // "site:dataType@due" of every queue row, sorted.
    QStringList queueRows(const QString &where = QString());
};
