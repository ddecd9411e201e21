/*
 * Checks that storage problems reach two places: a list of notices that Take() hands over and
 * empties, and the error log on disk. The tests provoke the same problem repeatedly, compare the
 * notices taken after each round and then count the matching log entries, because a notice comes
 * back in the next round while the log entry does not. The fixture calls Reset() around each test,
 * so that no remembered problem leaks into the next one.
 */
#include "StorageFixture.h"
#include "Paths.h"
#include "StorageNotices.h"
#include "modErrorLog.h"
#include <QDir>

namespace {
class StorageNoticesTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        StorageNotices::Reset();
    }
    void TearDown() override
    {
        StorageNotices::Reset();
        StorageTest::TearDown();
    }
    // Counts occurrences of the text, not lines. A log that cannot be opened counts as 0, so an
    // expected 1 also proves that the file was written.
    int logEntries(const QString &text)
    {
        QFile f(env().path(modErrorLog::GetLogFileName(Paths::programName())));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).count(text) : 0;
    }
    // The failure flag becomes part of the text, so one list comparison checks wording, order and
    // flag together.
    QStringList texts(const QList<StorageNotices::Notice> &notices)
    {
        QStringList out;
        for (const StorageNotices::Notice &n : notices)
            out << n.text + (n.failure ? QStringLiteral(" [failure]") : QString());
        return out;
    }
};
}

TEST_F(StorageNoticesTest, ACaptureFileFailureIsOneNoticePerTakeAndOneLogEntryPerRun)
{
    setContext(2);
    const QString path = CaptureFiles::FilePath(CaptureFiles::inv, kSite);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file belongs
    // Three failing calls in each round give one notice, and six over both rounds give one log
    // entry.
    for (int reply = 0; reply < 2; ++reply) {
        EXPECT_FALSE(CaptureFiles::OpenNew(CaptureFiles::inv));
        EXPECT_FALSE(CaptureFile::WriteLine(QStringLiteral("1,2,3")));
        EXPECT_FALSE(CaptureFiles::OpenNew(CaptureFiles::inv));
        EXPECT_EQ(texts(StorageNotices::Take()), QStringList{"capture file " + path + " cannot be written [failure]"});
    }
    EXPECT_TRUE(StorageNotices::Take().isEmpty());
    EXPECT_EQ(logEntries(path), 1);

    // A missing file the append rule finds is no failure.
    EXPECT_FALSE(CaptureFiles::OpenAppend(CaptureFiles::alh));
    EXPECT_TRUE(StorageNotices::Take().isEmpty());

    // After a reset the next failure is logged again.
    StorageNotices::Reset();
    // Reset() leaves the log file in place, so the count goes from 1 to 2.
    EXPECT_FALSE(CaptureFiles::OpenNew(CaptureFiles::inv));
    EXPECT_TRUE(StorageNotices::AnyFailure(StorageNotices::Take()));
    EXPECT_EQ(logEntries(path), 2);
}

TEST_F(StorageNoticesTest, ATankLookedUpWithoutASetUpRowIsANoticeAndLoggedOncePerSiteAndTank)
{
    addTank(1);
    bool ok = false;
    EXPECT_NE(ombrixdb::GetTankID(kSite, 1, &ok), 0);
    EXPECT_TRUE(StorageNotices::Take().isEmpty());
    for (int reply = 0; reply < 2; ++reply) {
        EXPECT_EQ(ombrixdb::GetTankID(kSite, 2, &ok), 0);
        EXPECT_TRUE(ok); // the key rule: stored under key 0
        ombrixdb::GetTankID(kSite, 2, &ok);
        ombrixdb::GetTankID(kSite, 3, &ok);
        const QList<StorageNotices::Notice> notices = StorageNotices::Take();
        EXPECT_EQ(texts(notices), (QStringList{"tank 2 had no set-up row (stored under tank key 0)",
                                               "tank 3 had no set-up row (stored under tank key 0)"}));
        EXPECT_FALSE(StorageNotices::AnyFailure(notices));
    }
    // The same tank number at another site is a separate case with its own log entry.
    ombrixdb::GetTankID(kSite + 1, 2, &ok);
    StorageNotices::Take();
    EXPECT_EQ(logEntries(QStringLiteral("Tank 2 of site %1 had no set-up row").arg(kSite)), 1);
    EXPECT_EQ(logEntries(QStringLiteral("Tank 2 of site %1 had no set-up row").arg(kSite + 1)), 1);
}
