// The set-up collection lists, the model check, "Collect Data" and the polling plans.
#include "Clock.h"
#include "EngineFixture.h"
#include "Paths.h"
#include "RequestType.h"
#include "SiteCollections.h"
#include "SiteSetupRecord.h"
#include "comm.h"
#include "modErrorLog.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The queue's commands without their requester letter.
QStringList commands(RequestEngine &e)
{
    QStringList out;
    // The first character of an entry is the requester letter, so "Di20300" would become "i20300".
    for (const QString &entry : e.queue().entries()) out << entry.mid(1);
    return out;
}
// Splits at each single space, so a doubled space in a list would add an empty command and fail
// the comparison.
QStringList seq(const char *text) { return QString::fromLatin1(text).split(' '); }
}

// Tests of what gets queued and planned for a site. Since no link is brought up, the queued
// commands stay where they can be read back.
class SetupLists : public EngineTest {
protected:
    // Each call replaces the engine, so a test can switch consoles midway and start with an empty
    // queue and fresh state. The type must be set before deriveFromEquipmentType(), which works
    // from it.
    void site(const char *type, const char *version, bool quick)
    {
        SiteSetupRecord &s = CurrentSite();
        s.EquipmentType = type;
        s.deriveFromEquipmentType();
        s.SoftwareVersion = version;
        s.QuickConnect = quick;
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), fakeLinkFactory(&link)); // no link: entries wait
    }
    // One queue row of the site, due at `due`.
    void queueItem(const char *dataType, const char *storageType, const QDateTime &due)
    {
        // The row starts with three retries, no attempts and no poll in process. The last attempt
        // is given the due time too.
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, ?, ?, 3, 0, 0, 0, ?, 1, 0)",
             {kSite, due, QString::fromLatin1(dataType), QString::fromLatin1(storageType), due});
    }
};

// Whole lists are compared, so order and repeats count: type "4" must ask for i90700 twice. With
// quick connect, type "1" shrinks to i11300 and the end marker.
TEST_F(SetupLists, ByConsoleFamily)
{
    const struct {
        const char *type, *version;
        bool quick;
        const char *queued;
    } cases[] = {
        {"1", "20", false, "i90700 i53100 i53799 i53899 i90200 i50201 i50202 i50203 i50204"},
        {"4", "20", false, "i90700 i53100 i87100 i53700 i53800 i90700 i50201 i50202 i50203 i50204 i50205 i50206 i50207 i50208"},
        {"3", "20", false, "i90700 i90200 i50201 i50202 i50203 i50204"},
        {"1", "20", true, "i11300 &&"},
        {"B", "20", true, "1E0 &&"},
        {"B", "20", false, "A80 AD0 A30 A31 A32 A33 A34 A35 A36 A37 A38 100 1A0 1E0 &&"},
        {"5", "20", false, "i50301 i50302 i50303 i50304 i60100 i20100 i60200 1A0 1E0 &&"},
    };
    for (const auto &c : cases) {
        site(c.type, c.version, c.quick);
        comm::QueueSetupCollectionRequests(*engine);
        EXPECT_EQ(commands(*engine), seq(c.queued)) << c.type << c.quick;
    }
    // For type "B", queueing also changes the site record: version "20" becomes "0" and language
    // "3" becomes "1".
    site("B", "20", false);
    CurrentSite().Language = "3";
    comm::QueueSetupCollectionRequests(*engine);
    EXPECT_EQ(CurrentSite().SoftwareVersion, "0");
    EXPECT_EQ(CurrentSite().Language, "1");
}

// The version selects the commands: "10" asks for i50500 but not i61D00, and "24" the other way
// round.
TEST_F(SetupLists, JQXM5ListsByVersion)
{
    site("1", "10", false);
    comm::QueueJQXM5SetupRequests(*engine);
    QStringList q = commands(*engine);
    EXPECT_TRUE(q.contains("i50500") && q.contains("i50F00") && q.contains("i7A200"));
    EXPECT_FALSE(q.contains("i61D00"));
    EXPECT_LT(q.indexOf("&&"), q.indexOf("i76000")); // the end marker stands before the later steps
    site("1", "24", false);
    comm::QueueJQXM5SetupRequests(*engine);
    q = commands(*engine);
    EXPECT_TRUE(q.contains("i51700") && q.contains("iB3500") && q.contains("i61D00"));
    EXPECT_FALSE(q.contains("i50500"));
}

// A console stored as JQX-M8 that refuses the probe is a JQX-M5: stored, and the collection restarts.
TEST_F(SetupLists, ModelCheckCorrectsTheType)
{
    // Type "4" is what arms the check: queueing its list sets bModelCheckPending, without which
    // the reply below would be passed over.
    site("4", "20", false);
    comm::QueueSetupCollectionRequests(*engine);
    ASSERT_TRUE(engine->state().bModelCheckPending);
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, "\x01" would swallow the 9999FF1B. The return value true means that the check has
    // used up the reply.
    EXPECT_TRUE(comm::HandleModelCheckReply(*engine, "\x01" "9999FF1B\x03"));
    EXPECT_EQ(CurrentSite().EquipmentType, "1");
    EXPECT_EQ(scalar("SELECT [Type] FROM [Site Setup] WHERE [Site ID] = ?", {kSite}).toString(), "1");
    EXPECT_TRUE(engine->state().bModelCheckFoundM5);
    EXPECT_FALSE(engine->state().bModelCheckPending);
    // This is the type "1" list of ByConsoleFamily without its leading i90700, so the restart
    // doesn't send that command again.
    EXPECT_EQ(commands(*engine), seq("i53100 i53799 i53899 i90200 i50201 i50202 i50203 i50204"));
    EXPECT_FALSE(comm::HandleModelCheckReply(*engine, "anything")); // no check pending: processed as usual
}

TEST_F(SetupLists, ManualCollectionOfAJQXM5Site)
{
    // A local record is enough, since the list is worked out from the record passed in and no
    // engine takes part. Flags use -1 for on and 0 for off.
    SiteSetupRecord s;
    s.EquipmentType = "1";
    s.deriveFromEquipmentType();
    s.SoftwareVersion = "20";
    s.CollectInventory = -1;
    s.CollectAlarmHistory = -1;
    SiteCollections::ManualCollection m = SiteCollections::ManualCollectionList(s, false);
    EXPECT_EQ(m.batch, "i10100&&i20100&&i50201&&i50202&&i50203&&i50204&&i20400&&i11100&&i11200");
    EXPECT_TRUE(m.setupFirst.isEmpty());
    // Version "26" adds two commands ahead of the closing i11100 and i11200, and moves i5BF00 into
    // a separate list to be run first.
    s.SoftwareVersion = "26";
    m = SiteCollections::ManualCollectionList(s, false);
    EXPECT_EQ(m.setupFirst, QStringList({"i5BF00"}));
    EXPECT_TRUE(m.batch.endsWith("iV4900&&iV4A00&&i11100&&i11200"));
    // The two earlier flags are cleared so that only the compliance request shapes the batch, here
    // for two tanks.
    s.SoftwareVersion = "1";
    s.CollectInventory = 0;
    s.CollectAlarmHistory = 0;
    s.CollectCompliance = -1;
    s.TankCount = 2;
    EXPECT_EQ(SiteCollections::ManualCollectionList(s, false).batch, "i10100&&i20300");
}

// Covers each kind of outcome: commands to queue, nothing to ask, failure, or work handed to
// another path. Data type 105 shows that storage matters: it fails with "0" and becomes a custom
// command with "1".
TEST_F(SetupLists, PollingPlans)
{
    using P = SiteCollections::PollingPlan;
    const struct {
        const char *type, *version, *dataType, *storage;
        int requester, tanks;
        P::Outcome outcome;
        const char *first; // first command, or ""
    } cases[] = {
        {"1", "1", "3", "0", RequestType::PollDatabase, 2, P::Queue, "Di20300"},
        {"1", "20", "2", "0", RequestType::PollDatabase, 0, P::Finish, ""},
        {"0", "20", "2", "0", RequestType::PollDatabase, 0, P::Queue, "CiC070000&&CiC070001\n\r"},
        {"1", "20", "3", "0", RequestType::PollDatabase, 0, P::Fail, ""},
        {"5", "20", "6", "0", RequestType::PollDatabase, 0, P::FinishThenFail, ""},
        {"1", "20", "105", "0", RequestType::PollDatabase, 0, P::Fail, ""},
        {"1", "20", "105", "1", RequestType::PollTextFile, 0, P::CustomCommand, ""},
        {"1", "20", "5", "2", RequestType::PollBoth, 0, P::Queue, "Fi20100"},
        {"1", "20", "11", "0", RequestType::PollDatabase, 0, P::SiteSetupFile, ""},
    };
    for (const auto &c : cases) {
        SiteSetupRecord s;
        s.EquipmentType = c.type;
        s.deriveFromEquipmentType();
        s.SoftwareVersion = c.version;
        s.TankCount = c.tanks;
        const P p = SiteCollections::PollingItemPlan(s, c.dataType, c.storage, c.requester);
        EXPECT_EQ(p.outcome, c.outcome) << c.type << " " << c.dataType;
        // value(0) gives an empty string for an empty list, so plans without commands match "".
        // The requester letter is kept here, and one entry may hold several commands joined by
        // "&&".
        EXPECT_EQ(p.commands.value(0), QString(c.first)) << c.type << " " << c.dataType;
    }
}

// An item no command can serve: the communication alarm of type 13 and the row moved on from now.
TEST_F(SetupLists, UnservableItemFails)
{
    // The clock stands one minute past the row's due time, so the row is due. The same clock is
    // the mark the row's new date must pass.
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    const QDateTime due(QDate(2026, 5, 4), QTime(8, 0));
    queueItem("3", "0", due);
    site("1", "20", false);
    CurrentSite().TankCount = 0;
    SiteCollections::ProcessPollingQueue(*engine);
    EXPECT_EQ(commAlarms(), QStringList({"13"}));
    EXPECT_GT(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [Site ID] = ?", {kSite}).toDateTime(), Clock::now());
    EXPECT_FALSE(engine->state().bPollingItemInProcess);
    // The clock is set through static calls, so the fixed time would otherwise stay in force for
    // later tests.
    Clock::reset();
}

// A custom command's name names its capture file only as a valid file name in txtfiles.
TEST_F(SetupLists, CustomCommandFileStaysInItsFolder)
{
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    // Slashes, the colon and the asterisk each become "_", while dots stay. The name is then
    // followed by 00070 and the clock's time as 202605040801.
    const QString path = SiteCollections::CustomCommandFilePath("../../etc/x:y*", kSite);
    const QFileInfo f(path);
    EXPECT_EQ(f.absolutePath(), QDir(Paths::subFolder("txtfiles")).absolutePath());
    EXPECT_EQ(f.fileName(), ".._.._etc_x_y_00070202605040801.txt");
    Clock::reset();
}

// A custom command whose capture file cannot be made (a name longer than the file system takes):
// its item fails with the reason in the log instead of losing its replies.
TEST_F(SetupLists, ACustomCommandWhoseCaptureFileCannotBeMadeFailsWithTheReason)
{
    Clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 1)));
    // 300 letters plus 17 digits and ".txt" make the 321 bytes reported below, over the limit of
    // 255.
    const QString name(300, QLatin1Char('n'));
    QString why;
    EXPECT_TRUE(SiteCollections::CustomCommandFilePath(name, kSite, &why).isEmpty());
    EXPECT_TRUE(why.contains("is 321 bytes long, and the file system takes at most 255")) << why.toStdString();
    // The polling item finds its command through this row, so the data type 105 must match that of
    // the queued item.
    exec("INSERT INTO [CustomCommands] ([Command_Number], [Command_Name], [Command], [DataType]) VALUES (1, ?, 'i20100', 105)",
         {name});
    const QDateTime due(QDate(2026, 5, 4), QTime(8, 0));
    queueItem("105", "1", due);
    site("1", "20", false);
    SiteCollections::ProcessPollingQueue(*engine);
    // Nothing may be left behind by the failed item: no command queued and no capture file name in
    // the state. It ends in the same alarm 13 as an item that no command can serve.
    EXPECT_TRUE(engine->queue().entries().isEmpty());
    EXPECT_TRUE(engine->state().CustomCommandFile.isEmpty());
    EXPECT_EQ(commAlarms(), QStringList({"13"}));
    QFile log(QDir(Paths::baseFolder()).filePath(modErrorLog::GetLogFileName(QString())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    EXPECT_EQ(text.count("cannot be captured"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("321 bytes long")) << text.toStdString();
    Clock::reset();
}
