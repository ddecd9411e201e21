#include "PreparedStatements.h"
#include "OmbrixADODB.h"
#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <memory>

namespace {
// Texts built with names in them vary; past this many the cache starts again.
constexpr int kMaxStatements = 256;

struct Cache {
    const QSqlDriver *driver = nullptr;
    QHash<QString, std::shared_ptr<QSqlQuery>> statements;
};

Cache &cache()
{
    static Cache c;
    return c;
}
}

namespace PreparedStatements {
QSqlQuery *run(const QString &sql, const QVariantList &params, QSqlError *error)
{
    Cache &c = cache();
    QSqlDatabase db = OmbrixADODB::MainConnection();
    if (c.driver != db.driver() || c.statements.size() >= kMaxStatements) {
        c.statements.clear();
        c.driver = db.driver();
    }
    std::shared_ptr<QSqlQuery> &slot = c.statements[sql];
    if (!slot) {
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            if (error)
                *error = q->lastError();
            c.statements.remove(sql);
            return nullptr;
        }
        slot = q;
    }
    // Held here: a statement run inside this one (none today) cannot drop it while it runs.
    const std::shared_ptr<QSqlQuery> q = slot;
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, OmbrixADODB::sqlValue(params[i]));
    if (!q->exec()) {
        if (error)
            *error = q->lastError();
        q->finish();
        return nullptr;
    }
    return q.get();
}

void clear()
{
    cache().statements.clear();
    cache().driver = nullptr;
}
}
