/*
 * Runs the statements that find a site's unsent active alarms, turn a row into an alarm element
 * and write the outcome back. The [Sent To Email Engine] column is the state the functions share:
 * a row at kNotYet is a candidate, and giving it another mark takes it out of later selections.
 * MarkRepeatedCurrentAlarms therefore has to run before SelectUnsentActive to keep repeats out of
 * that selection. The functions that take a Failure return false with it described, so a caller
 * can repeat them; the two that return nothing give their caller no result to act on.
 */
#include "EmailForwardingRows.h"
#include "OmbrixADODB.h"
#include "ombrixdbLookups.h"
#include <QSet>

namespace EmailForwardingRows {
namespace {
// Returns false itself, so that a caller can describe the failure and fail in one return
// statement.
bool lookupFailed(ErrorReport::Failure &f, const QString &what)
{
    f.source = QStringLiteral("Ombrix");
    f.number = -2147467259;
    f.description = QStringLiteral("The %1 lookup failed").arg(what);
    return false;
}

// A whole number of a stored code ("02" is 2); false when it is none.
bool code(const QString &text, int &value)
{
    // toInt reads base ten by default, so "08" gives 8 rather than failing as an octal number. An
    // empty text is no number either: `value` becomes 0 and the result is false.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}
}

// The subquery looks in the same table for a partner of another priority that is itself unsent and
// active. If rows 10 (priority '3') and 11 (priority '1') agree in site, device, category and
// type, row 10 gets kNever and row 11 stays a candidate. Once the partner has been marked, the
// current row no longer matches and is left alone. A null in a compared column equals nothing, so
// such a row is not treated as a repeat. The parameters bind in text order: new mark, site, then
// kNotYet for the outer and the inner row.
bool MarkRepeatedCurrentAlarms(qint32 siteId, ErrorReport::Failure &f)
{
    // Columns are compared with columns: no value of a row reaches the statement's text.
    return OmbrixADODB::ExecuteStep(
        QStringLiteral("UPDATE [Alarm Data] SET [Sent To Email Engine] = ? WHERE [Site ID] = ? AND [Sent To Email Engine] = ?"
                       " AND [Priority Code] = '3' AND [State] = '2' AND EXISTS (SELECT 1 FROM [Alarm Data] AS h"
                       " WHERE h.[Site ID] = [Alarm Data].[Site ID] AND h.[Sent To Email Engine] = ?"
                       " AND h.[Priority Code] <> '3' AND h.[State] = '2'"
                       " AND h.[Alarm Category] = [Alarm Data].[Alarm Category] AND h.[Alarm Type] = [Alarm Data].[Alarm Type]"
                       " AND h.[Device ID] = [Alarm Data].[Device ID] AND h.[ID] <> [Alarm Data].[ID])"),
        {int(SentToEmailEngine::kNever), siteId, int(SentToEmailEngine::kNotYet), int(SentToEmailEngine::kNotYet)}, f);
}

// The inner join means that a site without a [Group Data] row yields an empty list and still
// returns true. Descending [ID] settles the order of alarms that share a time.
bool SelectUnsentActive(qint32 siteId, QList<Row> &rows, ErrorReport::Failure &f)
{
    // Cleared before the query, so a repeated attempt does not add to the rows of an earlier one,
    // and a failure leaves the list empty.
    rows.clear();
    Recordset rs;
    if (!OmbrixADODB::ExecuteStep(
            QStringLiteral("SELECT [Alarm Data].[ID], [Alarm Data].[Site ID], [Alarm Data].[Date & time], [Alarm Data].[Device ID],"
                           " [Alarm Data].[Alarm Category], [Alarm Data].[Alarm Type], [Group Data].[Group ID]"
                           " FROM [Alarm Data] INNER JOIN [Group Data] ON [Alarm Data].[Site ID] = [Group Data].[Site ID]"
                           " WHERE [Alarm Data].[Site ID] = ? AND [Alarm Data].[Sent To Email Engine] = ? AND [Alarm Data].[State] = '2'"
                           " ORDER BY [Alarm Data].[Date & time] DESC, [Alarm Data].[ID] DESC"),
            {siteId, int(SentToEmailEngine::kNotYet)}, f, &rs))
        return false;
    QSet<qint64> seen; // a site with two [Group Data] rows still gives each alarm once
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Row r;
        r.id = rs.integer(QStringLiteral("ID"));
        // The first joined row met for an alarm supplies its groupId; later ones for the same [ID]
        // are passed over.
        if (seen.contains(r.id))
            continue;
        seen.insert(r.id);
        r.siteId = qint32(rs.integer(QStringLiteral("Site ID")));
        r.when = rs.value(QStringLiteral("Date & time")).toDateTime();
        r.deviceId = rs.text(QStringLiteral("Device ID"));
        r.category = rs.text(QStringLiteral("Alarm Category"));
        r.type = rs.text(QStringLiteral("Alarm Type"));
        r.groupId = rs.text(QStringLiteral("Group ID"));
        rows.append(r);
    }
    return true;
}

bool FillAlarm(const Row &row, MailDocuments::AlarmEvent &alarm, ErrorReport::Failure &f)
{
    // Starts from an empty element, so one reused by the caller keeps nothing from the row before.
    alarm = {};
    alarm.alarmActiveTime = row.when.isValid() ? MailDocuments::AlarmActiveTimeText(row.when) : QString();
    alarm.deviceType = row.category;
    alarm.alarmCategory = row.category;
    alarm.alarmType = row.type;
    bool ok = true;
    const ombrixdb::AlarmDevice device = ombrixdb::GetAlarmDevice(QString::number(row.siteId), row.category, row.deviceId, &ok);
    alarm.deviceID = device.number;
    alarm.deviceText = device.text;
    if (!ok)
        return lookupFailed(f, QStringLiteral("device"));
    // A code that is no number can never give a text: the text stays empty rather than the run failing.
    int category = 0, type = 0;
    // Both codes must be numbers: category "02" with type "7" looks up 2 and 7, while "02" with
    // "x" skips the lookup and still returns true. A device ID that is no number does not stop the
    // lookup; toInt passes it as 0.
    if (code(row.category, category) && code(row.type, type))
        alarm.alarmText = ombrixdb::GetAlarmText(row.siteId, category, type, row.deviceId.toInt());
    return true;
}

void MarkRows(const QList<qint64> &ids, SentToEmailEngine::Mark mark)
{
    // Limits the bound parameters of one statement to 501, the mark and up to 500 IDs. For 1200
    // rows the loop runs three statements, with 500, 500 and 200 IDs; an empty list runs none.
    constexpr int kChunk = 500;
    for (int start = 0; start < ids.size(); start += kChunk) {
        const QList<qint64> part = ids.mid(start, kChunk);
        // The mark goes in first because its placeholder stands before the IN list.
        QVariantList params{int(mark)};
        QStringList marks;
        for (qint64 id : part) {
            params << id;
            marks << QStringLiteral("?");
        }
        OmbrixADODB::ExecuteSQL(QStringLiteral("UPDATE [Alarm Data] SET [Sent To Email Engine] = ? WHERE [ID] IN (%1)")
                                    .arg(marks.join(QLatin1Char(','))),
                                OmbrixADODB::MainConnection(), nullptr, params);
    }
}

// The last condition leaves rows that already carry kNever unwritten. Any other non-null mark is
// replaced, not just kNotYet.
void MarkInactiveNeverSend(qint32 siteId)
{
    OmbrixADODB::ExecuteSQL(QStringLiteral("UPDATE [Alarm Data] SET [Sent To Email Engine] = ? WHERE [Site ID] = ?"
                                           " AND [State] IN ('1', '0') AND [Sent To Email Engine] <> ?"),
                            OmbrixADODB::MainConnection(), nullptr,
                            {int(SentToEmailEngine::kNever), siteId, int(SentToEmailEngine::kNever)});
}
}
