// docs/database.md is the table of contents of every database: each data source and each table of
// its script must stand in it.
#include "SchemaSteps.h"
#include <QFile>
#include <gtest/gtest.h>

TEST(SchemaDoc, ListsEveryTableOfEveryScript)
{
    QFile f(QStringLiteral(OMBRIX_SOURCE_DIR "/docs/database.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(f.readAll());
    const QStringList scripts = SchemaCheck::scriptNames();
    ASSERT_TRUE(scripts.contains(QStringLiteral("Ombrix")));
    for (const QString &script : scripts) {
        EXPECT_TRUE(doc.contains(QStringLiteral("`") + script + QStringLiteral("`"))) << "data source " << script.toStdString();
        const QStringList tables = SchemaCheck::scriptTables(SchemaCheck::scriptText(script));
        EXPECT_FALSE(tables.isEmpty()) << script.toStdString();
        for (const QString &table : tables)
            EXPECT_TRUE(doc.contains(QLatin1Char('[') + table + QLatin1Char(']')))
                << script.toStdString() << ": table " << table.toStdString();
    }
}
