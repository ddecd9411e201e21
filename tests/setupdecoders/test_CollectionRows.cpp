/*
 * Runs AppendCollectionEdit against the fixture's database, once where the insert works and once
 * where it is always refused. The return value, the prompts, the pauses and the log files show the
 * outcome.
 */
#include "OmbrixFixture.h"
#include "ombrixdbCollection.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

// The collection-type row writers as the schedule editor uses them.
class CollectionRows : public OmbrixTest {};

TEST_F(CollectionRows, ScratchRowKeysAbove16BitsComeBackWhole)
{
    // The next key is 70001, which does not fit in 16 bits: cut down it would come back as 70001 -
    // 65536 = 4465.
    ASSERT_TRUE(exec("INSERT INTO [Collection-Type Edit Setup] ([ID], [Collection Type Id], [Label]) VALUES (70000, 5, 'old')"));
    QVariant time = QStringLiteral("12:00 AM");
    const qint64 id = ombrixdb::AppendCollectionEdit(5, "new", "0", 1, 3, "5", "5", time, "0", 0, "00");
    EXPECT_EQ(id, 70001);
    EXPECT_EQ(scalar("SELECT [Label] FROM [Collection-Type Edit Setup] WHERE [ID] = ?", {id}).toString(), "new");
}

TEST_F(CollectionRows, AStepThatKeepsFailingIsReportedOnceAfterTheTenthTry)
{
    // The trigger aborts each insert, so no retry can succeed.
    ASSERT_TRUE(exec("CREATE TRIGGER refuse BEFORE INSERT ON [Collection-Type Edit Setup] BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QVariant time = QStringLiteral("08:00 AM");
    EXPECT_EQ(ombrixdb::AppendCollectionEdit(5, "x", "0", 1, 3, "5", "5", time, "0", 0, "00"), -99);
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("ombrixDB"));
    EXPECT_TRUE(env().prompts[0].contains("AppendCollectionEdit"));
    // Ten tries have nine gaps between them; there is no pause after the last one.
    EXPECT_EQ(env().pauses.size(), 9);
    for (int ms : env().pauses) {
        EXPECT_GE(ms, 100);
        EXPECT_LE(ms, 2599);
    }
    QString log;
    QDirIterator it(env().path("log"), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) log += QString::fromLatin1(f.readAll());
    }
    EXPECT_TRUE(log.contains("ombrixDB:AppendCollectionEdit")) << log.toStdString();
}
