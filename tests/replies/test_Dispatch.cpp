/*
 * Checks which decoder a reply is routed to, with which arguments, and in what order replies run
 * when they arrive while another is being handled. The tests call the parser's entry points; an
 * observer set in SetUp copies each decoder call into a list and stops the decoder itself from
 * running. A test can also hang its own hook on the observer, which then acts in the middle of a
 * dispatch. The parser's context and the current site are shared by the process, so tests that
 * change the site's units clear them again.
 */
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "ReplyBuilder.h"
#include "RoutingExpectations.h"
#include "ConsoleSetupModel.h"
#include "SiteSetupRecord.h"
#include "modModelessMsgBox.h"
#include "parser.h"
#include <QSet>
#include <vector>

namespace {

// One decoder call, copied so that it can be examined after the dispatch has ended. Site and
// storage mode are read from the parser during the call, because the mode is back at 0 afterwards.
struct Seen {
    std::string decoder;
    QByteArray reply;
    qint32 end = 0;
    bool display = false;
    qint16 item = 0, code = 0, sensorType = 0, units = 0;
    qint32 siteId = 0;
    qint16 storageMode = 0;
};

class Dispatch : public OmbrixTest {
protected:
    Dispatch() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        parser::setDecoderObserver([this](const parser::DecoderCall &c) {
            // The braces fill Seen by position: a field added or moved there must be matched here.
            Seen s{c.decoder, *c.reply, c.endPosition, c.displayFlag, c.item, c.functionCode, c.sensorType, c.unitsCode,
                   parser::ParseSiteID(), parser::ParseStorageMode()};
            seen.push_back(s);
            // The call is recorded before the hook runs, so the list is in the order the decoders
            // were reached. The hook gets the local copy, not a reference into a vector that may
            // grow.
            if (during) during(s);
            return false; // routing only: the decoders are not run
        });
    }
    void resetProgramState() override { replies::ResetState(); }
    std::vector<Seen> seen;
    // Runs inside the observer, so a dispatch is open whenever it is called. Left empty, it does
    // nothing.
    std::function<void(const Seen &)> during;
};

TEST_F(Dispatch, EveryComputerCodeReachesItsDecoderWithItsArguments)
{
    for (const ExpectedRoute &r : expectedComputerRoutes()) {
        seen.clear();
        const QByteArray reply = ReplyBuilder::computer(QByteArray(r.code) + "10", "0101");
        parser::ParseResponse(7, 1, true, reply);
        ASSERT_EQ(seen.size(), 1u) << r.code;
        EXPECT_EQ(seen[0].decoder, r.decoder) << r.code;
        EXPECT_EQ(seen[0].sensorType, r.sensorType) << r.code;
        // The code is the two hex digits after the group character: i201 gives "01", so 1.
        EXPECT_EQ(seen[0].code, QByteArray(r.code).mid(2, 2).toInt(nullptr, 16)) << r.code;
        EXPECT_EQ(seen[0].item, 16) << r.code; // "10" reads as hex
        // Positions count from 1, and the tail of "&&", four checksum digits and the end character
        // is 7 bytes. With a ten-digit date and the data "0101" the reply has 28 bytes and the end
        // is 22, the first "&".
        EXPECT_EQ(seen[0].end, reply.size() - 6) << r.code;
        EXPECT_TRUE(seen[0].display) << r.code;
        EXPECT_EQ(seen[0].siteId, 7);
        EXPECT_EQ(seen[0].storageMode, 1);
    }
}

TEST_F(Dispatch, CodesOutsideTheTableReachNothing)
{
    QSet<QByteArray> known;
    for (const ExpectedRoute &r : expectedComputerRoutes()) known.insert(QByteArray(r.code));
    // i501 is routed too, but by its full text, so it has a test of its own.
    known.insert("i501");
    // Every byte value is tried as group with every two-digit code, 65,536 commands less the known
    // ones.
    for (int g = 0; g < 256; ++g) {
        for (int code = 0; code < 256; ++code) {
            const QByteArray cmd = QByteArray("i") + char(g) + ReplyBuilder::hex(code, 2);
            if (known.contains(cmd)) continue;
            parser::ParseResponse(1, 1, true, ReplyBuilder::computer(cmd + "00", "0101"));
        }
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(seen.empty()) << seen.front().decoder << " for " << seen.front().reply.mid(1, 4).constData();
}

// i50100 and i5G100 share group and code yet go to different decoders; i50101 matches neither, so
// three replies give two calls.
TEST_F(Dispatch, I501ChoosesByTheTextItHolds)
{
    parser::ParseResponse(1, 1, false, ReplyBuilder::computer("i50100"));
    parser::ParseResponse(1, 1, false, ReplyBuilder::computer("i5G100")); // group 5, code 01
    parser::ParseResponse(1, 1, false, ReplyBuilder::computer("i50101"));  // neither text
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].decoder, "JQXM1SetUpCommands.ParseSystemDateTime");
    EXPECT_EQ(seen[1].decoder, "system.ParseContactLabels");
}

TEST_F(Dispatch, LineGroupRoutesOnlyItsThreeCodes)
{
    for (int code : {1, 2, 5, 3, 4, 6}) parser::ParseResponse(1, 1, false, ReplyBuilder::computer("iL" + ReplyBuilder::hex(code, 2) + "00"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].decoder, "tank.ParseLineManifolds");
}

// I20100 is the display form of a code that has a decoder in its computer form, and here it must
// reach none.
TEST_F(Dispatch, DisplayRepliesOnlyMeterMapAndEvents)
{
    parser::ParseResponse(1, 0, true, ReplyBuilder::display("I7B100", {"METER MAP", "1 2 3"}));
    parser::ParseResponse(1, 0, true, ReplyBuilder::display("I@A200", {"EVENTS"}));
    parser::ParseResponse(1, 0, true, ReplyBuilder::display("I20100", {"IN-TANK INVENTORY"}));
    parser::ParseResponse(1, 0, true, ReplyBuilder::display("S60100", {}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].decoder, "JQXM1SetUpCommands.ParseMeterMap");
    EXPECT_EQ(seen[1].decoder, "JQXM1SetUpCommands.ParseMeterEvents");
}

TEST_F(Dispatch, UnknownCommandRepliesReachNoDecoder)
{
    // Both checksums add up: \x01 and four "9" sum to 0xE5, and 0xE5 + 0xFF1B = 0x10000; with
    // three "9" it is 0xAC + 0xFF54. The check nevertheless accepts only the form with four, and
    // neither form has a decoder.
    for (const QByteArray &r : {QByteArray("\x01" "9999FF1B\x03"), QByteArray("\x01" "999FF54\x03")}) {
        parser::ParseResponse(1, 1, true, r);
        parser::ParseM2Response(1, 1, true, r, "1");
        EXPECT_FALSE(parser::IsM2Message(r));
        EXPECT_FALSE(parser::CheckAndDispatch(1, 1, true, r.left(1) + "999FF54" + r.right(1), ReplyEndStrings{}));
        EXPECT_TRUE(parser::CheckAndDispatch(1, 1, true, QByteArray("\x01" "9999FF1B\x03"), ReplyEndStrings{}));
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(Dispatch, EveryM2EchoReachesItsDecoder)
{
    for (const ExpectedRoute &r : expectedM2Routes()) {
        seen.clear();
        const QByteArray reply = ReplyBuilder::m2(r.code, "12345");
        ASSERT_TRUE(parser::IsM2Message(reply)) << r.code;
        parser::ParseM2Response(3, 2, true, reply, "2");
        ASSERT_EQ(seen.size(), 1u) << r.code;
        EXPECT_EQ(seen[0].decoder, r.decoder) << r.code;
        // The end is 5 below the size here, not 6 as for computer replies.
        EXPECT_EQ(seen[0].end, reply.size() - 5);
        EXPECT_EQ(seen[0].units, 2);
        // The item is the last character of the echo, so 1A0 gives 0. The subtraction holds only
        // while the expected echoes end in a digit.
        EXPECT_EQ(seen[0].item, r.code[2] - '0') << r.code;
    }
    seen.clear();
    for (const char *echo : {"003", "110", "101", "A39", "AD1", "XYZ"}) parser::ParseM2Response(1, 1, true, ReplyBuilder::m2(echo, "1"), "1");
    EXPECT_TRUE(seen.empty());
}

// Without the last argument the units text is taken from the current site. "x" does not convert,
// so the second reply ends before a decoder is reached and the count stays at 1.
TEST_F(Dispatch, M2UnitsComeFromTheCurrentSiteAndANonNumberEndsTheDispatch)
{
    CurrentSite().Units = "2";
    parser::ParseM2Response(1, 1, true, ReplyBuilder::m2("100", "1"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].units, 2);
    CurrentSite().Units = "x";
    parser::ParseM2Response(1, 1, true, ReplyBuilder::m2("100", "1"));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(parser::ParseStorageMode(), 0);
    CurrentSite().Units.clear();
}

TEST_F(Dispatch, ContextAfterDispatch)
{
    // The storage mode is live only during the dispatch; the site stays; the date is stamped.
    parser::ParseResponse(42, 3, false, ReplyBuilder::computer("i20100", "", ReplyBuilder::kETX, "0512311430"));
    EXPECT_EQ(parser::ParseStorageMode(), 0);
    EXPECT_EQ(parser::ParseSiteID(), 42);
    // The ten digits after the command are yyMMddHHmm: 0512311430 is 31 December 2005, 14:30.
    EXPECT_EQ(parser::ResponseDate(), QDateTime(QDate(2005, 12, 31), QTime(14, 30)));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].storageMode, 3);

    // A model-M2 reply keeps the last date; a reply too short to read its code raises and
    // still leaves the storage mode at 0.
    parser::ParseM2Response(43, 2, true, ReplyBuilder::m2("1A0", "0"), "1");
    EXPECT_EQ(parser::ResponseDate(), QDateTime(QDate(2005, 12, 31), QTime(14, 30)));
    EXPECT_EQ(parser::ParseSiteID(), 43);
    for (const QByteArray &r : {QByteArray(), QByteArray("\x01"), QByteArray("\x01i1"), QByteArray("\x01i10")}) {
        parser::ParseResponse(44, 1, true, r);
        parser::ParseM2Response(44, 1, true, r, "1");
        EXPECT_EQ(parser::ParseStorageMode(), 0);
    }
    // The two calls are i20100 and 1A0; the four short replies, each sent through both
    // dispatchers, add none.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Dispatch, ShortReplyDoesNotStampTheDate)
{
    // A date no reply here carries, so that any stamping would show. The reply below has "&&"
    // where the date digits would start.
    parser::context().ResponseDate = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    parser::ParseResponse(1, 1, false, QByteArray("\x01i10100&&FFFF\x03"));
    EXPECT_EQ(parser::ResponseDate(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
}

// IsM2Message reads like a plain question but also sets bNotJqxConsole. The order of the three
// calls matters: the first shows the flag untouched, the second sets it, and the third shows that
// a matching reply does not clear it. All three count as model-M2 messages.
TEST_F(Dispatch, A80WithoutTheFamilyWordMarksTheConsoleForGood)
{
    EXPECT_TRUE(parser::IsM2Message(ReplyBuilder::m2("A80", "JQX-M2 1.0")));
    EXPECT_FALSE(parser::context().bNotJqxConsole);
    EXPECT_TRUE(parser::IsM2Message(ReplyBuilder::m2("A80", "ABC 1.0")));
    EXPECT_TRUE(parser::context().bNotJqxConsole);
    EXPECT_TRUE(parser::IsM2Message(ReplyBuilder::m2("A80", "JQX-M2 1.0")));
    EXPECT_TRUE(parser::context().bNotJqxConsole);
}

// A message box lets other work in while a decoder is still busy. The reply for site 2 that
// arrives then is only queued, with its own site and storage mode, and runs once the decoder for
// site 1 has returned.
TEST_F(Dispatch, ReplyArrivingDuringAMessageBoxWaitsForTheRunningDispatch)
{
    std::vector<std::string> order;
    env().answer = [&](const QString &, int) {
        order.push_back("box answered");
        EXPECT_TRUE(parser::IsDispatching());
        parser::ParseResponse(2, 2, false, ReplyBuilder::computer("i20200")); // re-entered
        EXPECT_EQ(parser::PendingReplies(), 1);
        EXPECT_EQ(parser::ParseSiteID(), 1) << "the running dispatch keeps its context";
        return int(modModelessMsgBox::vbOK);
    };
    during = [&](const Seen &s) {
        order.push_back("start " + s.decoder);
        if (s.decoder == "tank.ParseInventoryReport") modModelessMsgBox::ModelessMsgBox("Retry?", 0);
        order.push_back("end " + s.decoder);
    };
    parser::ParseResponse(1, 1, false, ReplyBuilder::computer("i20100"));
    const std::vector<std::string> expected = {"start tank.ParseInventoryReport", "box answered",
                                               "end tank.ParseInventoryReport", "start delivery.ParseDeliveryReport",
                                               "end delivery.ParseDeliveryReport"};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].siteId, 2);
    EXPECT_EQ(seen[1].storageMode, 2);
    EXPECT_FALSE(parser::IsDispatching());
    EXPECT_EQ(parser::ParseStorageMode(), 0);
}

TEST_F(Dispatch, RepliesQueuedDuringADispatchRunInOrderAcrossBothDispatchers)
{
    bool first = true;
    during = [&](const Seen &) {
        // Only the first call may queue replies. Without this guard each queued reply would queue
        // four more when its turn came, and the queue would never empty.
        if (!first) return;
        first = false;
        parser::ParseM2Response(5, 1, true, ReplyBuilder::m2("1A0", "0"), "1");
        parser::ParseResponse(6, 1, true, ReplyBuilder::computer("i11300"));
        // This reply fails before it reaches a decoder, so it leaves no entry, and the one queued
        // behind it must still run.
        parser::ParseResponse(6, 1, true, QByteArray("\x01i1")); // raises inside its dispatch
        parser::ParseResponse(7, 1, true, ReplyBuilder::computer("i90200"));
    };
    parser::ParseResponse(4, 1, true, ReplyBuilder::computer("i10100"));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].decoder, "system.ParseM2SystemStatus");
    EXPECT_EQ(seen[2].decoder, "system.ParseActiveAlarms");
    EXPECT_EQ(seen[3].decoder, "system.ParseSystemRevision");
    EXPECT_EQ(seen[3].siteId, 7);
    EXPECT_EQ(parser::PendingReplies(), 0);
}

// Replies and follow-up work share one order: the work queued between i11300 and i20100 runs
// between them, not after the whole queue.
TEST_F(Dispatch, FollowUpWorkRunsAfterTheRepliesQueuedBeforeIt)
{
    std::vector<std::string> order;
    bool first = true;
    during = [&](const Seen &s) {
        order.push_back(s.decoder);
        if (!first) return;
        first = false;
        parser::ParseResponse(1, 1, true, ReplyBuilder::computer("i11300"));
        parser::RunWhenIdle([&] { order.push_back("screen alarms"); });
        parser::ParseResponse(1, 1, true, ReplyBuilder::computer("i20100"));
    };
    parser::ParseResponse(1, 1, true, ReplyBuilder::computer("i10100"));
    const std::vector<std::string> expected = {"system.ParseSystemStatus", "system.ParseActiveAlarms", "screen alarms",
                                               "tank.ParseInventoryReport"};
    EXPECT_EQ(order, expected);
    parser::RunWhenIdle([&] { order.push_back("now"); }); // idle: at once
    EXPECT_EQ(order.back(), "now");
}

// A reply that passes the check reaches a decoder if the storage mode is not 0 or the display flag
// is set; either is enough. The result tells whether the reply was accepted, not whether a decoder
// saw it.
TEST_F(Dispatch, CheckAndDispatchFollowsTheCallersOrder)
{
    const ReplyEndStrings ends;
    // CheckAndDispatch is given no units, so the model-M2 reply below needs a number here to reach
    // its decoder.
    CurrentSite().Units = "1";
    const QByteArray inv = ReplyBuilder::computer("i20100");
    EXPECT_TRUE(parser::CheckAndDispatch(1, 0, false, inv, ends)); // accepted, but nothing asks for it
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(parser::CheckAndDispatch(1, 1, false, inv, ends));
    EXPECT_TRUE(parser::CheckAndDispatch(1, 0, true, ReplyBuilder::m2("100", "1"), ends));
    ReplyBuilder::Computer bad;
    // Makes the checksum wrong by one. The reply is then refused although both storage and display
    // ask for it.
    bad.checksumDelta = 1;
    EXPECT_FALSE(parser::CheckAndDispatch(1, 1, true, bad.build(), ends));
    CurrentSite().Units.clear();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].decoder, "tank.ParseM2InventoryReport");
}

}
