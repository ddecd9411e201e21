/*
 * Drives whole poller runs for tests: it writes database rows and prepared replies, runs the
 * console simulator, starts the poller as a process of its own and reads back what the run left.
 * The replies go into a fixture folder that startConsole() hands to the simulator. For a TCP site
 * the simulator has to run first, because addSite() stores its port. After addRow() and
 * runPoller() a test looks at the queue, the alarms and the simulator's record.
 */
#include "PollerRunFixture.h"
#include "ConsoleFixtures.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include <QDir>
#include <QFile>
#include <QProcess>

// The base class comes first because the inserts need its database. A failed ASSERT here keeps the
// test body from running.
void PollerRunTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(fixtures.isValid());
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)",
                         {kSite, t}));
    started = QDateTime::currentDateTime();
    // The pause before the first request has its own test; the others go without it.
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "0");
}

void PollerRunTest::TearDown()
{
    // Lets go of the simulator first, while what the base class set up is still there.
    console.reset();
    OmbrixTest::TearDown();
}

void PollerRunTest::reply(const QByteArray &command, const QByteArray &bytes)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), command, bytes));
}

void PollerRunTest::answerInventory(const QList<float> &volumes)
{
    namespace rb = ReplyBuilder;
    QByteArray data;
    // Volumes go by position: {5000, 6000} gives 5000 to tank 1 and 6000 to tank 2. The other two
    // values are the same for each tank.
    for (int t = 1; t <= volumes.size(); ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(volumes[t - 1]) + rb::single(990) + rb::single(40);
    reply("i20100", rb::computer("i20100", data));
    for (const char *c : {"i11300", "i90200", "i50201", "i50202", "i50203", "i50204", "i20400"})
        reply(c, rb::computer(c));
}

void PollerRunTest::silence(const QByteArray &command)
{
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), command, "silence\n"));
}

void PollerRunTest::startConsole(const QStringList &extra)
{
    console = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
    // recorded() reads this same record.txt, so the name has to match in both places.
    ASSERT_TRUE(console->start(QStringList{"--fixtures", fixtures.path(), "--record",
                                           fixtures.filePath(QStringLiteral("record.txt"))}
                               + extra))
        << console->errorText().toStdString();
}

void PollerRunTest::addSite(const QString &connectionType, quint16 tcpPort)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                     " [COM Port], [Modem COM Port], [Data Speed], [Modem Speed], [Data Bits], [Data Parity],"
                     " [Data Stop Bits], [QuickConnect], [Dial Tone])"
                     " VALUES (?, 'Alpha', '3', ?, '127.0.0.1', ?, '0', '0', 9600, 9600, '8', 'N', '0', -1, -1)",
                     {kSite, connectionType, tcpPort}));
}

void PollerRunTest::addBoxSite(const char *consoleType)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                     " [COM Port], [Modem COM Port], [Data Speed], [Data Bits], [Data Parity], [Data Stop Bits],"
                     " [QuickConnect], [DispType], [Security Enabled], [Security Code])"
                     " VALUES (?, 'Alpha', ?, '3', '10.20.30.40', 1, '0', '0', 9600, '8', 'N', '0', -1, '1', -1, '432198')",
                     {kSite, consoleType}));
}

qint64 PollerRunTest::addRow(const QString &dataType, const QString &storageType, int retries, int period)
{
    // A minute in the past makes the row due at once; the last attempt is set another hour before
    // that.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
         " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
         " VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 0)",
         {kSite, due, dataType, storageType, retries, due.addSecs(-3600), period});
    // Takes the highest ID as that of the new row, so call it while nothing else adds rows.
    return scalar("SELECT max([ID]) FROM [Polling Queue]").toLongLong();
}

bool PollerRunTest::runPoller(int timeoutMs)
{
    // True says only that the process ended, whatever its exit code. At worst this takes ten
    // seconds for the start, then timeoutMs, then five more after the kill, which keeps a hanging
    // poller from outliving the test.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(SimulatorProcess::programPath(QStringLiteral("ombrix_p")), {QString::number(kSite)});
    if (!p.waitForStarted(10000)) return false;
    if (p.waitForFinished(timeoutMs)) return true;
    p.kill();
    p.waitForFinished(5000);
    return false;
}

QStringList PollerRunTest::recorded() const
{
    QFile f(fixtures.filePath(QStringLiteral("record.txt")));
    // A record that can't be opened gives an empty list, the same as one without lines.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PollerRunTest::commAlarms()
{
    QStringList out;
    const int n = count("[Alarm Data]", "[Alarm Category] = '99'");
    // scalar() gives one value, so the alarms are fetched one at a time. Without the ORDER BY the
    // offsets could hit a row twice and miss another.
    for (int i = 0; i < n; ++i)
        out << scalar("SELECT [Alarm Type] FROM [Alarm Data] WHERE [Alarm Category] = '99' ORDER BY [ID] LIMIT 1 OFFSET ?",
                      {i})
                   .toString();
    return out;
}

QDateTime PollerRunTest::dueTime(qint64 id)
{
    return scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {id}).toDateTime();
}

// Either mark counts a row, so 0 means that both are clear in the whole queue.
int PollerRunTest::inProcessRows() { return count("[Polling Queue]", "[Poll in Process] <> 0 OR [Current Item Polling] <> 0"); }

int PollerRunTest::portOpen(int port) { return scalar("SELECT [Open] FROM [OpenPorts] WHERE [Port] = ?", {port}).toInt(); }

QString PollerRunTest::txtFile(const QString &name) const
{
    return QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("txtfiles/") + name);
}
