/*
 * Writes reply definitions for the console reply builder into the "Trellon" data source over one
 * named Qt SQL connection. Callers run open() first, because exec() looks the connection up
 * without opening it, then add types, rows and lookups, and finish with close(). All the
 * statements pass through exec(), and a failure comes back as false. The first open() of a
 * database file in this process empties the definition tables, so the rows found later are the
 * test's own.
 */
#pragma once
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Definition rows of the console reply builder, written by the tests into the data source
// "Trellon" of their own world (the installation's rows are not the tests' to rely on: the
// first open in a world empties the definition tables of the shipped rows).
namespace ZtDefinitions {
// Filled by position in brace lists, so the order of the members is part of its interface. A short
// list such as {"501", 1, "Item", "text", 2} leaves the rest at their defaults, including
// interface type 2. A new member belongs at the end, with a default.
struct Row {
    QString command;
    int fieldNo;
    QString name, type;
    int length;
    int parserType = 0;
    QString control = {};
    int includeIf = 0;
    int lastFieldIndex = 0;
    QString archiveTable = {}, archiveField = {};
    int interfaceType = 2;
    QString lookupField = {}, defaultValue = {};
};

inline QString connection() { return QStringLiteral("test.Trellon"); }

// Declared ahead of its body because open() already needs it to empty the tables.
inline bool exec(const QString &sql, const QVariantList &values);

inline bool open(QString *error = nullptr)
{
    // An open connection is reused without a look at which file it belongs to, so a test that
    // changes worlds has to call close() before it opens again.
    if (QSqlDatabase::contains(connection()) && QSqlDatabase::database(connection(), false).isOpen())
        return true;
    if (!OmbrixADODB::OpenDataSource(QStringLiteral("Trellon"), connection(), QStringLiteral("Trellon"), error))
        return false;
    // Lives as long as the process and is keyed by database file: reopening the same file after
    // close() keeps the rows already added, while a file of another world is emptied on its first
    // open.
    static QSet<QString> emptied;
    const QString file = ODBC_DSN::databaseFile(QStringLiteral("Trellon")).value_or(QString());
    if (emptied.contains(file))
        return true;
    for (const char *table : {"ZtFieldDef", "ZtDataTypes", "ValueTypes", "ZtEnumTypeDef", "ZtGenericCodesLookup", "QVColumnsDef",
                              "ArchiveDef", "ArchiveFieldDef", "ArchiveFormatDef", "ArchiveLookupDef", "LookupDef", "CodeDef",
                              "ActionDef", "ModelDef", "CommandDef", "SimpleRespDef", "ConfigDef", "VersionDef"})
        if (!exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)), {})) {
            if (error) *error = QStringLiteral("cannot empty [%1] of \"Trellon\"").arg(QLatin1String(table));
            return false;
        }
    emptied.insert(file);
    return true;
}

inline void close()
{
    if (!QSqlDatabase::contains(connection()))
        return;
    {
        // The handle must be gone before removeDatabase(), since Qt warns of a connection still in
        // use otherwise; the inner block ends its life in time.
        QSqlDatabase db = QSqlDatabase::database(connection(), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection());
}

inline bool exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(connection(), false));
    if (!q.prepare(sql))
        return false;
    // Values are bound by position, so their order has to follow the question marks in the
    // statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// Turns an empty string into SQL NULL, so optional columns are stored as unset and not as empty
// text.
inline QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

inline bool addRow(const Row &r)
{
    // Fifteen columns take fourteen members of the row plus the fixed Version "1", which stands
    // thirteenth in both lists.
    return exec(QStringLiteral("INSERT INTO [ZtFieldDef] ([Command], [FieldNo], [FieldName], [FieldType], [FieldLength], "
                               "[ParserType], [UsesControlFieldNamed], [IncludeIfControlValue], [LastFieldIndex], "
                               "[ArchiveTable], [ArchiveField], [InterfaceType], [Version], [LookupField], [DefaultValue]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.command, r.fieldNo, r.name, r.type, r.length, r.parserType, orNull(r.control), r.includeIf,
                 r.lastFieldIndex, orNull(r.archiveTable), orNull(r.archiveField), r.interfaceType, QStringLiteral("1"),
                 orNull(r.lookupField), orNull(r.defaultValue)});
}

// The field types the tests use: number (zero-padded), text (cut), date, float, enumeration, hex, plain.
inline bool addTypes()
{
    const QList<std::tuple<QString, int, QString>> types = {
        {"number", 0, ""}, {"text", 5, ""}, {"date", 1, "YYMMDDhhmm"}, {"float", 1, "FFFFFFFF"},
        {"product_t", 6, ""}, {"hex", 0, ""}, {"plain", 1, ""}, {"channel_no", 0, ""}};
    for (const auto &[type, valueType, mask] : types)
        if (!exec(QStringLiteral("INSERT OR REPLACE INTO [ZtDataTypes] ([FieldType], [ValueType], [Mask], [FieldLength]) VALUES (?, ?, ?, 0)"),
                  {type, valueType, mask}))
            return false;
    return true;
}

inline bool addLookup(const QString &archiveField, const QString &archiveValue, const QString &lookupField,
                      const QString &lookupValue)
{
    return exec(QStringLiteral("INSERT INTO [ZtGenericCodesLookup] ([ArchiveField], [ArchiveValue], [LookupField], [LookupValue]) VALUES (?, ?, ?, ?)"),
                {archiveField, archiveValue, lookupField, lookupValue});
}

// The console's own replies that the console module reads: "A80" (SystemType), "A30" and "i501" (CurrentDate).
inline bool addConsoleReadRows()
{
    // The "A80" and "A30" rows set interface type 1 explicitly, while the "501" rows keep the
    // default 2. The chain stops at the first row that is refused.
    return addRow({"A80", 1, "SystemType", "text", 6, 0, {}, 0, 0, {}, {}, 1})
        && addRow({"A30", 1, "CurrentDate", "text", 10, 0, {}, 0, 0, {}, {}, 1})
        && addRow({"501", 1, "Item", "text", 2})
        && addRow({"501", 2, "ReplyDate", "text", 10})
        && addRow({"501", 3, "CurrentDate", "text", 10});
}
}
