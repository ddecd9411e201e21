// The server link's answer to each connect-status event of the communication server.
#include "OmbrixFixture.h"
#include "ServerConnectStatus.h"
#include "StringTable.h"
#include "TrellonServerExTypes.h"

// Each row calls step() with its own state, so the rows do not depend on their order. As the rows
// show, 1 is connecting, 2 disconnecting, 3 connected and 0 the state after a failure or a
// finished disconnect.
TEST(ServerConnectStatus, EachStatusInEachState)
{
    // Stands for "no text"; QString compares null and empty as equal, so either one passes.
    const QString no;
    // The same event means different things by state: a socket error fails the connect in state 1,
    // but in state 2 it just adds a line and ends in 0. A status without a case of its own, such
    // as 42, fails with its number in the text.
    const struct {
        int state, status;
        int after;
        QString line;
        bool failed;
        QString failure;
        bool keptAlive;
    } cases[] = {
        {1, occRetrying, 1, no, false, no, false},
        {1, occConnecting, 1, no, false, no, false},
        {1, occHeartBeat, 1, no, false, no, false}, // while connecting it changes nothing
        {1, occDialing, 1, StringTable::text(3672), false, no, false},
        {1, occInitializingModem, 1, StringTable::text(3671) + "ATV1E0", false, no, false},
        {1, occProtocolConnect, 1, StringTable::text(962), false, no, false},
        {1, occConnected, 3, StringTable::text(3676), false, no, false},
        {1, occTimedOut, 0, no, true, StringTable::text(3696), false},
        {1, occDisconnected, 0, no, true, "...disconnected", false},
        {1, occBusy, 0, no, true, no, false}, // no line
        {1, occNoDialTone, 0, no, true, no, false},
        {1, occSocketError, 0, no, true, "Socket Error", false},
        {1, 42, 0, no, true, "Unexpected (42)", false},
        {2, occSocketError, 0, "Disconnecting... Socket Error", false, no, false},
        {2, occDisconnected, 0, no, false, no, false},
        {2, occHeartBeat, 0, no, false, no, false},
        {3, occHeartBeat, 3, no, false, no, true}, // keeps a long server-side collection alive
        {3, occConnected, 3, no, false, no, false},
        {0, occDisconnected, 0, no, false, no, false},
    };
    for (const auto &c : cases) {
        const ServerStatusStep s = ServerConnectStatus::step(c.state, c.status, "ATV1E0");
        const std::string what = std::to_string(c.state) + "/" + std::to_string(c.status);
        EXPECT_EQ(s.state, c.after) << what;
        EXPECT_EQ(s.line, c.line) << what;
        // Checked apart from the reason, because a busy line or a missing dial tone fails with no
        // text.
        EXPECT_EQ(s.failed, c.failed) << what;
        EXPECT_EQ(s.failure, c.failure) << what;
        EXPECT_EQ(s.keptAlive, c.keptAlive) << what;
    }
}
