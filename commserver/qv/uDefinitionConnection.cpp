#include "uDefinitionConnection.h"
#include "OmbrixADODB.h"
#include "uExceptions.h"
#include <QSqlDatabase>
#include <QSqlError>

namespace {
int g_instances = 0;
}

TDefinitionConnection::TDefinitionConnection(const QString &owner)
    : m_name(QStringLiteral("Trellon.%1.%2").arg(owner).arg(++g_instances))
{
    QString error;
    if (!OmbrixADODB::OpenDataSource(QStringLiteral("Trellon"), m_name, QStringLiteral("Trellon"), &error)) {
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
        throw EFatalError(QStringLiteral("Could not open all of %1's tables.  [OpenAllTables]\r").arg(owner) + error);
    }
}

TDefinitionConnection::~TDefinitionConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery TDefinitionConnection::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Exception(q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Exception(q.lastError().text());
    return q;
}
