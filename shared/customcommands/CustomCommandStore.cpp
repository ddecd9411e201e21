/*
 * Reads and writes the custom command table, with values bound as query parameters. Among the
 * reading functions only LoadRows() lets a failed query be told from an empty result; the others
 * then return an empty text or list, 0, false or the number they were given. A new row takes its
 * Command_Number from the caller, who can ask FreeNumber() for it, while the insert itself works
 * out the DataType.
 */
#include "CustomCommandStore.h"
#include "OmbrixADODB.h"
#include "Recordset.h"
#include <QRegularExpression>

namespace CustomCommandStore {
namespace {
bool run(const QString &sql, Recordset &rs, const QVariantList &params = {})
{
    return OmbrixADODB::ExecuteSQL(sql, OmbrixADODB::MainConnection(), &rs, params);
}
}

std::optional<QList<Row>> LoadRows(int limit)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT Command_Number, Command_Name, Command, DataType FROM CustomCommands ORDER BY DataType"), rs))
        return std::nullopt;
    QList<Row> rows;
    // The limit is applied while reading, after the sort, so the rows with the lowest DataType are
    // the ones kept.
    for (; !rs.eof() && rows.size() < limit; rs.moveNext())
        rows.append({int(rs.integer(QStringLiteral("Command_Number"))), rs.text(QStringLiteral("Command_Name")),
                     rs.text(QStringLiteral("Command")), int(rs.integer(QStringLiteral("DataType")))});
    return rows;
}

QString CommandOfName(const QString &name)
{
    Recordset rs;
    // The name is bound as given, not trimmed. Should several rows share it, the first one
    // returned counts; the query sets no order.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT Command FROM CustomCommands WHERE Command_Name = ?"), rs,
                                     {name})
        || rs.eof())
        return {};
    return rs.text(QStringLiteral("Command"));
}

QStringList Names()
{
    QStringList names;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT Command_Name FROM CustomCommands WHERE TRIM(COALESCE(Command_Name, '')) <> ''"
                           " ORDER BY Command_Number"),
            rs))
        return names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(QStringLiteral("Command_Name"));
    return names;
}

void FieldSizes(int &nameMax, int &commandMax)
{
    // Cleared first, so a failed query or a column without a size leaves 0, meaning that no size
    // is known.
    nameMax = commandMax = 0;
    Recordset rs;
    if (!run(QStringLiteral("PRAGMA table_info([CustomCommands])"), rs))
        return;
    // SQLite keeps a column's declared type as text, so the size is picked out of its brackets:
    // "VARCHAR(50)" gives 50, "TEXT" gives 0.
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    for (; !rs.eof(); rs.moveNext()) {
        const auto m = size.match(rs.text(QStringLiteral("type")));
        const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
        const QString column = rs.text(QStringLiteral("name"));
        if (column.compare(QLatin1String("Command_Name"), Qt::CaseInsensitive) == 0)
            nameMax = n;
        else if (column.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0)
            commandMax = n;
    }
}

bool AnyInPollingQueue(const QList<int> &numbers)
{
    for (int number : numbers) {
        Recordset rs;
        // Data types are compared as text, the queue's side trimmed: DataType 101 matches " 101 ".
        // A number without a row gives an empty inner result and so no match.
        if (run(QStringLiteral("SELECT 1 FROM [Polling Queue] WHERE TRIM([Data Type]) IN"
                               " (SELECT CAST([DataType] AS TEXT) FROM [CustomCommands] WHERE [Command_Number] = ?)"
                               " LIMIT 1"),
                rs, {number})
            && !rs.eof())
            return true;
    }
    return false;
}

bool WriteRow(int number, const QString &name, const QString &command)
{
    Recordset rs;
    if (!run(QStringLiteral("SELECT 1 FROM CustomCommands WHERE Command_Number = ?"), rs, {number}))
        return false;
    // An existing row keeps its DataType, which the polling queue refers to; only name and command
    // change.
    if (!rs.eof())
        return run(QStringLiteral("UPDATE CustomCommands SET Command_Name = ?, Command = ? WHERE Command_Number = ?"), rs,
                   {name, command, number});
    // MAX yields one row even for an empty table: it is then Null, Null + 1 stays Null, and
    // COALESCE gives 101. With 107 as the largest DataType the new row gets 108.
    return run(QStringLiteral("INSERT INTO CustomCommands (Command_Number, Command_Name, Command, DataType)"
                              " SELECT ?, ?, ?, COALESCE(MAX(DataType) + 1, 101) FROM CustomCommands"),
               rs, {number, name, command});
}

int FreeNumber(int preferred)
{
    Recordset rs;
    if (!run(QStringLiteral("SELECT (SELECT COUNT(*) FROM CustomCommands WHERE Command_Number = ?) AS used,"
                            " COALESCE(MAX(Command_Number), 0) AS top FROM CustomCommands"),
             rs, {preferred})
        || rs.eof())
        return preferred;
    // With 12 as the largest number, a preferred 3 that is taken gives 13, and a free 3 stays 3.
    // Nothing is reserved, so a row must be written before the next number is asked for.
    return rs.integer(QStringLiteral("used")) ? int(rs.integer(QStringLiteral("top"))) + 1 : preferred;
}
}
