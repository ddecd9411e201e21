#include "PreparedStatements.h"
#include "OmbrixADODB.h"
#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <memory>

namespace {
// Texts built with names in them vary; past this many the cache starts again.
constexpr int kMaxStatements = 256;

struct Statement {
    QSqlQuery query;
    int marks = 0; // its "?" marks, bound by name
};

struct Cache {
    const QSqlDriver *driver = nullptr;
    QHash<QString, std::shared_ptr<Statement>> statements;
};

// Qt formats a name for every value bound by position; bound by a name made once, a statement of
// many values binds several times faster. The names ":v0", ":v1", ... stand for the statement's
// "?" marks (outside quotes and bracketed names), which Qt turns back into marks for the driver.
QString namedMarks(const QString &sql, int *marks)
{
    QString out;
    out.reserve(sql.size() + 64);
    QChar closing;
    *marks = 0;
    for (const QChar ch : sql) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            closing = ch;
        } else if (ch == u'[') {
            closing = u']';
        } else if (ch == u'?') {
            out += QStringLiteral(":v") + QString::number((*marks)++);
            continue;
        }
        out += ch;
    }
    return out;
}

const QString &markName(int i)
{
    static QStringList names;
    while (names.size() <= i)
        names << QStringLiteral(":v") + QString::number(names.size());
    return names[i];
}

// By connection name; never destroyed, so that no statement outlives its driver at exit.
QHash<QString, Cache> &caches()
{
    static auto *all = new QHash<QString, Cache>;
    return *all;
}

Cache &cache(const QString &connectionName) { return caches()[connectionName]; }

quint64 g_generation = 0;
}

namespace PreparedStatements {
QSqlQuery *run(const QString &sql, const QVariantList &params, QSqlError *error)
{
    return run(OmbrixADODB::MainConnection(), sql, params, error);
}

QSqlQuery *run(const QSqlDatabase &db, const QString &sql, const QVariantList &params, QSqlError *error)
{
    if (const std::optional<ErrorReport::Failure> injected = OmbrixADODB::injectedFault(sql)) {
        if (error)
            *error = QSqlError(injected->description, QString(), QSqlError::StatementError,
                               QString::number(-injected->number));
        return nullptr;
    }
    Cache &c = cache(db.connectionName());
    if (c.driver != db.driver() || c.statements.size() >= kMaxStatements) {
        c.statements.clear();
        c.driver = db.driver();
        ++g_generation;
    }
    std::shared_ptr<Statement> &slot = c.statements[sql];
    if (!slot) {
        auto st = std::make_shared<Statement>(Statement{QSqlQuery(db), 0});
        st->query.setForwardOnly(true);
        if (!st->query.prepare(namedMarks(sql, &st->marks))) {
            if (error)
                *error = st->query.lastError();
            c.statements.remove(sql);
            return nullptr;
        }
        slot = st;
    }
    // Held here: a statement run inside this one (none today) cannot drop it while it runs.
    const std::shared_ptr<Statement> st = slot;
    QSqlQuery *q = &st->query;
    for (int i = 0; i < params.size(); ++i) {
        if (i < st->marks)
            q->bindValue(markName(i), OmbrixADODB::sqlValue(params[i]));
        else
            q->bindValue(i, OmbrixADODB::sqlValue(params[i]));
    }
    if (!q->exec()) {
        if (error)
            *error = q->lastError();
        q->finish();
        return nullptr;
    }
    return q;
}

void clear()
{
    caches().clear();
    ++g_generation;
}

void clear(const QString &connectionName)
{
    Cache &c = cache(connectionName);
    c.statements.clear();
    c.driver = nullptr;
    ++g_generation;
}

quint64 generation() { return g_generation; }
}
