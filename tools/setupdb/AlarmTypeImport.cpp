/*
 * Reads a CSV file of alarm kinds completely into memory, checks it, and only then writes it to
 * the database. importFile drives the work: splitLine cuts each line into fields, the first line
 * fixes which position holds which column, and checkRow turns a later line into a Row or returns
 * the reason it is refused. Reading ends at the first fault, before a transaction exists, so only
 * SQL errors need a rollback. Each row is then offered to two tables, the alarm catalogue and the
 * master alarm list.
 */
#include "AlarmTypeImport.h"
#include "StringTable.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace AlarmTypeImport {
namespace {
// checkRow picks its columns from this list by index, so a new order here needs the same change
// there.
const QStringList kColumns = {QStringLiteral("Alarm Category"), QStringLiteral("Alarm Type"),
                              QStringLiteral("Alarm Type Text"), QStringLiteral("Alarm Level"),
                              QStringLiteral("Alarm Text Code")};

struct Row {
    // Kept for the error text of a failed insert, which happens long after the line was read.
    int line = 0;
    QString category, type, text;
    int level = 0, textCode = 0;
};

// Trims twice because blanks may stand outside and inside the brackets: " [ Alarm Level ] "
// becomes "Alarm Level".
QString bare(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name.trimmed();
}

// A code of one to three digits, stored with at least two ("5" -> "05").
bool code(const QString &field, QString &out)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(field.trimmed()).hasMatch())
        return false;
    // Going through the number drops surplus zeros, so "5", "05" and "005" all become "05", while
    // "120" stays "120".
    out = QStringLiteral("%1").arg(field.trimmed().toInt(), 2, 10, QLatin1Char('0'));
    return true;
}

// Fills `row` and returns an empty string, or returns the first fault found. `at` must hold all
// the names of kColumns, which importFile ensures beforehand; a missing name would silently read
// position 0.
QString checkRow(const QStringList &fields, const QHash<QString, int> &at, Row &row)
{
    auto field = [&](const QString &column) { return fields.value(at.value(column)); };
    // "0", "00" and "000" all arrive as "00", so one comparison refuses category zero. Type zero
    // is allowed.
    if (!code(field(kColumns[0]), row.category) || row.category == QLatin1String("00"))
        return QStringLiteral("[Alarm Category] \"%1\" is not a number from 1 to 999").arg(field(kColumns[0]));
    if (!code(field(kColumns[1]), row.type))
        return QStringLiteral("[Alarm Type] \"%1\" is not a number from 0 to 999").arg(field(kColumns[1]));
    row.text = field(kColumns[2]).trimmed();
    if (row.text.isEmpty())
        return QStringLiteral("[Alarm Type Text] is empty");
    bool ok = false;
    // toInt gives 0 for text that is no number, and 0 is a valid level, so `ok` has to be tested
    // as well as the range.
    row.level = field(kColumns[3]).trimmed().toInt(&ok);
    if (!ok || row.level < 0 || row.level > 2)
        return QStringLiteral("[Alarm Level] \"%1\" is not 0, 1 (warning) or 2 (alarm)").arg(field(kColumns[3]));
    row.textCode = field(kColumns[4]).trimmed().toInt(&ok);
    if (!ok || row.textCode < 1 || row.textCode > 32767)
        return QStringLiteral("[Alarm Text Code] \"%1\" is not a number from 1 to 32767").arg(field(kColumns[4]));
    if (!StringTable::contains(row.textCode))
        return QStringLiteral("[Alarm Text Code] %1 is not a text of the programs' string table").arg(row.textCode);
    return QString();
}

Result failed(const QString &text) { return Result{false, 0, text}; }
}

bool splitLine(const QString &line, QStringList &fields)
{
    fields.clear();
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // A doubled quote stands for one quote character and does not end the field: "say
            // ""hi"", now" is the single field say "hi", now.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cur += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // No comma follows the last field, so it is added here. "a,,b" gives three fields, and an
    // empty line gives one empty field.
    fields << cur;
    return !quoted;
}

Result importFile(QSqlDatabase db, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return failed(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QHash<QString, int> at;
    QList<Row> rows;
    int columns = 0;
    for (int number = 1; !in.atEnd(); ++number) {
        QString line = in.readLine();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (number == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        QStringList fields;
        if (!splitLine(line, fields))
            return failed(QStringLiteral("line %1: a quoted field is not closed").arg(number));
        if (at.isEmpty()) {
            for (int i = 0; i < fields.size(); ++i) {
                const QString name = bare(fields[i]);
                const auto known = std::find_if(kColumns.begin(), kColumns.end(), [&](const QString &c) {
                    return c.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (known != kColumns.end())
                    at.insert(*known, i);
                else if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    return failed(QStringLiteral("line 1: \"%1\" is not a column of [Alarm Type Information]").arg(name));
            }
            for (const QString &c : kColumns)
                if (!at.contains(c))
                    return failed(QStringLiteral("line 1: the column [%1] is missing (the first line names the "
                                                 "columns: %2)").arg(c, kColumns.join(QStringLiteral(", "))));
            columns = int(fields.size());
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        // Equal counts guarantee that the positions in `at` exist in this row. An unquoted comma
        // in an alarm text shows up here as one field too many.
        if (fields.size() != columns)
            return failed(QStringLiteral("line %1: %2 fields where the first line names %3")
                              .arg(number).arg(fields.size()).arg(columns));
        Row row;
        row.line = number;
        const QString fault = checkRow(fields, at, row);
        if (!fault.isEmpty())
            return failed(QStringLiteral("line %1: %2").arg(number).arg(fault));
        rows << row;
    }
    if (at.isEmpty())
        return failed(QStringLiteral("%1 is empty: its first line names the columns").arg(file));

    QSqlQuery q(db);
    auto rollBack = [&](const QString &what) {
        // The error text is taken first, because running ROLLBACK on the same query replaces it.
        const QString text = what + QStringLiteral(": ") + q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return failed(text);
    };
    // IMMEDIATE asks SQLite for the write lock now, so a competing writer is noticed before the
    // first row and not halfway through.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return rollBack(QStringLiteral("cannot start the import"));
    for (const Row &r : rows) {
        // `q` serves two different statements in turn, so each is prepared again for every row.
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], "
                                 "[Alarm Type Text], [Alarm Level], [Alarm Text Code]) VALUES (?, ?, ?, ?, ?)"));
        q.addBindValue(r.category);
        q.addBindValue(r.type);
        q.addBindValue(r.text);
        q.addBindValue(r.level);
        q.addBindValue(r.textCode);
        if (!q.exec())
            return rollBack(QStringLiteral("line %1: cannot be stored").arg(r.line));
        // The group is the first by name that already lists the category, else 'Other alarms'.
        // Rows added here count for later ones: two new types of an unlisted category "42" both
        // land in 'Other alarms'. A kind that is already listed stays in its group.
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO [MasterAlarmList] ([MasterGroup], [AlarmCategory], [AlarmType]) "
                                 "SELECT coalesce((SELECT [MasterGroup] FROM [MasterAlarmList] WHERE [AlarmCategory] = ? "
                                 "ORDER BY [MasterGroup] LIMIT 1), 'Other alarms'), ?, ? WHERE NOT EXISTS (SELECT 1 "
                                 "FROM [MasterAlarmList] WHERE [AlarmCategory] = ? AND [AlarmType] = ?)"));
        // The marks are filled by position: the category for the group lookup, category and type
        // to insert, then category and type for the NOT EXISTS test.
        for (const QString &v : {r.category, r.category, r.type, r.category, r.type})
            q.addBindValue(v);
        if (!q.exec())
            return rollBack(QStringLiteral("line %1: cannot be added to the master alarm list").arg(r.line));
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return rollBack(QStringLiteral("cannot store the import"));
    return Result{true, int(rows.size()), QString()};
}
}
