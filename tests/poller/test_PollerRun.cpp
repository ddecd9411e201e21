// The real ombrix_p against the console simulator (TCP, a pseudo-terminal) and the modem simulator.
#include "PollerRunFixture.h"
#include "ReplyBuilder.h"
#include "SerialPortNames.h"
#include <QFileInfo>

namespace rb = ReplyBuilder;

namespace {
QByteArray inventoryReply()
{
    QByteArray data;
    for (int t = 1; t <= 2; ++t)
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(3, 2) + rb::single(1000.0f * t) + rb::single(990) + rb::single(40);
    return rb::computer("i20100", data);
}
}

class PollerRun_ : public PollerRunTest {
protected:
    void consoleReplies()
    {
        reply("i11300", rb::computer("i11300"));
        reply("i90200", rb::computer("i90200"));
        reply("i20100", inventoryReply());
        reply("i11100", rb::computer("i11100", "02" "00" "05" "01" "02" "0512311000"));
        for (const char *c : {"i50201", "i50202", "i50203", "i50204", "i20400", "i11200"}) reply(c, rb::computer(c));
    }
};

// Over TCP: the due rows are collected, stored and moved on; the run ends by itself and leaves
// nothing in process.
TEST_F(PollerRun_, TcpRunStoresTheDueRowsAndMovesThemOn)
{
    consoleReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 inv = addRow("5", "2", 3);
    const qint64 alh = addRow("1", "1", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_TRUE(recorded().contains("i20100")) << recorded().join(' ').toStdString();
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_GT(QFileInfo(txtFile("inv00070.txt")).size(), 0);
    EXPECT_GT(QFileInfo(txtFile("alh00070.txt")).size(), 0);
    for (qint64 id : {inv, alh}) {
        EXPECT_GT(dueTime(id), QDateTime::currentDateTime()) << id;
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 0);
    }
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
}

// A console that never answers, with no retries left: one alarm "02", the row restarted from now.
TEST_F(PollerRun_, SilentConsoleWithoutRetriesGivesOneTimeoutAlarm)
{
    silence("i11300");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const qint64 row = addRow("5", "0", 0);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_EQ(inProcessRows(), 0);
}

// On a serial port (a pseudo-terminal): the port is reserved for the run and freed after it.
TEST_F(PollerRun_, SerialRunFreesItsPortReservation)
{
    consoleReplies();
    startConsole({"--pty"});
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
    addSite("1");
    const qint64 inv = addRow("5", "0", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    EXPECT_GT(dueTime(inv), QDateTime::currentDateTime());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
}

// A port held by another program: the run ends at once and says why; the holder keeps the port.
TEST_F(PollerRun_, ReservedPortEndsTheRunAndIsRecorded)
{
    ASSERT_TRUE(exec("UPDATE [OpenPorts] SET [Open] = 1 WHERE [Port] = 1"));
    addSite("1");
    const qint64 row = addRow("5", "0", 3);
    ASSERT_TRUE(runPoller(30000));
    EXPECT_EQ(portOpen(1), 1);
    EXPECT_EQ(inProcessRows(), 0);
    EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 1);
    QFile log(env().path("log/ombrix_p.log"));
    bool found = false;
    for (const QFileInfo &f : QDir(env().path("log")).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("Port 1 of site 70 is reserved")) found = true;
    }
    EXPECT_TRUE(found);
}

// A modem that answers BUSY, with no retries left: one alarm "05".
TEST_F(PollerRun_, BusyModemGivesAlarm05)
{
    reply("i11300", rb::computer("i11300"));
    startConsole({"--port", "0"});
    SimulatorProcess modem(QStringLiteral("modemsim"));
    ASSERT_TRUE(modem.start({"--console-port", QString::number(console->tcpPort()), "--dial-ms", "50", "--number",
                             "111=busy"}))
        << modem.errorText().toStdString();
    ASSERT_TRUE(SerialPortNames::setDeviceName(1, modem.ptyPath()));
    addSite("2");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Data Dial Number] = '111' WHERE [Site ID] = ?", {kSite}));
    const qint64 row = addRow("5", "0", 0);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(commAlarms(), QStringList({"05"}));
    EXPECT_GT(dueTime(row), QDateTime::currentDateTime());
    EXPECT_EQ(portOpen(1), 0);
    EXPECT_EQ(inProcessRows(), 0);
}

// A secured console: the code goes out with every command but never into the trace log; a label
// that reads as a path still names its logs inside the log folder.
TEST_F(PollerRun_, SecurityCodeMaskedAndLogNamesStayInTheLogFolder)
{
    consoleReplies();
    startConsole({"--port", "0", "--security", "ABC123"});
    addSite("3", console->tcpPort());
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Label] = '../../Beta', [Security Enabled] = -1, [Security Code] = 'ABC123'"
                     " WHERE [Site ID] = ?",
                     {kSite}));
    addRow("5", "0", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(count("[Inventory Data]"), 2);
    const QFileInfoList logs = QDir(env().path("log")).entryInfoList({"*Zt.trc"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs.first().fileName().startsWith(".._.._Beta")) << logs.first().fileName().toStdString();
    QFile trace(logs.first().filePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.contains("i20100"));
    EXPECT_FALSE(text.contains("ABC123"));
    EXPECT_TRUE(QDir(env().path("..")).entryList({"Beta*"}).isEmpty());
}

// A console that never answers while retries are left: no alarm on serial or TCP alike; the
// overdue row moves on by its retry interval (5 minutes for period 1) and is not due at once.
TEST_F(PollerRun_, SilentConsoleWithRetriesLeftMovesTheRowOnQuietly)
{
    for (const QString connection : {"3", "1"}) {
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Polling Queue]");
        silence("i11300");
        startConsole(connection == "3" ? QStringList{"--port", "0"} : QStringList{"--pty"});
        if (connection == "1") ASSERT_TRUE(SerialPortNames::setDeviceName(1, console->ptyPath()));
        addSite(connection, console->tcpPort());
        const qint64 row = addRow("5", "0", 3);
        const QDateTime oldDue = dueTime(row);
        ASSERT_TRUE(runPoller()) << connection.toStdString();
        EXPECT_TRUE(commAlarms().isEmpty()) << connection.toStdString();
        EXPECT_EQ(dueTime(row).toString("yyyy-MM-dd HH:mm:ss"), oldDue.addSecs(300).toString("yyyy-MM-dd HH:mm:00"))
            << connection.toStdString();
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 1);
        EXPECT_EQ(inProcessRows(), 0);
        console.reset();
    }
}

// A capture-file item whose files cannot be written (no txtfiles folder can be made) fails with
// its alarm; the run goes on with the next item and ends by itself.
TEST_F(PollerRun_, UnwritableCaptureFolderFailsTheItemNotTheRun)
{
    consoleReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    QFile blocker(txtFile("").chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    const qint64 capture = addRow("5", "1", 3);
    const qint64 database = addRow("1", "0", 3);
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(commAlarms(), QStringList({"13"}));
    EXPECT_GT(dueTime(capture), QDateTime::currentDateTime());
    EXPECT_GT(dueTime(database), QDateTime::currentDateTime());
    EXPECT_EQ(count("[Alarm Data]", "[Alarm Category] <> '99'"), 1); // the alarm item's row
    EXPECT_EQ(inProcessRows(), 0);
}

// Custom data kinds outside 101 to 150 are collected like the others: their replies go to the
// command's own capture file (its name made valid), which the item starts empty, and the row
// moves on.
TEST_F(PollerRun_, CustomDataKindsOutsideTheSiteWindowRange)
{
    consoleReplies();
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    for (int kind : {100, 151}) {
        exec("DELETE FROM [CustomCommands]");
        exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType])"
             " VALUES (1, '../Tanks', 'i20100&&i11200', ?)",
             {kind});
        // A file of an earlier run of the same minute (this one or the next, when the item starts).
        QStringList earlier;
        ASSERT_TRUE(QDir().mkpath(txtFile("")));
        for (int minute : {0, 1}) {
            earlier << txtFile(".._Tanks00070" + QDateTime::currentDateTime().addSecs(60 * minute).toString("yyyyMMddHHmm") + ".txt");
            QFile old(earlier.last());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("EARLIER RUN\r\n");
        }
        const qint64 row = addRow(QString::number(kind), "1", 3);
        ASSERT_TRUE(runPoller()) << kind;
        EXPECT_GT(dueTime(row), QDateTime::currentDateTime()) << kind;
        EXPECT_TRUE(commAlarms().isEmpty()) << kind;
        int written = 0;
        for (const QFileInfo &file : QDir(txtFile("")).entryInfoList({".._Tanks00070*.txt"}, QDir::Files | QDir::Hidden)) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            if (text.contains("i20100")) {
                ++written;
                EXPECT_TRUE(text.contains("i11200")) << kind;
                EXPECT_FALSE(text.contains("EARLIER RUN")) << kind;
            } else {
                EXPECT_TRUE(earlier.contains(file.filePath())) << file.filePath().toStdString();
            }
            f.close();
            f.remove();
        }
        EXPECT_EQ(written, 1) << kind;
    }
    EXPECT_EQ(inProcessRows(), 0);
}

// Three due rows without retries and a silent console: the current row's alarm "02", then one
// alarm "24" at the end for the two other exhausted rows; all three restart from now.
TEST_F(PollerRun_, ExhaustedRowsLeftAtTheEndGiveOneAlarm24)
{
    silence("i11300");
    startConsole({"--port", "0"});
    addSite("3", console->tcpPort());
    const QList<qint64> rows = {addRow("5", "0", 0), addRow("1", "0", 0), addRow("4", "0", 0)};
    ASSERT_TRUE(runPoller());
    EXPECT_EQ(commAlarms(), QStringList({"02", "24"}));
    for (qint64 id : rows) {
        EXPECT_GT(dueTime(id), QDateTime::currentDateTime()) << id;
        EXPECT_EQ(scalar("SELECT [Attempts] FROM [Polling Queue] WHERE [ID] = ?", {id}).toInt(), 0) << id;
    }
    EXPECT_EQ(inProcessRows(), 0);
}
