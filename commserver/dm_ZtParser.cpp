/*
 * Reads the definition tables over one connection per object, named uniquely so that several
 * parsers can exist side by side. The constructor opens it, the read methods hand their SQL and
 * values to RunDefinitionQuery and copy the rows into plain records, and the destructor closes it.
 * No rows are kept here, so a repeated call reads the tables again.
 */
#include "dm_ZtParser.h"
#include "OmbrixADODB.h"
#include "uExceptions.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

QSqlQuery RunDefinitionQuery(const QString &connection, const QString &sql, const QVariantList &values)
{
    // The false argument stops Qt from opening the connection here, so the caller must have opened
    // it already.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Exception(q.lastError().text());
    // Values bind by position, so the list must follow the order of the question marks in the SQL.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Exception(q.lastError().text());
    return q;
}

namespace {
std::atomic<int> g_instances{0};

// A NULL column becomes a null QString, so callers need no NULL check of their own.
QString text(const QSqlQuery &q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }
}

TdmZtParser::TdmZtParser() : m_connection(QStringLiteral("Trellon.ZtParser.%1").arg(++g_instances))
{
    QString error;
    if (!OmbrixADODB::OpenDataSource(kDataSource, m_connection, QStringLiteral("Trellon"), &error)) {
        // A failed open can leave the name registered. The destructor does not run when a
        // constructor throws, so the name is removed here.
        if (QSqlDatabase::contains(m_connection))
            QSqlDatabase::removeDatabase(m_connection);
        throw Exception(QStringLiteral("Could not open the data source %1: %2  [TdmZtParser.Create]").arg(kDataSource, error));
    }
}

TdmZtParser::~TdmZtParser()
{
    {
        // The handle lives in its own block because Qt wants no QSqlDatabase copy left when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QList<TZtFieldRow> TdmZtParser::FieldRows(const QString &command, int interfaceType) const
{
    // The column order here fixes the indexes 0 to 14 read below, so change both together. ID
    // settles the order of rows that share a FieldNo.
    QSqlQuery q = RunDefinitionQuery(m_connection,
                      QStringLiteral("SELECT [Command], [FieldNo], [FieldName], [FieldType], [FieldLength], [ParserType], "
                                     "[UsesControlFieldNamed], [IncludeIfControlValue], [LastFieldIndex], [ArchiveTable], "
                                     "[ArchiveField], [InterfaceType], [Version], [LookupField], [DefaultValue] "
                                     "FROM [ZtFieldDef] WHERE [Command] = ? AND [InterfaceType] = ? ORDER BY [FieldNo], [ID]"),
                      {command, interfaceType});
    QList<TZtFieldRow> rows;
    while (q.next()) {
        TZtFieldRow r;
        r.Command = text(q, 0);
        r.FieldNo = q.value(1).toInt();
        r.FieldName = text(q, 2);
        r.FieldType = text(q, 3);
        r.FieldLength = q.value(4).toInt();
        r.ParserType = q.value(5).toInt();
        r.UsesControlFieldNamed = text(q, 6);
        r.IncludeIfControlValue = q.value(7).toInt();
        r.LastFieldIndex = q.value(8).toInt();
        r.ArchiveTable = text(q, 9);
        r.ArchiveField = text(q, 10);
        r.InterfaceType = q.value(11).toInt();
        r.Version = text(q, 12);
        r.LookupField = text(q, 13);
        r.DefaultValue = text(q, 14);
        rows.append(r);
    }
    return rows;
}

void TdmZtParser::LoadZtDataTypes(TMTblZtDataTypes &list) const
{
    QSqlQuery q = RunDefinitionQuery(m_connection, QStringLiteral("SELECT [FieldType], [ValueType], [Mask], [FieldLength] FROM [ZtDataTypes] ORDER BY rowid"), {});
    // The list is emptied only after the query has run, so a failed statement throws with the old
    // rows still in place.
    list.Items.clear();
    list.Current = -1;
    while (q.next())
        list.Items.append({text(q, 0), q.value(1).toInt(), text(q, 2), q.value(3).toInt(), QString()});
}

void TdmZtParser::LoadGenericLookup(TMTblGenericLookup &list) const
{
    QSqlQuery q = RunDefinitionQuery(m_connection,
                      QStringLiteral("SELECT [ArchiveField], [ArchiveValue], [LookupField], [DependentArchiveField], "
                                     "[DependentLookupField], [LookupValue] FROM [ZtGenericCodesLookup] ORDER BY [ID]"),
                      {});
    list.clear();
    while (q.next())
        list.append({text(q, 0), text(q, 1), text(q, 2), text(q, 3), text(q, 4), text(q, 5)});
}

std::optional<TZtEnumRow> TdmZtParser::FindEnum(const QString &enumType, int ordValue) const
{
    // With duplicate definitions the row with the lowest ID wins; no match gives nullopt, not an
    // exception.
    QSqlQuery q = RunDefinitionQuery(m_connection,
                      QStringLiteral("SELECT [EnumType], [OrdValue], [EnumName], [SubEnumType] FROM [ZtEnumTypeDef] "
                                     "WHERE [EnumType] = ? AND [OrdValue] = ? ORDER BY [ID] LIMIT 1"),
                      {enumType, ordValue});
    if (!q.next())
        return std::nullopt;
    return TZtEnumRow{text(q, 0), q.value(1).toInt(), text(q, 2), text(q, 3)};
}
