#pragma once
// Reads of the LQT tables of the test's own world (data sources "Trellon2", "Trellon2LQT" and
// "Trellon2Archives"), each on a connection of the test's.
#include "OmbrixADODB.h"
#include <QSqlDatabase>
#include <QSqlQuery>

// The first column of the first row of a statement on one of the three data sources.
inline QVariant lqtScalar(const QString &dsn, const QString &sql, const QVariantList &values = {})
{
    const QString name = QStringLiteral("test.") + dsn;
    if (!QSqlDatabase::contains(name))
        OmbrixADODB::OpenDataSource(dsn, name, dsn);
    QSqlQuery q(QSqlDatabase::database(name));
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

inline void closeLqtScalars()
{
    for (const char *dsn : {"Trellon2", "Trellon2LQT", "Trellon2Archives"}) {
        const QString name = QStringLiteral("test.") + QLatin1String(dsn);
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}
