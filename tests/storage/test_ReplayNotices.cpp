/*
 * Runs the replay program under conditions that disturb storing: several programs on one new site,
 * capture files that cannot be written, a tank without a set-up row, and a full disk. Each test
 * prepares the database through its own connection, starts the program on a generated file of
 * inventory replies, and compares the exit status and the line printed for each reply with the
 * rows found afterwards. The first test also depends on timing: it holds the write lock until all
 * programs are seen waiting for it.
 */
#include "ReplayFixture.h"
#include "OmbrixADODB.h"
#include <QTemporaryDir>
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
    // The file starts with the number of the system call the process is blocked in. For a process
    // that is not blocked it reads "running", which toLong turns into 0 and which matches neither
    // number below.
    const long call = f.readAll().split(' ').value(0).toLong();
#ifdef SYS_nanosleep
    // Not every Linux platform defines this older call, hence the preprocessor check.
    if (call == SYS_nanosleep)
        return true;
#endif
    return call == SYS_clock_nanosleep;
}

// Makes one reply a minute from 10:00 on 5 March 2004, each with the given number of tanks; minute
// 61 is dated 0403051101. The count must stay at or below 840, or the hour would pass 23.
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
    // 30 replies with 2 tanks each make 60 rows, and each of the six programs reads all of them.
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
    // The lock may be released only when all six programs sleep in the same pass. Released
    // earlier, it would let one program add the site before another had looked for it, and the
    // race would not be tested. The time limit keeps the loop from running for ever.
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
    // Six programs with the same 60 rows would leave 360 if repeats were stored.
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 60);
    // The total alone could hide one row stored twice and another one lost, so repeated pairs of
    // tank and time are counted too.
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
        // The site number is padded to five digits: site 71 gives inv00071.txt.
        const QString capture = env().path(QStringLiteral("txtfiles/inv%1.txt").arg(c.site, 5, 10, QLatin1Char('0')));
        // Opening the link to /dev/full succeeds and writing to it fails for want of space,
        // whereas the folder already fails on opening. The two cases thus reach both places where
        // the program can notice the trouble.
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
        // Three replies failed on this file, but its path may be logged once only. Each case has
        // its own path, so the first one's entry does not count in the second.
        EXPECT_EQ(errorLog().count(capture), 1) << errorLog().toStdString();
    }
}

TEST_F(Replay, ATankWithoutASetUpRowIsNamedOnItsRepliesAndLoggedOnce)
{
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (73, '3')"));
    // Tank 2 is left out on purpose; the first two replies hold tanks 1 and 2, the last one tank 1
    // only.
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (73, 1, 2)"));
    QStringList lines;
    EXPECT_EQ(finish(start({QStringLiteral("--site"), QStringLiteral("73"), QStringLiteral("--mode"), QStringLiteral("1"),
                            writeFile(QStringLiteral("tank2.bin"), minutes(2, 2) + inventory(1, "0403051500"))}),
                     &lines),
              0);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], "i201 ok, 2 rows written; tank 2 had no set-up row (stored under tank key 0)");
    EXPECT_EQ(lines[1], "i201 ok, 2 rows written; tank 2 had no set-up row (stored under tank key 0)");
    // Tank 2 is not in this reply, so the notice must not carry over from the replies before it.
    EXPECT_EQ(lines[2], "i201 ok, 1 row written");
    // Still stored under the key rule: tank key 0.
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]"), QStringLiteral("[Tank ID] = 0")), 2);
    const QString log = errorLog();
    EXPECT_EQ(log.count(QStringLiteral("Tank 2 of site 73 had no set-up row")), 1) << log.toStdString();
}

namespace {
// A small loop-mounted filesystem (root only; none where the machine does not allow it).
class SmallFilesystem {
public:
    // Any step that fails leaves m_mounted false, and the mount is not tried when mkfs.ext4 fails.
    // The option -m 0 keeps no blocks back for root, so full means the same for every user.
    explicit SmallFilesystem(const QString &folder) : m_image(folder + QStringLiteral("/fs.img")), m_mount(folder + QStringLiteral("/fs"))
    {
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(16 * 1024 * 1024))
            return;
        image.close();
        QDir().mkpath(m_mount);
        m_mounted = run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("0"), m_image})
                 && run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), m_image, m_mount});
    }
    ~SmallFilesystem()
    {
        // The lazy unmount detaches the folder even while a file on it is still open, as after a
        // test that ended early.
        if (m_mounted)
            run(QStringLiteral("umount"), {QStringLiteral("-l"), m_mount});
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_mount + QLatin1Char('/') + name; }
    // Writes a file until the filesystem is full.
    void fill()
    {
        QFile filler(path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush hands each block to the system at once; without it QFile's buffer would accept
        // blocks that no longer fit. The file stays after closing and goes on holding the space.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void unfill() { QFile::remove(path(QStringLiteral("filler"))); }

private:
    static bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A program that is not installed also ends here as false, so the test is skipped on such
        // a machine and does not fail.
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString m_image, m_mount;
    bool m_mounted = false;
};
}

// On a full filesystem no reply is reported stored: each says its rows could not be stored, the
// exit status says the run failed, and the database holds none of them.
TEST_F(Replay, OnAFullFilesystemNoReplyIsReportedStored)
{
    QTemporaryDir folder;
    // Declared after the temporary folder and so destroyed before it: the filesystem is unmounted
    // before the folder around it is deleted.
    SmallFilesystem fs(folder.path());
    if (!fs.mounted())
        GTEST_SKIP() << "no loop mount on this machine";
    exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType]) VALUES (71, 'Full', '1', '0')"));
    exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                        "VALUES (71, 1, 2), (71, 2, 2), (71, 3, 2), (71, 4, 2)"));
    const QString file = writeFile(QStringLiteral("full.bin"), minutes(50, 4));
    const QString db = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    // Only the database file itself is copied, so the connection is closed first.
    OmbrixADODB::CloseConnection();
    ASSERT_TRUE(QFile::copy(db, fs.path(QStringLiteral("Ombrix.db"))));
    // Open on the small filesystem: the journal files exist before it fills.
    ASSERT_TRUE(OmbrixADODB::OpenConnection(fs.path(QStringLiteral("Ombrix.db"))));
    ASSERT_EQ(count(QStringLiteral("[Inventory Data]")), 0);
    fs.fill();
    QStringList lines;
    QStringList errors;
    const int code = finish(start({QStringLiteral("--site"), QStringLiteral("71"), QStringLiteral("--mode"),
                                   QStringLiteral("1"), file}),
                            &lines, &errors);
    // Space is given back before the checks, so the count below does not run on a full disk.
    fs.unfill();
    EXPECT_EQ(code, 1) << errors.join(QLatin1Char('|')).toStdString();
    // One line for each of the 50 replies: the program goes on after the first one that cannot be
    // stored.
    ASSERT_EQ(lines.size(), 50) << lines.join(QLatin1Char('|')).toStdString();
    for (const QString &line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("i201 rejected: its rows could not be stored, 0 rows written")))
            << line.toStdString();
    EXPECT_EQ(count(QStringLiteral("[Inventory Data]")), 0);
    // The open database lies on the small filesystem, which is unmounted when the test returns.
    OmbrixADODB::CloseConnection();
}
