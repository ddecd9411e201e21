/*
 * Turns schema scripts from the program's resources into databases. script() resolves the alias,
 * reads the file and has expandTables() replace its "@table" lines, which in turn calls script()
 * for the scripts they name. apply() cuts the finished text into statements and runs them in one
 * transaction. Both expansion and execution rely on statements(), so scripts must keep to its
 * line-based layout.
 */
#include "TemplateDatabase.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// "schema/aliases.txt": data sources that share another one's script.
const QHash<QString, QString> &compiledAliases()
{
    // Read once, on first use. Without the alias file the map is empty and each name stands for
    // its own script.
    static const QHash<QString, QString> map = [] {
        QFile f(QStringLiteral(":/ombrix/schema/aliases.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return QHash<QString, QString>();
        return TemplateDatabase::aliases(QString::fromUtf8(f.readAll()));
    }();
    return map;
}
}

namespace TemplateDatabase {
QString expandTables(const QString &text, const std::function<QString(const QString &)> &load)
{
    // Captures the script, the table and the optional new name, both names with their brackets:
    // "@table Base [Tank] AS [Old Tank]" gives "Base", "[Tank]" and "[Old Tank]".
    static const QRegularExpression directive(
        QStringLiteral(R"(^@table\s+(\S+)\s+(\[[^\]]+\])(?:\s+AS\s+(\[[^\]]+\]))?\s*$)"));
    QString out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = directive.match(line.trimmed());
        if (!m.hasMatch()) {
            out += line + QLatin1Char('\n');
            continue;
        }
        const QString table = m.captured(2);
        const QString target = m.captured(3).isEmpty() ? table : m.captured(3);
        // The name must be escaped, since its brackets would otherwise be read as a character
        // class.
        const QRegularExpression head(QStringLiteral("^CREATE TABLE (IF NOT EXISTS )?")
                                      + QRegularExpression::escape(table) + QStringLiteral("\\s*\\("));
        QString found;
        for (const QString &stmt : statements(load(m.captured(1)))) {
            const QRegularExpressionMatch h = head.match(stmt);
            if (h.hasMatch()) {
                // The match ends after the opening parenthesis, so the columns are taken over
                // unchanged behind a new head. statements() has removed the semicolon, which is
                // put back here.
                found = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + target + QStringLiteral(" (")
                      + stmt.mid(h.capturedEnd()) + QStringLiteral(";\n");
                break;
            }
        }
        if (found.isEmpty())
            return QString(); // a table that is not there: no script rather than a database without it
        out += found;
    }
    return out;
}

QString script(const QString &name)
{
    QFile f(QStringLiteral(":/ombrix/schema/") + compiledAliases().value(name, name) + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QString::fromUtf8(f.readAll());
    if (!text.contains(QStringLiteral("\n@table")) && !text.startsWith(QStringLiteral("@table")))
        return text;
    // Loading through script() applies aliases and expands "@table" lines in the source script as
    // well.
    return expandTables(text, [](const QString &source) { return script(source); });
}

QHash<QString, QString> aliases(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // simplified() turns tabs and runs of blanks into one blank; lines that do not have
        // exactly two words are ignored.
        if (parts.size() == 2 && !parts[0].startsWith(QLatin1Char('#')))
            out.insert(parts[0], parts[1]);
    }
    return out;
}

QStringList statements(const QString &script)
{
    QStringList out;
    QString current;
    bool inTrigger = false;
    for (const QString &raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Only whole comment lines are dropped. A comment behind SQL stays in the statement, and a
        // semicolon does not end the statement if such a comment follows it on the line.
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        // Recognised only on the first line of a statement, where CREATE TRIGGER must stand
        // together.
        if (current.isEmpty() && line.startsWith(QStringLiteral("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        current += raw + QLatin1Char('\n');
        // The statements in a trigger's body end in semicolons too, so only a line holding just
        // "END;" closes it.
        const bool ends = inTrigger ? line.compare(QStringLiteral("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            current = current.trimmed();
            // Removes the final semicolon; a trigger keeps its "END".
            current.chop(1);
            out.append(current);
            current.clear();
            inTrigger = false;
        }
    }
    // A last statement without a semicolon is still returned.
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

bool apply(QSqlDatabase db, const QString &text, QString *error)
{
    QSqlQuery q(db);
    // Takes SQLite's write lock at the start, so a database locked by another writer fails here,
    // before any statement has run. Scripts must not begin a transaction themselves, as SQLite
    // does not nest them.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QString &stmt : statements(text)) {
        if (!q.exec(stmt)) {
            // The message is read before the rollback, because running another statement on the
            // same query replaces its last error.
            if (error)
                *error = q.lastError().text() + QStringLiteral(" [") + stmt.left(200) + QLatin1Char(']');
            q.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        if (error)
            *error = q.lastError().text();
        // SQLite can leave the transaction open when COMMIT fails, for instance when the database
        // is busy; this ends it and gives up the lock.
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}
}
