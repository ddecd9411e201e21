/*
 * Prepares a scheduler test's surroundings and gives it rows to work on and files to read back.
 * Set-up links one fake poller under both program names, shortens the wait steps and fixes the
 * clock; tear-down undoes the process-wide settings. Tests then insert sites and queue rows, write
 * the fake's behaviour to an ini file, and follow what happened through the text files under the
 * test's environment folder.
 */
#include "SchedulerFixture.h"
#include "ActiveProcessList.h"
#include "Clock.h"
#include "LaunchPass.h"
#include "SiteManagerFakes.h"
#include <QDir>
#include <QFile>
#include <QSettings>

void SchedulerTest::SetUp()
{
    QueueTest::SetUp();
    programs = env().path("programs");
    QDir().mkpath(programs);
    for (const char *name : {"ombrix_p", "ombrix_t"})
        QFile::link(SiteManagerFakes::binary(QStringLiteral("fake_poller")), programs + QLatin1Char('/') + QLatin1String(name));
    qputenv("OMBRIX_CHILD_PROGRAM_FOLDER", programs.toLocal8Bit());
    ActiveProcessList::setLineCheckMillis(10);
    LaunchPass::setStepMillis(5);
    // Cuts the time to the whole second: 10:15:07.432 becomes 10:15:07.000.
    const QDateTime now = QDateTime::currentDateTime();
    Clock::set(now.addMSecs(-now.time().msec()));
}

void SchedulerTest::TearDown()
{
    // The variable and both intervals belong to the process, not to this object, so they would
    // carry over into the next test.
    qunsetenv("OMBRIX_CHILD_PROGRAM_FOLDER");
    ActiveProcessList::setLineCheckMillis(1000);
    LaunchPass::setStepMillis(200);
    QueueTest::TearDown();
}

void SchedulerTest::addLinkSite(qint32 id, const QString &label, int connection, int port, bool box, int remove)
{
    // Ports are stored counted from 0, as text, in both port columns: port 1 becomes '0'. A failed
    // insert ends only this helper, not the calling test.
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Type], [DispType], [Connection Type],"
                     " [COM Port], [Modem COM Port], [Site Set Up Collected], [Remove]) VALUES (?, 2, ?, '2', ?, ?, ?, ?, -1, ?)",
                     {id, label, box ? QStringLiteral("1") : QStringLiteral("0"), QString::number(connection), QString::number(port - 1),
                      QString::number(port - 1), remove}));
}

qint64 SchedulerTest::addOpenRow(qint32 site, const QString &dataType, int minutesAgo)
{
    const QDateTime due = Clock::now().addSecs(-60 * minutesAgo);
    exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
         " VALUES (?, ?, ?, '0', 3, 0, 0, 0, ?, '1', 0)",
         {site, due, dataType, due.addDays(-3650)});
    // Relies on the row just inserted having the highest ID.
    return scalar("SELECT max([ID]) FROM [Polling Queue]").toLongLong();
}

void SchedulerTest::behave(qint32 site, const QString &key, const QVariant &value)
{
    QSettings ini(env().path("fake_poller.ini"), QSettings::IniFormat);
    ini.setValue((site ? QStringLiteral("site%1/").arg(site) : QStringLiteral("default/")) + key, value);
    ini.sync();
}

QStringList SchedulerTest::pollerNotes() const
{
    QFile f(const_cast<SchedulerTest *>(this)->env().path("fake_poller.txt"));
    // No file yet counts as no notes, so waitForNote can start before a poller has written.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool SchedulerTest::waitForNote(const QString &note, int ms) const
{
    return SiteManagerFakes::waitUntil([&] {
        // Rereads the file on each try and compares beginnings only: "x 1" also matches "x 12".
        for (const QString &n : pollerNotes())
            if (n.startsWith(note))
                return true;
        return false;
    }, ms);
}

QString SchedulerTest::logText(const QString &name) const
{
    QFile f(const_cast<SchedulerTest *>(this)->env().path("log/" + name + "_log.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QString SchedulerTest::runLog() const
{
    QFile f(const_cast<SchedulerTest *>(this)->env().path("Run.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
