// A run's hold on a site: the claim of its due rows in one statement, and the lock file that
// tells a live holder from one that died without its clean-up.
#include "PollDB.h"
#include "QueueFixture.h"
#include "SiteRunLock.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

class SiteClaim : public QueueTest {};

// The first claim takes every due row of the site, exhausted ones included, and nothing else; a
// second finds the site held and changes nothing; once the marks are freed it may claim again.
TEST_F(SiteClaim, OnlyTheFirstClaimOfASiteTakesItsDueRows)
{
    const qint64 a = addQueueRow(8, "2026-12-14 09:00:00", "5");
    const qint64 b = addQueueRow(8, "2026-12-14 09:30:00", "1", "1", 0, 0, 1); // exhausted
    const qint64 later = addQueueRow(8, "2026-12-14 11:00:00", "4");
    const qint64 other = addQueueRow(9, "2026-12-14 09:00:00", "5");
    freeze("2026-12-14 10:00:00");
    EXPECT_FALSE(PollDB::IsSiteInProcess(8));
    EXPECT_EQ(PollDB::ClaimSiteItems(8), 2);
    EXPECT_TRUE(PollDB::IsSiteInProcess(8));
    EXPECT_EQ(count("[Polling Queue]", "[Poll in Process] = 1"), 2);
    for (qint64 id : {a, b})
        EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 1) << id;
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {later}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {other}).toInt(), 0);

    // A row that became due meanwhile is not taken by a second run while the site is held.
    freeze("2026-12-14 11:30:00");
    const QString before = queueRows().join(',') + scalar("SELECT group_concat([Last Attempt]) FROM [Polling Queue]").toString();
    EXPECT_EQ(PollDB::ClaimSiteItems(8), 0);
    EXPECT_EQ(queueRows().join(',') + scalar("SELECT group_concat([Last Attempt]) FROM [Polling Queue]").toString(), before);
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {later}).toInt(), 0);
    EXPECT_EQ(PollDB::ClaimSiteItems(9), 1); // another site is its own

    EXPECT_TRUE(PollDB::ClearSiteInProcess(8));
    EXPECT_EQ(PollDB::ClaimSiteItems(8), 3);
    // Nothing due: nothing taken.
    EXPECT_EQ(PollDB::ClaimSiteItems(10), 0);
}

class RunLock : public QueueTest {
protected:
    QString file(qint32 site) const { return QDir(SiteRunLock::folder()).filePath(QString::number(site) + ".lock"); }
};

// One holder per site: a second is refused and told who holds it; an orderly end leaves the file
// empty, so the next holder takes it plainly; a file left naming a process tells of a dead holder.
TEST_F(RunLock, OneHolderPerSiteAndADeadHolderIsRecognised)
{
    SiteRunLock first;
    ASSERT_EQ(first.take(12), SiteRunLock::Outcome::Taken) << first.error().toStdString();
    EXPECT_TRUE(first.held());
    SiteRunLock second;
    EXPECT_EQ(second.take(12), SiteRunLock::Outcome::HeldByLiveRun);
    EXPECT_EQ(second.otherHolder(), qint64(::getpid()));
    EXPECT_FALSE(second.held());
    SiteRunLock otherSite;
    EXPECT_EQ(otherSite.take(13), SiteRunLock::Outcome::Taken);

    first.release();
    QFile f(file(12));
    EXPECT_EQ(f.size(), 0);
    EXPECT_EQ(second.take(12), SiteRunLock::Outcome::Taken);
    second.release();

    // As a holder killed before its clean-up leaves it (the kernel has let go of its lock).
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4242\n");
    f.close();
    SiteRunLock next;
    EXPECT_EQ(next.take(12), SiteRunLock::Outcome::TakenFromDeadHolder);
    EXPECT_EQ(next.otherHolder(), 4242);
    EXPECT_EQ((QFileInfo(SiteRunLock::folder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)).toInt(), 0);
}
