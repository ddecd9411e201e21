/*
 * Opens a separate named database connection for one owner object, runs statements on it and
 * removes it again on destruction. The running number in the name keeps two objects with the same
 * owner text apart.
 */
#include "uDefinitionConnection.h"
#include "OmbrixADODB.h"
#include "dm_ZtParser.h"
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
        // The destructor does not run when a constructor throws, so the name is removed here.
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
        throw EFatalError(QStringLiteral("Could not open all of %1's tables.  [OpenAllTables]\r").arg(owner) + error);
    }
}

TDefinitionConnection::~TDefinitionConnection()
{
    {
        // The handle must be out of scope before removeDatabase, since Qt expects no open use of
        // the connection then.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery TDefinitionConnection::run(const QString &sql, const QVariantList &values) const
{
    return RunDefinitionQuery(m_name, sql, values);
}
