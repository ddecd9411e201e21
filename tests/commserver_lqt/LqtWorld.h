#pragma once
// An LQT station module of the test's own world: its data store is Kestore's for one site, its
// tables the real data sources "Trellon2", "Trellon2LQT" and "Trellon2Archives".
#include "DataStore.h"
#include "OmbrixADODB.h"
#include "QvDataStore.h"
#include "uComManager.h"
#include "uLQTCom.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

struct LqtStation {
    LqtStation(DataStore &store, int site, const QString &version)
        : module(std::make_unique<TLQTComModule>(&manager, 4, QStringLiteral("Site %1").arg(site), nullptr, QvDataStore::over(store, site)))
    {
        module->SetStoredVersion(version);
    }
    TComManager manager;
    std::unique_ptr<TLQTComModule> module;
};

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
