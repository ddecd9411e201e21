#include "ReplayFixture.h"
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <sys/syscall.h>

using namespace ReplyBuilder;

namespace {
// True when the process sleeps in the database's busy wait (Linux: its current system call).
bool sleeping(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const long call = f.readAll().split(' ').value(0).toLong();
#ifdef SYS_nanosleep
    if (call == SYS_nanosleep)
        return true;
#endif
    return call == SYS_clock_nanosleep;
}

QByteArray minutes(int count, int tanks)
{
    QByteArray bytes;
    for (int minute = 0; minute < count; ++minute)
        bytes += inventory(tanks, "040305" + dec(10 + minute / 60, 2) + dec(minute % 60, 2));
    return bytes;
}
}

TEST_F(Replay, ProgramsStartingOnANewSiteAtOnceAllStoreAndAddTheSiteOnce)
{
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                        "VALUES (70, 1, 2), (70, 2, 2)"));
    const QString file = writeFile(QStringLiteral("new.bin"), minutes(30, 2));
    const QStringList args{QStringLiteral("--site"), QStringLiteral("70"), QStringLiteral("--mode"), QStringLiteral("1"), file};
    // Holding the write lock, the programs all read that the site is missing and wait to add it.
    ASSERT_TRUE(exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM [Site Setup] WHERE [Site ID] = 70")));
    std::vector<QProcess *> runs;
    for (int i = 0; i < 6; ++i)
        runs.push_back(start(args));
    QElapsedTimer waited;
    waited.start();
    while (!std::all_of(runs.begin(), runs.end(), [](QProcess *p) { return sleeping(p->processId()); })
           && waited.elapsed() < 4000)
        QThread::yieldCurrentThread();
    EXPECT_LT(waited.elapsed(), 4000) << "the programs did not wait for the database";
    ASSERT_TRUE(exec(QStringLiteral("COMMIT")));
    for (QProcess *p : runs) {
        QStringList errors;
        EXPECT_EQ(finish(p, nullptr, &errors), 0) << errors.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("[Site Setup]"), QStringLiteral("[Site ID] = 70")), 1);
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 60);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT [Tank ID], [Date & time] FROM [Inventory Data] "
                                    "GROUP BY [Tank ID], [Date & time] HAVING count(*) > 1)")).toInt(),
              0);
}

// The capture file is a folder (it cannot be opened) or the full device (its lines cannot be written).
TEST_F(Replay, ACaptureFileThatCannotBeWrittenIsLoggedOnceAndNamedOnEachReplyItFailed)
{
    struct Case {
        qint32 site;
        bool device;
    } cases[] = {{71, false}, {72, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, 1, 2), (?, 2, 2)"),
             {c.site, c.site});
        QDir().mkpath(env().path(QStringLiteral("txtfiles")));
        const QString capture = env().path(QStringLiteral("txtfiles/inv%1.txt").arg(c.site, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(c.device ? QFile::link(QStringLiteral("/dev/full"), capture) : QDir().mkpath(capture));
        QStringList lines;
        EXPECT_EQ(finish(start({QStringLiteral("--site"), QString::number(c.site),
                                writeFile(QStringLiteral("cap%1.bin").arg(c.site), minutes(3, 2))}),
                         &lines),
                  1);
        ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
        for (const QString &l : lines)
            EXPECT_EQ(l, "i201 ok, 2 rows written; capture file " + capture + " cannot be written");
        // The rows are stored all the same.
        EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] IN (SELECT [Tank ID] FROM "
                                                                          "[Tank Setup Information] WHERE [Site ID] = ?)"),
                        {c.site}),
                  6);
        EXPECT_EQ(errorLog().count(capture), 1) << errorLog().toStdString();
    }
}

TEST_F(Replay, ATankWithoutASetUpRowIsNamedOnItsRepliesAndLoggedOnce)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (73, '3')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (73, 1, 2)"));
    QStringList lines;
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("73"), QStringLiteral("--mode"), QStringLiteral("1"),
                            writeFile(QStringLiteral("tank2.bin"), minutes(2, 2) + inventory(1, "0403051500"))}),
                     &lines),
              0);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], "i201 ok, 2 rows written; tank 2 had no set-up row (stored under tank key 0)");
    EXPECT_EQ(lines[1], "i201 ok, 2 rows written; tank 2 had no set-up row (stored under tank key 0)");
    EXPECT_EQ(lines[2], "i201 ok, 1 row written");
    // Still stored under the key rule: tank key 0.
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] = 0")), 2);
    const QString log = errorLog();
    EXPECT_EQ(log.count(QStringLiteral("Tank 2 of site 73 had no set-up row")), 1) << log.toStdString();
}
