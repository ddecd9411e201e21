// The server link's steps without a server: what it gives Connect for a site, and its answer to
// each connect-status event of the communication server.
#include "OmbrixFixture.h"
#include "ServerConnectArguments.h"
#include "ServerConnectStatus.h"
#include "SettingsStore.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TrellonServerExTypes.h"

// The step is called directly with a state and an event, so no link has to exist. In these rows
// state 1 goes to 3 on occConnected and to 0 on a failure, states 2 and 0 end at 0, and state 3
// stays at 3 for both events tried.
TEST(ServerConnectStatus, EachStatusInEachState)
{
    const QString no;
    // A failure text comes only with `failed` set, but `failed` can be set with an empty text
    // (occBusy, occNoDialTone), so the flag has to be tested and not the text. In state 2 a socket
    // error is no failure: its text goes into `line`.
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
        // The third argument shows up only in the occInitializingModem row, where it is appended
        // to string 3671.
        const ServerStatusStep s = ServerConnectStatus::step(c.state, c.status, "ATV1E0");
        const std::string what = std::to_string(c.state) + "/" + std::to_string(c.status);
        EXPECT_EQ(s.state, c.after) << what;
        EXPECT_EQ(s.line, c.line) << what;
        EXPECT_EQ(s.failed, c.failed) << what;
        EXPECT_EQ(s.failure, c.failure) << what;
        EXPECT_EQ(s.keptAlive, c.keptAlive) << what;
    }
}

namespace {
class ServerConnectArgumentsTest : public OmbrixTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already in place
    // when the base class's SetUp runs.
    ServerConnectArgumentsTest() { openDatabase = false; }
};
}

// By connection type, with the settings' defaults: TCP/IP (always 9600, odd, 7, 1), modem (its
// name, the phone text and "AT" + the initialisation) and serial (the port number).
TEST_F(ServerConnectArgumentsTest, ByConnectionType)
{
    // One record carries the values of all three connection types at once, with different values
    // for the same purpose (DataSpeed 19200, ModemSpeed 2400), so a value taken from the wrong
    // type's field shows up in the comparison.
    SiteSetupRecord site;
    site.SiteID = 12;
    site.TCPAddress = "10.1.2.3";
    site.TCPPort = 10001;
    site.COMPort = "2";
    site.ModemCOMPort = "4";
    site.ModemName = "USR";
    site.DataSpeed = 19200;
    site.ModemSpeed = 2400;
    site.DataBits = "8";
    site.DataParity = "2";
    site.DataStopBits = "0";
    // The spaces are deliberate input: prefix " 9 " and number " 5551234 " are trimmed and joined
    // with a comma, and the postfix follows directly, giving "9,5551234#".
    site.DataDialPrefix = " 9 ";
    site.DataDialNumber = " 5551234 ";
    site.DataDialPostfix = "#";
    site.DataDialSwitch = "3";
    const QString connecting = StringTable::text(3673);
    // Serial expects resource "3" for the stored COMPort "2". An empty ModemInit yields the long
    // default string, while " X3 " is trimmed and replaces it, giving "ATX3".
    const struct {
        const char *type;
        QString modemInit;
        int timeout, kind;
        QString resource, address, port, phone;
        int baud, parity, bits;
        bool init;
        QString initText, line;
    } cases[] = {
        {"3", "", 30, oIP, "", "10.1.2.3", "10001", "", 9600, optOdd, 7, false, "", "10.1.2.3 " + connecting},
        {"2", "", 60, oMODEM, "USR", "", "", "9,5551234#", 2400, optEven, 8, true, "ATV1E0X4&C1&D2Q0S7=90", "9,5551234# " + connecting},
        {"2", " X3 ", 60, oMODEM, "USR", "", "", "9,5551234#", 2400, optEven, 8, true, "ATX3", "9,5551234# " + connecting},
        {"1", "", 60, oCOM_PORT, "3", "", "", "", 19200, optEven, 8, false, "", connecting},
    };
    for (const auto &c : cases) {
        // The record is reused, so both fields are set on each pass; otherwise the " X3 " of one
        // case would carry over into the next.
        site.ConnectionType = c.type;
        site.ModemInit = c.modemInit;
        const ServerConnectArguments a = ServerConnectArguments::forSite(site);
        SCOPED_TRACE(std::string(c.type) + c.modemInit.toStdString());
        EXPECT_EQ(a.ConnectTimeOut, c.timeout);
        EXPECT_EQ(a.ConnectionType, c.kind);
        EXPECT_EQ(a.CommResource, c.resource);
        EXPECT_EQ(a.Address, c.address);
        EXPECT_EQ(a.Port, c.port);
        EXPECT_EQ(a.PhoneNumber, c.phone);
        EXPECT_EQ(a.BaudRate, c.baud);
        EXPECT_EQ(a.Parity, c.parity);
        EXPECT_EQ(a.DataBits, c.bits);
        EXPECT_EQ(a.StopBits, 1.0);
        EXPECT_EQ(a.PostConnectPort, "3");
        EXPECT_EQ(a.setInitializationString, c.init);
        EXPECT_EQ(a.InitializationString, c.initText);
        EXPECT_EQ(a.line, c.line);
    }
}
