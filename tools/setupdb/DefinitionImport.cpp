/*
 * Turns a restricted SQL script into prepared statements and runs them in file order. split cuts
 * the text into statements with their line numbers, two patterns sort these into deletes and
 * inserts, and tuples parses the literals into values. Table and column names are compared with
 * what the connected database reports, and the SQL that runs is composed anew from the checked
 * parts. The whole file becomes a list of Steps before the transaction begins, so a syntax fault
 * in its last line is found before the first change.
 */
#include "DefinitionImport.h"
#include "OmbrixADODB.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace DefinitionImport {
namespace {
struct Statement {
    int line = 0;
    QString text;
};

// Statements end at a ';' outside quotes; "--" starts a comment outside quotes.
QList<Statement> split(const QString &text)
{
    QList<Statement> out;
    Statement cur;
    int line = 1;
    // Every quote toggles this. A doubled quote inside a text toggles it twice and leaves it as it
    // was, so the ';' in 'it''s; so' does not end the statement.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quoted && c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-')) {
            while (i < text.size() && text.at(i) != QLatin1Char('\n'))
                ++i;
            // The inner loop stopped on the line break. Stepping back lets the outer loop visit
            // it, so the line is counted and the words before and after the comment stay apart.
            --i;
            continue;
        }
        // Counted inside quotes too, or a text spanning several lines would shift the numbers of
        // the statements after it.
        if (c == QLatin1Char('\n'))
            ++line;
        if (cur.text.trimmed().isEmpty() && !c.isSpace())
            cur.line = line;
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(';') && !quoted) {
            if (!cur.text.trimmed().isEmpty())
                out << Statement{cur.line, cur.text.trimmed()};
            cur = Statement();
            continue;
        }
        cur.text += c;
    }
    // The last statement may lack its ';'. After an unclosed quote the rest of the file ends up
    // here as one statement.
    if (!cur.text.trimmed().isEmpty())
        out << Statement{cur.line, cur.text.trimmed()};
    return out;
}

QString bare(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// The literal tuples of a VALUES list: numbers, 'texts' ('' inside) and NULL.
bool tuples(const QString &text, QList<QVariantList> &out, QString &fault)
{
    // Moves forward only; each branch leaves it just behind what it has read. "(1, 'a'), (2,
    // NULL)" gives two rows of two values, while "()" is refused because ')' starts no value.
    int i = 0;
    auto skip = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    for (;;) {
        skip();
        if (i >= text.size() || text.at(i) != QLatin1Char('(')) {
            fault = QStringLiteral("a list of values in parentheses is expected after VALUES");
            return false;
        }
        ++i;
        QVariantList row;
        for (;;) {
            skip();
            if (i < text.size() && text.at(i) == QLatin1Char('\'')) {
                QString s;
                // The loop has no end condition of its own: the closing quote is the good way out,
                // and reaching the end of the text is a fault.
                for (++i;; ++i) {
                    if (i >= text.size()) {
                        fault = QStringLiteral("a quoted text is not closed");
                        return false;
                    }
                    if (text.at(i) == QLatin1Char('\'')) {
                        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                            s += QLatin1Char('\'');
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    s += text.at(i);
                }
                row << s;
            } else if (text.mid(i, 4).compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                row << QVariant();
                // Just these four characters are consumed. For "NULLX" the X then fails the test
                // for ',' or ')' below.
                i += 4;
            } else {
                // The pattern is anchored with '^', so it is given the text from the current
                // position on. Of "12abc" it takes "12", and the 'a' fails the separator test.
                const QRegularExpressionMatch m = number.match(text.mid(i));
                if (!m.hasMatch()) {
                    fault = QStringLiteral("\"%1\" is not a number, a 'text' or NULL").arg(text.mid(i, 20).section(QLatin1Char(','), 0, 0));
                    return false;
                }
                const QString n = m.captured();
                // A point or an exponent makes the value a double: "12" is kept as an integer,
                // "12.0" and "1e3" become doubles.
                row << (n.contains(QLatin1Char('.')) || n.contains(QLatin1Char('e'), Qt::CaseInsensitive) ? QVariant(n.toDouble())
                                                                                                           : QVariant(n.toLongLong()));
                i += int(n.size());
            }
            skip();
            if (i < text.size() && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            if (i < text.size() && text.at(i) == QLatin1Char(')')) {
                ++i;
                break;
            }
            fault = QStringLiteral("',' or ')' is expected between the values");
            return false;
        }
        out << row;
        skip();
        if (i >= text.size())
            return true;
        if (text.at(i) != QLatin1Char(',')) {
            fault = QStringLiteral("',' is expected between the lists of values");
            return false;
        }
        ++i;
    }
}

Result failed(const QString &text) { return Result{false, 0, text}; }
}

Result importFile(QSqlDatabase db, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return failed(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
    const QString text = QString::fromUtf8(f.readAll());

    // The tables of the definition database and their columns, as the database has them.
    QHash<QString, QSet<QString>> columns; // lower-case names
    // Leads from the lower-case name to the database's own spelling, which the composed SQL uses
    // whatever case the file has.
    QHash<QString, QString> spelling;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")))
            return failed(QStringLiteral("cannot read the tables of \"Trellon\": ") + q.lastError().text());
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString &t : tables) {
            QSqlQuery c(db);
            if (!c.exec(QStringLiteral("PRAGMA table_info([%1])").arg(t)))
                return failed(QStringLiteral("cannot read the columns of [%1]: ").arg(t) + c.lastError().text());
            // Column 1 of the table_info result is the column's name.
            while (c.next())
                columns[t.toLower()].insert(c.value(1).toString().toLower());
            spelling.insert(t.toLower(), t);
        }
    }

    // Anchored at both ends, so a DELETE with a WHERE clause does not match and is refused.
    static const QRegularExpression del(QStringLiteral("^DELETE\\s+FROM\\s+(\\[[^\\]]+\\]|\\w+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Group 2 is the conflict word, 3 the table, 4 the column list and 5 everything after VALUES.
    // The dot has to match line breaks, since the lists of values may run over many lines.
    static const QRegularExpression ins(
        QStringLiteral("^INSERT\\s+(OR\\s+(REPLACE|IGNORE)\\s+)?INTO\\s+(\\[[^\\]]+\\]|\\w+)\\s*\\(([^()]*)\\)\\s*VALUES\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    struct Step {
        int line;
        QString sql;
        // Empty for a DELETE. An INSERT has at least one row, because tuples succeeds only after
        // adding one; the loop that runs the steps tells the two apart by this.
        QList<QVariantList> rows;
    };
    QList<Step> steps;
    for (const Statement &s : split(text)) {
        auto bad = [&](const QString &why) { return failed(QStringLiteral("line %1: %2").arg(s.line).arg(why)); };
        QRegularExpressionMatch m = del.match(s.text);
        if (m.hasMatch()) {
            const QString table = bare(m.captured(1)).toLower();
            if (!columns.contains(table))
                return bad(QStringLiteral("[%1] is not a table of the definition database").arg(bare(m.captured(1))));
            steps << Step{s.line, QStringLiteral("DELETE FROM [%1]").arg(spelling.value(table)), {}};
            continue;
        }
        m = ins.match(s.text);
        if (!m.hasMatch())
            return bad(QStringLiteral("only \"DELETE FROM [Table]\" and \"INSERT INTO [Table] ([Column], ...) VALUES "
                                      "(...)\" are taken: \"%1\"").arg(s.text.left(60).simplified()));
        const QString table = bare(m.captured(3)).toLower();
        if (!columns.contains(table))
            return bad(QStringLiteral("[%1] is not a table of the definition database").arg(bare(m.captured(3))));
        QStringList names;
        // An empty entry, as after a trailing comma, is looked up like any other name and refused.
        for (const QString &c : m.captured(4).split(QLatin1Char(','))) {
            const QString name = bare(c);
            if (!columns.value(table).contains(name.toLower()))
                return bad(QStringLiteral("[%1] is not a column of [%2]").arg(name, spelling.value(table)));
            names << QLatin1Char('[') + name + QLatin1Char(']');
        }
        Step step{s.line, QString(), {}};
        QString fault;
        if (!tuples(m.captured(5), step.rows, fault))
            return bad(fault);
        // Each list is compared, so "(1, 2), (3)" for two columns is refused here and not by the
        // database.
        for (const QVariantList &row : step.rows)
            if (row.size() != names.size())
                return bad(QStringLiteral("%1 values for %2 columns").arg(row.size()).arg(names.size()));
        const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        // For two columns this gives, for example, "INSERT OR IGNORE INTO [T] ([A], [B]) VALUES
        // (?, ?)". One arg call takes all four parts, so a "%1" inside a name is not mistaken for
        // a place to fill.
        step.sql = QStringLiteral("INSERT %1INTO [%2] (%3) VALUES (%4)")
                       .arg(m.captured(2).isEmpty() ? QString() : QStringLiteral("OR %1 ").arg(m.captured(2).toUpper()),
                            spelling.value(table), names.join(QStringLiteral(", ")), marks);
        steps << step;
    }

    QSqlQuery q(db);
    auto rollBack = [&](const QString &what) {
        const QString why = what + QStringLiteral(": ") + q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return failed(why);
    };
    // A file with nothing but comments has no steps; it still gets here and succeeds with 0 rows.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return rollBack(QStringLiteral("cannot start the import"));
    int stored = 0;
    // File order matters: a DELETE followed by INSERTs reloads a table.
    for (const Step &s : steps) {
        if (s.rows.isEmpty()) {
            if (!q.exec(s.sql))
                return rollBack(QStringLiteral("line %1: cannot be run").arg(s.line));
            continue;
        }
        for (const QVariantList &row : s.rows) {
            q.prepare(s.sql);
            for (const QVariant &v : row)
                q.addBindValue(OmbrixADODB::sqlValue(v));
            if (!q.exec())
                return rollBack(QStringLiteral("line %1: cannot be stored").arg(s.line));
            // Counts the row inserts that ran without an error; deletes add nothing.
            ++stored;
        }
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return rollBack(QStringLiteral("cannot store the import"));
    return Result{true, stored, QString()};
}
}
