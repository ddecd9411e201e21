#include "TemplateDatabase.h"
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// "schema/aliases.txt": data sources that share another one's script.
const QHash<QString, QString> &compiledAliases()
{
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
QString script(const QString &name)
{
    QFile f(QStringLiteral(":/ombrix/schema/") + compiledAliases().value(name, name) + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QHash<QString, QString> aliases(const QString &text)
{
    QHash<QString, QString> out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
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
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        if (current.isEmpty() && line.startsWith(QStringLiteral("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        current += raw + QLatin1Char('\n');
        const bool ends = inTrigger ? line.compare(QStringLiteral("END;"), Qt::CaseInsensitive) == 0
                                    : line.endsWith(QLatin1Char(';'));
        if (ends) {
            current = current.trimmed();
            current.chop(1);
            out.append(current);
            current.clear();
            inTrigger = false;
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

bool apply(QSqlDatabase db, const QString &text, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    for (const QString &stmt : statements(text)) {
        if (!q.exec(stmt)) {
            if (error)
                *error = q.lastError().text() + QStringLiteral(" [") + stmt.left(200) + QLatin1Char(']');
            q.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        if (error)
            *error = q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}
}
