#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>
#include <string>

// One statement of a schema check: run on a connection; a SELECT may name the text its first value
// must read as; a statement the schema must refuse is marked `refused`.
struct SchemaStep {
    QString sql;
    QVariantList params;
    QVariant expect = QVariant();
    bool refused = false;
};

// A named list of statements that one owning subsystem runs against a fresh database.
struct SchemaCase {
    std::string owner;
    std::string name;
    QList<SchemaStep> steps;
};

inline std::string caseName(const SchemaCase &c) { return c.name; }
inline void PrintTo(const SchemaCase &c, std::ostream *os) { *os << c.owner << ": " << c.name; }

namespace SchemaCheck {
// Runs every step in order on `db`, recording a test failure for each step that does not behave.
void runSteps(QSqlDatabase db, const SchemaCase &c);
// The first value of each row of a query; an empty list (and a test failure) when it fails.
QVariantList column(QSqlDatabase db, const QString &sql, const QVariantList &params = {});
// Table names of the database, without SQLite's own.
QStringList tables(QSqlDatabase db);
// Column names of a table in their order, and "name type" pairs for comparing layouts.
QStringList columnNames(QSqlDatabase db, const QString &table);
QStringList columnLayout(QSqlDatabase db, const QString &table);
// The details of EXPLAIN QUERY PLAN for a statement, every parameter bound as null.
QStringList queryPlan(QSqlDatabase db, const QString &sql);
// Schema scripts of the source tree, by data source name (file name without ".sql", and every
// data source that schema/aliases.txt points at another one's script).
QStringList scriptNames();
QString scriptText(const QString &name);
// Tables a script creates, in script order.
QStringList scriptTables(const QString &text);
// The report databases' base names; each exists as <base>t (terminal program) and <base>s (site manager).
QStringList reportBases();
}
