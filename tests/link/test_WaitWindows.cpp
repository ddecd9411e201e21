/*
 * Checks the two windows shown while the user waits, and how the engine drives the first of them.
 * The windows are tested alone, with a plain flag or owner; the engine tests read the host's
 * record of the wait window while replies are delivered over a fake link.
 */
#include "EngineFixture.h"
#include "frmDisconnecting.h"
#include "frmStillProcessingCommands.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include <QLabel>
#include <QProgressBar>
#include <QTest>

TEST(WaitWindows, StillProcessingRefusesToCloseWhileRequestsRemain)
{
    bool busy = true;
    // The window asks through this callback, which captures `busy` by reference, so changing the
    // variable later changes what close() does.
    frmStillProcessingCommands w(QStringLiteral("Alpha"), [&busy] { return busy; });
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ombrix [ Alpha ]"));
    EXPECT_TRUE(w.lblAwaitingResponse->text().startsWith(QStringLiteral("Trasmissione")));
    w.close();
    EXPECT_TRUE(w.isVisible());
    busy = false;
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST(WaitWindows, DisconnectingShowsOnlyAfterASecond)
{
    QWidget owner;
    frmDisconnecting w(&owner);
    EXPECT_EQ(w.lblMsg->text(), QStringLiteral("Disconnecting from Vexlink box...  Please wait..."));
    EXPECT_FALSE(w.isVisible());
    // The test never calls show(): the window appears by itself once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.isVisible(); }, 3000));
}

// The engine advances the wait window per finished request and closes it with the last one.
TEST_F(EngineTest, WaitWindowFollowsTheQueue)
{
    linkUp();
    engine->addRequests(RequestType::TankRefresh, "i20100&&i20100");
    engine->showStillProcessing();
    EXPECT_TRUE(host.waitUp);
    EXPECT_EQ(host.waitMaximum, 2);
    engine->addRequests(RequestType::TankRefresh, "i10100");
    EXPECT_EQ(host.waitMaximum, 3);
    // Delivering a reply makes the engine send its next command, so the last one written is read
    // anew each time, without its leading character.
    for (int i = 0; i < 3; ++i) link->deliver(ReplyBuilder::computer(link->written.last().mid(1, 6)));
    EXPECT_EQ(host.waitValue, 3);
    EXPECT_FALSE(host.waitUp);
    EXPECT_FALSE(engine->state().bStillProcessingCommand);
}

// A wait window shown while only a batch's end marker is left closes when the tick finishes it.
TEST_F(EngineTest, WaitWindowOverABatchEndCloses)
{
    linkUp();
    engine->addRequestBatch(RequestType::SetupBatch, {"i90200"});
    link->deliver(ReplyBuilder::computer("i90200"));
    // Only the end marker is left, which no reply will finish; the ticks must.
    ASSERT_EQ(engine->queue().entries(), QStringList({"N++"}));
    engine->showStillProcessing();
    EXPECT_TRUE(host.waitUp);
    engine->tick();
    engine->tick();
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_FALSE(host.waitUp);
    EXPECT_FALSE(engine->state().bStillProcessingCommand);
}
