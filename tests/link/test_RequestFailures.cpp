#include "CollectionRetries.h"
#include "Clock.h"
#include "EngineFixture.h"
#include "OmbrixADODB.h"
#include "OpenPorts.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QRegularExpression>

namespace rb = ReplyBuilder;

class Failures : public EngineTest {
protected:
    qint64 addQueueRow(const QDateTime &due, int inProcess = 1)
    {
        exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries], [Attempts],"
             " [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
             " VALUES (?, ?, '0', '0', 3, 1, ?, 1, ?, 1, 0)",
             {kSite, due, inProcess, due});
        return scalar("SELECT last_insert_rowid()").toLongLong();
    }
    // At 10:02, the inventory item due at 9:00 is the current one; the link is up.
    qint64 overdueItemLinkUp()
    {
        Clock::set(QDateTime(QDate(2026, 3, 1), QTime(10, 2)));
        const qint64 row = addQueueRow(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        PollingQueueItem &item = engine->state().CurrentPollingItem;
        item.Found = true;
        item.ID = row;
        item.DataType = "0";
        item.Period = 1;
        item.DateTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        linkUp();
        return row;
    }
    // Ticks until the head request has timed out once more.
    void timeOut() { ticks(31); }
};

// The reply time-outs of a run: the first records the alarm, the third redials, the fourth ends
// the program through its normal shutdown.
TEST_F(Failures, ReplyTimeoutsEscalate)
{
    const qint64 row = addQueueRow(Clock::now().addSecs(-60));
    linkUp();
    ASSERT_TRUE(engine->portReservation().mark(1));
    engine->addRequests(RequestType::TankRefresh, "i20100");
    ASSERT_EQ(link->written.size(), 1);

    ticks(30);
    EXPECT_TRUE(commAlarms().isEmpty());
    ticks(1); // passes 30 seconds
    EXPECT_EQ(commAlarms(), QStringList({"02"}));
    EXPECT_EQ(host.lines.count(StringTable::text(3696)), 1);
    EXPECT_TRUE(engine->state().bCommAlarm);
    EXPECT_EQ(engine->queue().size(), 1); // the head stays
    ticks(1);
    EXPECT_EQ(link->written.size(), 2); // and is sent again

    timeOut();
    EXPECT_EQ(commAlarms().size(), 1); // the alarm stands until data arrives
    ticks(1);
    EXPECT_EQ(link->written.size(), 3);

    timeOut(); // third: hang up and connect again
    EXPECT_TRUE(host.lines.contains(StringTable::text(6268)));
    EXPECT_EQ(host.pauses, QList<int>({10000, 1000}));
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_EQ(link->closes, 1);
    ticks(1);
    EXPECT_EQ(engine->state().LinkState, LinkUp);
    EXPECT_EQ(host.setupQueued, 2);
    EXPECT_EQ(host.programEnds, 0);

    engine->addRequests(RequestType::TankRefresh, "i20100");
    timeOut(); // fourth: the program ends
    EXPECT_EQ(host.programEnds, 1);
    EXPECT_TRUE(host.lines.contains(StringTable::text(6269)));
    EXPECT_EQ(engine->state().LinkState, LinkFailed);
    EXPECT_GE(host.timerStops, 1);
    EXPECT_EQ(OpenPorts::IsPortOpen(1), 0); // the port reservation is freed
    EXPECT_EQ(scalar("SELECT [Poll in Process] FROM [Polling Queue] WHERE [ID] = ?", {row}).toInt(), 0);
    EXPECT_EQ(commAlarms().size(), 1);
}

TEST_F(Failures, DataAfterATimeoutAllowsTheNextAlarm)
{
    linkUp();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    timeOut();
    ticks(1);
    link->deliver(rb::computer("i20100"));
    EXPECT_FALSE(engine->state().bCommAlarm);
    engine->addRequests(RequestType::TankRefresh, "i20100");
    timeOut();
    EXPECT_EQ(commAlarms(), QStringList({"02", "02"}));
}

TEST_F(Failures, SetupBatchTimeoutEmptiesTheQueue)
{
    linkUp();
    engine->addRequests(RequestType::SetupBatch, "S60200&&S60300&&++");
    timeOut();
    EXPECT_EQ(host.batchErrors, 1);
    EXPECT_TRUE(engine->queue().isEmpty());
}

// The redial decision of a failed link reads its own setting, whatever the schedule editor did.
TEST_F(Failures, RedialLimitComesFromItsSetting)
{
    struct Case {
        const char *setting; // nullptr: missing
        int redialsSoFar;
        int editorRetries;
        int linkState;
        int lineId; // the last line
        bool timerStops;
    };
    const Case cases[] = {
        {nullptr, 0, 0, LinkFailed, 3666, true},
        {nullptr, 0, 5, LinkFailed, 3666, true}, // the editor's retries change nothing
        {"2", 0, 0, LinkRedialWait, 3667, false},
        {"2", 2, 0, LinkFailed, 3668, true},
        {"x", 0, 0, LinkFailed, 3666, true},
    };
    for (const Case &c : cases) {
        if (c.setting) SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "RedialLimit", c.setting);
        else SettingsStore::DeleteSetting(SettingsStore::kApp, "Modem", "RedialLimit");
        RedialLimit = c.editorRetries;
        host = RecordingHost{};
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), fakeLinkFactory(&link));
        engine->state().LinkState = LinkFailed;
        engine->state().RedialCount = c.redialsSoFar;
        engine->tick();
        EXPECT_EQ(engine->state().LinkState, c.linkState) << (c.setting ? c.setting : "-");
        ASSERT_FALSE(host.lines.isEmpty());
        EXPECT_TRUE(host.lines.contains(StringTable::text(3666)));
        EXPECT_TRUE(host.lines.filter(StringTable::text(c.lineId)).size() > 0) << c.lineId;
        EXPECT_EQ(host.timerStops > 0, c.timerStops);
    }
    RedialLimit = 0;
}

// A polling item answered badly: three resends, then the alarm and the item rescheduled from now.
TEST_F(Failures, BadRepliesOfAPollingItem)
{
    const qint64 row = overdueItemLinkUp();
    rb::Computer bad;
    bad.checksumDelta = 3;
    link->answers = {bad.build(), bad.build(), bad.build(), bad.build()};
    run(RequestType::PollDatabase, "Ai20100");
    EXPECT_EQ(link->written, QByteArrayList(4, "\x01i20100\r"));
    EXPECT_EQ(commAlarms(), QStringList({"03"}));
    const QDateTime due = scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime();
    EXPECT_GT(due, Clock::now());
    EXPECT_LE(due, Clock::now().addSecs(300));
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_FALSE(engine->state().bPollingItemInProcess);
    Clock::reset();
}

// A reply whose rows cannot be stored is not a bad reply: not asked again, no alarm; the item
// ends with its row left due (the attempt counted) and the store's reason printed and logged.
TEST_F(Failures, ARepliesRowsThatCannotBeStoredLeaveTheRowDue)
{
    const qint64 row = overdueItemLinkUp();
    const PollingQueueItem &item = engine->state().CurrentPollingItem;
    const QDateTime dueBefore = scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime();
    QByteArray data;
    for (int t = 1; t <= 2; ++t) {
        data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(7, 2);
        for (float v : {1000.0f * t, 990.0f, 500.0f, 40.5f, 0.5f, 15.25f, 12.0f}) data += rb::single(v);
    }
    link->answers = QByteArrayList(4, rb::computer("i20100", data));
    int full = 4; // every reply's commit fails
    OmbrixADODB::setStatementFault([&](const QString &sql) -> std::optional<ErrorReport::Failure> {
        if (sql != QLatin1String("COMMIT") || full == 0) return std::nullopt;
        --full;
        return ErrorReport::Failure{QStringLiteral("ODBC"), -13, QStringLiteral("database or disk is full (13)")};
    });
    run(RequestType::PollDatabase, "Ai20100");
    OmbrixADODB::setStatementFault(nullptr);
    EXPECT_EQ(link->written, QByteArrayList(1, "\x01i20100\r"));
    EXPECT_EQ(count("[Inventory Data]"), 0);
    EXPECT_TRUE(commAlarms().isEmpty()) << commAlarms().join(',').toStdString();
    EXPECT_NE(item.Status, QStringLiteral("3"));
    EXPECT_FALSE(engine->state().bPollingItemInProcess);
    EXPECT_EQ(scalar("SELECT [Date & time] FROM [Polling Queue] WHERE [ID] = ?", {row}).toDateTime(), dueBefore);
    EXPECT_EQ(host.lines.filter("could not be stored").size(), 1) << host.lines.join('|').toStdString();
    EXPECT_EQ(host.lines.filter("disk is full").size(), 1);
    Clock::reset();
}

// A polling entry sent again after a time-out keeps its whole command.
TEST_F(Failures, PollingEntryResentAfterTimeoutKeepsItsCommand)
{
    engine->state().CurrentPollingItem.Found = true;
    engine->state().CurrentPollingItem.DataType = "0";
    linkUp();
    engine->addRequests(RequestType::PollDatabase, "Ai20100");
    timeOut();
    ticks(1);
    EXPECT_EQ(link->written, QByteArrayList(2, "\x01i20100\r"));
}

TEST_F(Failures, RetriesOfManualCollectionThenDropped)
{
    linkUp();
    rb::Computer bad;
    bad.checksumDelta = 1;
    link->answers = {bad.build(), bad.build(), bad.build(), bad.build()};
    run(RequestType::ManualCollect, "i20100&&i20200");
    // four sends of the first command, then the second
    ASSERT_EQ(link->written.size(), 5);
    EXPECT_EQ(link->written[3], QByteArray("\x01i20100\r"));
    EXPECT_EQ(link->written[4], QByteArray("\x01i20200\r"));
    EXPECT_TRUE(commAlarms().isEmpty());
}

// Under the poller's rules the failed-link step of the next tick decides.
TEST_F(Failures, LinkThatRefusesToOpenFails)
{
    engine->loadSite();
    link = nullptr;
    engine = std::make_unique<RequestEngine>(host, EngineRules::poller(), [this](const SiteSetupRecord &) {
        auto l = std::make_unique<FakeLink>();
        l->refuseOpen = true;
        link = l.get();
        return std::unique_ptr<Link>(std::move(l));
    });
    engine->tick();
    EXPECT_EQ(engine->state().LinkState, LinkFailed);
    EXPECT_TRUE(host.lines.contains("*port in use"));
    engine->tick(); // no redial by default: the timer stops
    EXPECT_TRUE(host.lines.contains(StringTable::text(3666)));
    EXPECT_EQ(host.timerStops, 1);
}

// A link lost in the middle of a reply: the partial reply is dropped and the request sent again
// once the link is back.
TEST_F(Failures, DisconnectMidReplyResendsAfterReconnect)
{
    linkUp();
    const QByteArray reply = rb::computer("i20100");
    link->fault.cutAt = 9;
    link->answers = {reply};
    run(RequestType::ManualCollect, "i20100");
    EXPECT_EQ(engine->state().LinkState, LinkNone);
    EXPECT_TRUE(engine->state().ReplyBuffer.isEmpty());
    link->answers = {reply};
    ticks(1); // connects again
    EXPECT_EQ(link->opens, 2);
    ticks(1); // and sends the head
    EXPECT_EQ(link->written, QByteArrayList(2, "\x01i20100\r"));
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_TRUE(commAlarms().isEmpty());
}

// What a link says of its peer moves the reply time-out: the peer's own reply wait running out
// brings it on the 16th tick instead of the 31st; a heartbeat keeps a long collection alive.
TEST_F(Failures, LinkEventsMoveTheReplyTimeout)
{
    linkUp();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    emit link->replyWaitEnded();
    ticks(15);
    EXPECT_TRUE(commAlarms().isEmpty());
    ticks(1);
    EXPECT_EQ(commAlarms(), QStringList({"02"}));

    engine->clearRequestList();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    for (int i = 0; i < 6; ++i) {
        ticks(20);
        emit link->keptAlive();
    }
    EXPECT_EQ(commAlarms().size(), 1);
    EXPECT_TRUE(engine->state().bRequestInProcess);
}

// A link that refuses a request (other than by being gone): the line says why and the host hears
// of it; the timer goes on.
TEST_F(Failures, RefusedRequestIsShownAndTold)
{
    linkUp();
    link->writeError = 5;
    engine->addRequests(RequestType::TankRefresh, "i20100");
    EXPECT_EQ(host.sendRefusals, 1);
    EXPECT_EQ(host.lines.filter(QRegularExpression("^\\*" + StringTable::text(1006) + "#5:")).size(), 1)
        << host.lines.join('\n').toStdString();
    EXPECT_EQ(host.timerStops, 0);
}
