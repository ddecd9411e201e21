/*
 * Runs SQL on a given connection and turns the outcome into test results, and reads the layout of
 * a database or of the schema scripts for comparison. Database calls share one helper that
 * prepares, binds and executes, and the catalogue readers are thin queries on top of column(). The
 * script functions need no connection, since they work on the source tree or on a text passed in.
 * Failures are recorded in the running test, so the functions that touch a connection belong
 * inside a test body.
 */
#include "SchemaSteps.h"
#include "OmbrixADODB.h"
#include "TemplateDatabase.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Gives false both when the text does not prepare, as with an unknown column, and when execution
// fails, as with a broken constraint. The caller owns the query and reads its rows or its last
// error afterwards.
bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : params)
        q.addBindValue(OmbrixADODB::sqlValue(v));
    return q.exec();
}
}

namespace SchemaCheck {
void runSteps(QSqlDatabase db, const SchemaCase &c)
{
    int n = 0;
    for (const SchemaStep &step : c.steps) {
        ++n;
        // The trace adds the owner, the step number counted from 1 and the SQL to any failure
        // raised in this round.
        SCOPED_TRACE(c.owner + " step " + std::to_string(n) + ": " + step.sql.toStdString());
        QSqlQuery q(db);
        const bool ok = prepareAndRun(q, step.sql, step.params);
        // Both kinds of failure in prepareAndRun count as a refusal, and the steps after it still
        // run.
        if (step.refused) {
            EXPECT_FALSE(ok) << "the schema accepted a statement it must refuse";
            continue;
        }
        // ASSERT leaves runSteps, so a statement that fails ends the case: later steps build on
        // its rows. A wrong value below only records a failure and goes on.
        ASSERT_TRUE(ok) << q.lastError().text().toStdString();
        if (!step.expect.isValid())
            continue;
        ASSERT_TRUE(q.next()) << "no row";
        // Both sides are compared as text, so the number 1 matches "1", while "0012" keeps its
        // zeros and differs from 12.
        EXPECT_EQ(q.value(0).toString().toStdString(), step.expect.toString().toStdString());
    }
}

QVariantList column(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    QVariantList out;
    QSqlQuery q(db);
    if (!prepareAndRun(q, sql, params)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return out;
    }
    while (q.next())
        out.append(q.value(0));
    return out;
}

QStringList tables(QSqlDatabase db)
{
    QStringList out;
    // On a newly built database the rowid order is the order in which the tables were created.
    for (const QVariant &v : column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                      " AND name NOT LIKE 'sqlite_%' ORDER BY rowid")))
        out.append(v.toString());
    return out;
}

QStringList columnNames(QSqlDatabase db, const QString &table)
{
    QStringList out;
    for (const QVariant &v : column(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        out.append(v.toString());
    return out;
}

QStringList columnLayout(QSqlDatabase db, const QString &table)
{
    QStringList out;
    // Names are lowered and types raised, so layouts that differ only in letter case compare as
    // equal.
    for (const QVariant &v : column(db, QStringLiteral("SELECT lower(name) || ' ' || upper(type) FROM pragma_table_info(?)"
                                                      " ORDER BY cid"), {table}))
        out.append(v.toString());
    return out;
}

QStringList queryPlan(QSqlDatabase db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    QVariantList nulls;
    // One null is bound for each question mark in the text, so a question mark inside a literal
    // would be counted as well.
    for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
        nulls.append(QVariant());
    if (!prepareAndRun(q, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, nulls)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return out;
    }
    while (q.next())
        out.append(q.value(3).toString());
    return out;
}

static QString schemaFolder() { return QStringLiteral(OMBRIX_SOURCE_DIR "/shared/foundation/schema"); }

// aliases.txt: data sources that load another one's script.
static QHash<QString, QString> scriptAliases()
{
    QFile f(schemaFolder() + QStringLiteral("/aliases.txt"));
    // An unreadable alias file yields no aliases, and scriptNames() then lists only the script
    // files.
    return f.open(QIODevice::ReadOnly) ? TemplateDatabase::aliases(QString::fromUtf8(f.readAll())) : QHash<QString, QString>();
}

QStringList scriptNames()
{
    QStringList out;
    for (const QString &f : QDir(schemaFolder()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        out.append(f.chopped(4));
    out.append(scriptAliases().keys());
    // Keys come out of the hash in no fixed order, so the joined list is sorted.
    out.sort();
    return out;
}

QString scriptText(const QString &name)
{
    // As the programs load it: aliases followed, "@table" lines expanded.
    return TemplateDatabase::script(name);
}

QStringList scriptTables(const QString &text)
{
    // A bracketed name such as [Polling Queue] lands in group 1, a plain one such as EmailList in
    // group 2. Only white space may come before CREATE on its line, so a commented-out statement
    // is not matched.
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE TABLE (?:IF NOT EXISTS )?(?:\[([^\]]+)\]|(\w+)))"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.append(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    return out;
}

QStringList reportBases()
{
    return {QStringLiteral("Dpxadj"), QStringLiteral("Almhist"), QStringLiteral("Dpxper"), QStringLiteral("Deliver"),
            QStringLiteral("MDDeliv"), QStringLiteral("Inventr"), QStringLiteral("ShiftIn"), QStringLiteral("MDInvent"),
            QStringLiteral("Linetst"), QStringLiteral("Sensor"), QStringLiteral("Tankset"), QStringLiteral("MDTankSt"),
            QStringLiteral("Tanktst"), QStringLiteral("JQXset"), QStringLiteral("TnkrLd"), QStringLiteral("VacSens"),
            QStringLiteral("ZSLDTst")};
}
}
