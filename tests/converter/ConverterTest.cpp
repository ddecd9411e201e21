/*
 * Builds SQLite files from SQL scripts and reads them back, for tests that run the converter on
 * real files. Template and old databases both come from makeDatabase, which a test can also run
 * again on an existing file to alter it. The readers build on each other: rowCount asks value, and
 * value asks rows. Every read opens its own connection, so a test sees what a run has committed to
 * the file and not what the driver still holds.
 */
#include "ConverterTest.h"
#include "DBAccess.h"
#include "TemplateDatabase.h"
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

void ConverterTest::makeDatabase(const QString &path, const QString &script)
{
    DBAccess::Connection cn(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(path));
    DbError error;
    // A fatal assertion leaves only this helper; the calling test goes on with whatever file there
    // is.
    ASSERT_TRUE(cn.open(&error)) << error.description.toStdString();
    QString why;
    ASSERT_TRUE(TemplateDatabase::apply(cn.db(), script, &why)) << why.toStdString();
}

QString ConverterTest::fixture(const QString &name)
{
    QFile f(QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/converter/") + name);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString ConverterTest::freshTemplate(const QString &name)
{
    const QString path = env().path(name);
    makeDatabase(path, TemplateDatabase::script(QStringLiteral("Ombrix")));
    return path;
}

QString ConverterTest::oldDatabase(const QString &fixtureName, const QString &name)
{
    const QString path = env().path(name.isEmpty() ? fixtureName + QStringLiteral(".db") : name);
    makeDatabase(path, fixture(fixtureName));
    return path;
}

QList<QVariantList> ConverterTest::rows(const QString &file, const QString &sql, const QVariantList &params)
{
    DBAccess::Connection cn(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(file));
    DbError error;
    QList<QVariantList> out;
    if (!cn.open(&error))
        return out;
    QSqlQuery q;
    // ExecuteCommand returns true on failure, the reverse of open().
    if (DBAccess::ExecuteCommand(sql, cn, &error, params, &q)) {
        ADD_FAILURE() << sql.toStdString() << ": " << error.description.toStdString();
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

QVariant ConverterTest::value(const QString &file, const QString &sql, const QVariantList &params)
{
    const QList<QVariantList> r = rows(file, sql, params);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

int ConverterTest::rowCount(const QString &file, const QString &table, const QString &where)
{
    // Brackets are needed as table names contain blanks. Both texts go into one arg() call, so a
    // %1 inside a condition is not replaced.
    return value(file, QStringLiteral("SELECT count(*) FROM [%1] %2").arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where)).toInt();
}

QByteArray ConverterTest::bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
