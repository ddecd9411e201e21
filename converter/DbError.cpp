/*
 * Turns a Qt SQL error into the number and text the converter passes around and shows. The number
 * is found by looking for known phrases in the message, so a change in the wording of those
 * messages changes the number. Number 0 means success, which is why each failure gets a nonzero
 * one.
 */
#include "DbError.h"
#include <QSqlError>

namespace {
qint32 numberFor(const QString &text)
{
    if (text.contains(QStringLiteral("no such table"), Qt::CaseInsensitive))
        return DbError::kTableMissing;
    static const char *const invalid[] = {"has no column named", "no such column", "syntax error", "columns but",
                                          "values for", "values were supplied", "incomplete input"};
    for (const char *marker : invalid)
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return DbError::kInvalidStatement;
    // Unmatched messages, such as "database is locked", are general failures.
    return DbError::kFailed;
}
}

DbError DbError::from(const QSqlError &error)
{
    DbError e;
    if (error.type() == QSqlError::NoError)
        return e;
    e.description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // With the driver's tag gone the text can be empty; then the full Qt text is used.
    e.description.remove(QStringLiteral("[SQLite]"));
    e.description = e.description.trimmed();
    if (e.description.isEmpty())
        e.description = error.text();
    e.number = numberFor(e.description);
    return e;
}

DbError DbError::failure(const QString &description, qint32 number)
{
    DbError e;
    e.number = number;
    e.description = description;
    return e;
}

QString DbError::commaText() const { return QString::number(number) + QStringLiteral(", ") + description; }
QString DbError::blankText() const { return QString::number(number) + QLatin1Char(' ') + description; }
