/*
 * Gives empty tables their initial rows by running the INSERT statements picked out of a template
 * script. fillEmpty counts the rows of each table and asks statementsFor for the matching
 * statements, within one transaction for all tables.
 */
#include "ShippedRows.h"
#include "TemplateDatabase.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace ShippedRows {
QStringList statementsFor(const QString &script, const QString &table)
{
    // The name comes with its brackets, which would form a character class if they were not
    // escaped. The closing class makes the name end there, so an unbracketed "Code" would not
    // match "CodeDef".
    const QRegularExpression head(QStringLiteral("^INSERT\\s+(OR\\s+IGNORE\\s+)?INTO\\s+")
                                      + QRegularExpression::escape(table) + QStringLiteral("[\\s(]"),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &stmt : TemplateDatabase::statements(script))
        if (head.match(stmt).hasMatch())
            out << stmt;
    return out;
}

bool fillEmpty(QSqlDatabase db, const QString &script, const QStringList &tables, QStringList *filled,
               QString *error)
{
    // `filled` and `error` must not be null. Names are added to `filled` before the COMMIT, so it
    // counts only when true is returned.
    QSqlQuery q(db);
    auto fail = [&](const QString &what) {
        *error = what + QStringLiteral(": ") + q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("cannot start the update"));
    for (const QString &table : tables) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !q.next())
            return fail(QStringLiteral("cannot read ") + table);
        if (q.value(0).toLongLong() > 0)
            continue;
        const QStringList rows = statementsFor(script, table);
        if (rows.isEmpty())
            continue; // the template ships none
        for (const QString &stmt : rows)
            if (!q.exec(stmt))
                return fail(QStringLiteral("cannot write the shipped rows of ") + table);
        *filled << table;
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return fail(QStringLiteral("cannot store the shipped rows"));
    return true;
}
}
