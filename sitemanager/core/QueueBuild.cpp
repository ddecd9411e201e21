#include "Clock.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "QueueSql.h"
#include "QueueUpkeep.h"
#include <QSqlQuery>

// The start-up build of the whole queue: every collection type, every active site that uses it
// (its set-up collected, or a box site) but site 1, rows of all periods. JQX-M2 consoles ("B") also leave out
// the custom command sets of that collection type that are not made of M2 command codes.
namespace {
const QStringList kM2Codes = {"003", "1A0", "140", "1E0", "1G0", "100", "150", "A80", "A30",
                              "A31", "A32", "A33", "A34", "A35", "A36", "A37", "A38", "AD0"};

// The custom data types (101 to 150) of the type's schedule rows that a JQX-M2 console cannot serve.
QStringList nonM2CustomKinds(qint32 collectionType)
{
    QStringList kinds;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Data Type] FROM [Collection-Type Setup Information]"
                                                    " WHERE [Collection Type Id] = ? ORDER BY [ID]"),
                                     rs, {collectionType}))
        return kinds;
    for (; !rs.eof(); rs.moveNext()) {
        const QString kind = rs.text(QStringLiteral("Data Type"));
        bool ok = false;
        const int n = kind.trimmed().toInt(&ok);
        if (ok && n >= 101 && n <= 150 && !kinds.contains(kind) && !PollDB::IsM2CustomDataType(n))
            kinds << kind;
    }
    return kinds;
}

// The type's rows of every active site, built as one set; then the custom sets a JQX-M2 console
// cannot serve go from the periodic rows of its sites.
void buildType(qint32 type)
{
    if (!PollDB::RebuildTypeQueue(type))
        return;
    const QStringList leftOut = nonM2CustomKinds(type);
    if (leftOut.isEmpty())
        return;
    QVariantList params;
    for (const QString &kind : leftOut)
        params << kind;
    params << type;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Polling Queue] WHERE TRIM([Period]) <> '7' AND [Data Type] IN (")
                                     + QStringList(leftOut.size(), QStringLiteral("?")).join(QLatin1Char(','))
                                     + QStringLiteral(") AND [Site ID] IN (SELECT [Site Id] FROM [Site Setup]"
                                                      " WHERE [Collection Type ID] = ? AND [Remove] = 0"
                                                      " AND UPPER(TRIM(IFNULL([Type], ''))) = 'B')"),
                                 params);
}

// An hourly row due at exactly midnight is due at 00:01 instead.
void moveHourlyOffMidnight()
{
    for (int day = 0; day <= 1; ++day) {
        const QDate d = Clock::today().addDays(day);
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Polling Queue] SET [Date & time] = ?"
                                                    " WHERE TRIM([Period]) = '4' AND [Date & time] = ?"),
                                     {QDateTime(d, QTime(0, 1)), QDateTime(d, QTime(0, 0))});
    }
}
}

namespace PollDB {
bool IsM2CommandCode(const QString &code) { return kM2Codes.contains(code); }

bool IsM2CustomDataType(int dataType)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Command] FROM [CustomCommands] WHERE [DataType] = ?"), rs,
                                     {dataType})
        || rs.eof() || rs.value(0).isNull())
        return false;
    const QString command = rs.text(QStringLiteral("Command"));
    if (command.isEmpty())
        return false;
    for (const QString &piece : command.split(QStringLiteral("&&")))
        if (!IsM2CommandCode(piece))
            return false;
    return true;
}

void BuildPollingQueue()
{
    // One unit for the whole build; each collection type's rebuild joins it as its own part, so
    // that a type that fails keeps its old rows while the others are built.
    OmbrixADODB::InTransaction(QStringLiteral("BuildPollingQueue"), [] {
        Recordset types;
        if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT DISTINCT [Collection Type ID] FROM [Collection-Type Setup Information]"
                                                       " ORDER BY [Collection Type ID]"),
                                        types)) {
            for (; !types.eof(); types.moveNext()) {
                bool ok = false;
                const qint32 type = types.text(QStringLiteral("Collection Type ID")).trimmed().toInt(&ok);
                if (ok)
                    buildType(type);
            }
        }
        moveHourlyOffMidnight();
        return true;
    });
}
}
