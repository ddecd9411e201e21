/*
 * Pins down how command texts turn into queue entries and how the engine works them off. An entry
 * is the requester's letter followed by one command, and it stays at the head of the queue while
 * its request is out. The RequestQueueSplit tests use a bare RequestQueue; the EngineTest ones
 * call linkUp() first, then compare the queue with the bytes in link->written, whose count shows
 * whether a step sent anything.
 */
#include "EngineFixture.h"
#include "RequestQueue.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"

struct SplitCase {
    const char *commands;
    QStringList parts;
};

TEST(RequestQueueSplit, CommandTextsBecomeOneEntryEach)
{
    // Splitting cuts at the first "&&" and goes on with the rest. "i11300&&&&" leaves "&&" after
    // that cut, which is kept as a marker entry and not read as another separator. "++" ends the
    // text: it becomes the last entry and what follows it is lost.
    const SplitCase cases[] = {
        {"i53100&&i87100&&i53700&&i53800&&i90700", {"i53100", "i87100", "i53700", "i53800", "i90700"}},
        {"i11300&&&&", {"i11300", "&&"}},                        // end-of-collection marker
        {"S60200&&S60300&&S60400&&++dropped", {"S60200", "S60300", "S60400", "++"}},
        {"i20100++", {"i20100", "++"}},
        {"++", {"++"}},
        {"i20100", {"i20100"}},
        {"i20100&&", {"i20100"}},                                // no empty command
        {"", {}},
    };
    for (const SplitCase &c : cases) EXPECT_EQ(RequestQueue::split(QString::fromLatin1(c.commands)), c.parts) << c.commands;
}

TEST(RequestQueueSplit, RequesterLettersAndOperations)
{
    RequestQueue q;
    q.append(RequestType::TankRefresh, "i20100");
    q.append(RequestType::FrontPanel, "0@3");
    q.append(RequestType::PollDatabase, "Fi20200");
    q.append(RequestType::Setup, "i11300&&i10100");
    q.append(RequestType::PollBoth, "Ci11100");
    q.append(RequestType::SetupBatch, "S60200");
    EXPECT_EQ(q.entries(), QStringList({"Ai20100", "B0@3", "HFi20200", "Ei11300", "Ei10100", "JCi11100", "NS60200"}));
    // Ei10100 is the fifth of the seven entries: it is found when the number passed is 1, but not
    // when it is 6.
    EXPECT_TRUE(q.isQueued(RequestType::Setup, 1, "i10100"));
    EXPECT_FALSE(q.isQueued(RequestType::Setup, 6, "i10100"));
    EXPECT_FALSE(q.isQueued(RequestType::TankRefresh, 1, "i201"));
    q.remove(RequestType::Setup, 1, "i11300");
    EXPECT_EQ(q.size(), 6);
    // Entries lettered B, E and N go; A, H and J stay, so a tank refresh survives along with the
    // two polling types.
    q.removeNonPolling();
    EXPECT_EQ(q.entries(), QStringList({"Ai20100", "HFi20200", "JCi11100"}));
}

// Put back behind the head, each part goes directly behind it as it is split off: several parts
// end up in reverse order; a retry puts its entry back whole.
TEST(RequestQueueSplit, InsertedCommandsGoDirectlyBehindTheHead)
{
    // For x&&y&&w behind h, x goes in first, y lands between h and x, then w between h and y: h,
    // w, y, x. With an empty queue y still comes before x, so an inserted part does not become the
    // head for the next one.
    const struct {
        const char *queued, *inserted;
        QStringList entries;
    } cases[] = {
        {"h", "x&&y", {"Eh", "Ey", "Ex"}},
        {"h&&z", "x&&y", {"Eh", "Ey", "Ex", "Ez"}},
        {"h", "x&&y&&w", {"Eh", "Ew", "Ey", "Ex"}},
        {"h", "x&&y++dropped", {"Eh", "E++", "Ey", "Ex"}},
        {"h", "i11300&&&&", {"Eh", "E&&", "Ei11300"}},
        {"h&&z", "", {"Eh", "Ez"}},
        {"", "x&&y", {"Ey", "Ex"}},
    };
    for (const auto &c : cases) {
        RequestQueue q;
        q.append(RequestType::Setup, QString::fromLatin1(c.queued));
        q.insertAfterHead(RequestType::Setup, QString::fromLatin1(c.inserted));
        EXPECT_EQ(q.entries(), c.entries) << c.queued << " + " << c.inserted;
    }
    RequestQueue retry;
    retry.appendWhole(RequestType::SetupBatch, "S50301Shell&&Co");
    retry.appendWhole(RequestType::SetupBatch, "++");
    // An entry equal to the head is accepted, and it lands before the "++" marker, so the batch
    // does not end ahead of its retry.
    retry.insertWholeAfterHead(RequestType::SetupBatch, "S50301Shell&&Co");
    EXPECT_EQ(retry.entries(), QStringList({"NS50301Shell&&Co", "NS50301Shell&&Co", "N++"}));
}

// The engine's insert does not send and marks the next send as a retry.
TEST_F(EngineTest, InsertRequestsAfterHeadReversesAndDoesNotSend)
{
    linkUp();
    engine->addRequests(RequestType::Setup, "h");
    ASSERT_EQ(link->written.size(), 1);
    engine->insertRequestsAfterHead(RequestType::Setup, "x&&y");
    EXPECT_EQ(engine->queue().entries(), QStringList({"Eh", "Ey", "Ex"}));
    EXPECT_EQ(link->written.size(), 1);
    EXPECT_TRUE(engine->state().bRequeuedRequest);
}

TEST(RequestTypeLetters, DataTypeLetters)
{
    // The letters follow a table, not an offset from 'A': 10 gives K as an offset would, but 12
    // gives L instead of M, and 11 has no letter.
    EXPECT_EQ(RequestType::dataTypeLetter(0), QChar('A'));
    EXPECT_EQ(RequestType::dataTypeLetter(10), QChar('K'));
    EXPECT_EQ(RequestType::dataTypeLetter(12), QChar('L'));
    EXPECT_EQ(RequestType::dataTypeLetter(23), QChar('N'));
    EXPECT_EQ(RequestType::dataTypeLetter(101), QChar(166));
    EXPECT_TRUE(RequestType::dataTypeLetter(11).isNull());
    EXPECT_EQ(RequestType::letter(RequestType::SetupBatch), QChar('N'));
}

TEST_F(EngineTest, AddingWhileARequestIsOutOnlyAppends)
{
    linkUp();
    engine->addRequests(RequestType::Setup, "i53100&&i87100");
    engine->addRequests(RequestType::TankRefresh, "i20100");
    ASSERT_EQ(link->written.size(), 1);
    EXPECT_EQ(link->written[0], QByteArray("\x01i53100\r"));
    EXPECT_EQ(engine->queue().entries(), QStringList({"Ei53100", "Ei87100", "Ai20100"}));
}

// A setup batch: each command one entry of requester 13, whatever "&&" or "++" it holds.
TEST_F(EngineTest, BatchCommandsAreNeverSplit)
{
    linkUp();
    engine->addRequestBatch(RequestType::SetupBatch, {"S50301Shell&&Co", "i50301", "S50302A++B"});
    EXPECT_EQ(engine->queue().entries(), QStringList({"NS50301Shell&&Co", "Ni50301", "NS50302A++B", "N++"}));
    ASSERT_EQ(link->written.size(), 1);
    EXPECT_EQ(link->written[0], QByteArray("\x01S50301Shell&&Co\r"));
    // An empty batch adds nothing, not even the "++" that the engine put behind the three commands
    // above.
    engine->addRequestBatch(RequestType::SetupBatch, {});
    EXPECT_EQ(engine->queue().size(), 4);
}

TEST_F(EngineTest, FilteredToNothingQueuesNothing)
{
    linkUp();
    CurrentSite().EquipmentType = "2";
    engine->addRequests(RequestType::Setup, "i30600");
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_TRUE(link->written.isEmpty());
}

TEST_F(EngineTest, WorkOfAClosedWindowIsDroppedAndTheNextHeadSent)
{
    linkUp();
    link->openAtOnce = true;
    // Both front panel entries have to go within the one sendNextRequest() call, since the
    // terminal's request behind them must be the first thing written.
    engine->queue().append(RequestType::FrontPanel, "0@3&&0@4");
    engine->queue().append(RequestType::Terminal, "I20100");
    host.closedWindows << int(EngineWindow::FrontPanel);
    engine->sendNextRequest();
    ASSERT_EQ(link->written.size(), 1);
    EXPECT_EQ(link->written[0], QByteArray("\x01I20100\r"));
    EXPECT_EQ(engine->state().CurrentRequestType, RequestType::Terminal);
}

TEST_F(EngineTest, CancelSendsEscapeAndDropsTheRequestersEntries)
{
    linkUp();
    // The first command is already out when the cancel comes, so the head has to go as well as the
    // waiting entry.
    engine->addRequests(RequestType::Terminal, "I20100&&I20200");
    engine->cancelRequests(RequestType::Terminal);
    EXPECT_EQ(link->written.last(), QByteArray("\x1b"));
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_FALSE(engine->state().bRequestInProcess);
    EXPECT_EQ(host.lines.filter("stato").size(), 0); // an abort writes no progress line
}
