// Port settings, piece cutting, the modem dialogue and line errors of the native links.
#include "EngineFixture.h"
#include "PieceCollector.h"
#include "PortSettings.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "SocketErrors.h"
#include "StringTable.h"
#include "TcpLink.h"
#include "comm.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <sys/socket.h>

TEST(PortSettingsTest, FromTheSiteRecord)
{
    const struct {
        const char *parity, *bits, *stop, *port;
        int speed;
        const char *text;
        int portNumber;
    } cases[] = {
        {"2", "7", "0", "0", 9600, "9600,E,7,1", 1},
        {"0", "8", "0", "3", 1200, "1200,N,8,1", 4},
        {"1", "8", "1", "1", 19200, "19200,O,8,2", 2},
        {"5", "8", "0", "0", 2400, "2400,O,8,1", 1}, // above 2 counts as odd
    };
    for (const auto &c : cases) {
        SiteSetupRecord site;
        site.SiteID = 1;
        site.ConnectionType = "1";
        site.DataParity = c.parity;
        site.DataBits = c.bits;
        site.DataStopBits = c.stop;
        site.COMPort = c.port;
        site.DataSpeed = c.speed;
        const PortSettings p = PortSettings::fromSite(site);
        EXPECT_EQ(p.settingsString(), QString(c.text));
        EXPECT_EQ(p.PortNumber, c.portNumber);
        EXPECT_TRUE(p.bPortReady);
    }
    SiteSetupRecord none;
    none.SiteID = -99;
    EXPECT_FALSE(PortSettings::fromSite(none).bPortReady);
}

TEST(PieceCollectorTest, HandsOnThroughTheLastEndString)
{
    PieceCollector c;
    EXPECT_EQ(c.add("\x01i201"), QByteArray());
    EXPECT_EQ(c.add("00&&ABCD\x03xy"), QByteArray("\x01i20100&&ABCD\x03"));
    EXPECT_EQ(c.add("z\x03"), QByteArray("xyz\x03")); // the rest starts the next piece
    // the site's own end characters, not only ETX
    c.setEnds({QByteArray("\r\n"), QByteArray("\x04")}, false);
    EXPECT_EQ(c.add("\x01i20100&&ABCD\x03"), QByteArray());
    EXPECT_EQ(c.add("\r\n"), QByteArray("\x01i20100&&ABCD\x03\r\n"));
    EXPECT_EQ(c.add("\x01I20100\x04"), QByteArray("\x01I20100\x04"));
    // terminal text as it comes
    c.setEnds({QByteArray("\x03")}, true);
    EXPECT_EQ(c.add("abc"), QByteArray("abc"));
    // a serial port also ends a piece at CR LF
    c.setEnds({QByteArray("\x03")}, false, true);
    EXPECT_EQ(c.add("\r\nOK\r\n"), QByteArray("\r\nOK\r\n"));
}

// Each read is searched once: an end string split over two reads still ends the piece; bytes that
// never end are held up to the bound of one reply and then go on as they are; a read that passes
// the bound hands on every complete reply it holds first.
TEST(PieceCollectorTest, EndsAcrossReadsAndTheBoundOfHeldBytes)
{
    PieceCollector c;
    c.setEnds({QByteArray("\r\n")}, false);
    EXPECT_EQ(c.add("\x01i20100&&ABCD\r"), QByteArray());
    EXPECT_EQ(c.add("\nx"), QByteArray("\x01i20100&&ABCD\r\n"));
    EXPECT_EQ(c.add("y\r"), QByteArray());
    EXPECT_EQ(c.add("\n"), QByteArray("xy\r\n"));
    c.setEnds({QByteArray("\x03")}, false);
    const QByteArray chunk(1000, 'x');
    qsizetype held = 0;
    while (!c.overflowing()) {
        EXPECT_TRUE(c.add(chunk).isEmpty());
        held += chunk.size();
        ASSERT_LE(held, PieceCollector::kMaxHeld + chunk.size());
    }
    const QByteArray out = c.flush();
    EXPECT_GT(out.size(), PieceCollector::kMaxHeld);
    EXPECT_FALSE(c.holding());
    EXPECT_EQ(c.add("ab\x03" "c"), QByteArray("ab\x03"));
    c.flush();

    const QByteArray reply("\x01i20100&&ABCD\x03");
    const struct {
        qsizetype before, after; // bytes without an end around the reply
    } cases[] = {{PieceCollector::kMaxHeld - 10, 100}, {PieceCollector::kMaxHeld + 5, 0}, {10, PieceCollector::kMaxHeld + 5}};
    for (const auto &k : cases) {
        PieceCollector d;
        EXPECT_TRUE(d.add(QByteArray(k.before / 2, 'x')).isEmpty());
        EXPECT_EQ(d.add(QByteArray(k.before - k.before / 2, 'x') + reply + QByteArray(k.after, 'y')),
                  QByteArray(k.before, 'x') + reply);
        EXPECT_EQ(d.overflowing(), k.after > PieceCollector::kMaxHeld);
        EXPECT_EQ(d.flush(), QByteArray(k.after, 'y'));
    }
}

TEST(CommTables, ServerTypesAndTexts)
{
    EXPECT_EQ(comm::GetServerEquipmentType("Z"), 0);
    EXPECT_EQ(comm::GetServerEquipmentType("E"), 9);
    EXPECT_EQ(comm::GetServerEquipmentType("C"), 7);
    EXPECT_EQ(comm::GetServerEquipmentType("A"), 6);
    EXPECT_EQ(comm::GetConnectErrorText(-2001), "Invalid Port");
    EXPECT_EQ(comm::GetConnectErrorText(7), StringTable::text(4782) + "7");
    EXPECT_EQ(comm::GetConnectErrorText(-10061), StringTable::text(6008));
    EXPECT_EQ(comm::GetConnectStatusText(19), "Unexpected (19)");
    EXPECT_EQ(comm::GetConnectStatusText(9), StringTable::text(3691));
    EXPECT_EQ(comm::GetConnectStatusText(18), "HeartBeat");
}

class ModemDialogueTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CurrentSite().ConnectionType = "2";
        CurrentSite().DataDialNumber = "5551234";
        CurrentSite().DialTone = -1;
    }
    // Opens the port: the modem set-up command goes out.
    void openModem()
    {
        engine->loadSite();
        engine->tick();
        ASSERT_EQ(engine->state().LinkState, LinkModemSetup);
    }
};

TEST_F(ModemDialogueTest, SetupThenDialThenConnect)
{
    openModem();
    EXPECT_EQ(link->written.mid(0, 3), QByteArrayList({"AT\r", "+++", "AT\r\n"}));
    EXPECT_EQ(link->written.last(), QByteArray("ATV1E0X4&C1&D2Q0S7=90\r"));
    EXPECT_EQ(host.pauses.mid(0, 2), QList<int>({1000, 300}));
    link->deliver("\r\nOK\r\n");
    EXPECT_EQ(engine->state().LinkState, LinkDialling);
    EXPECT_EQ(link->written.last(), QByteArray("ATDT,5551234\r\n"));
    link->deliver("\r\nCARRIER 9600\r\n");
    EXPECT_EQ(engine->state().LinkState, LinkDialling);
    EXPECT_EQ(engine->modem().carrierSpeed(), 9600);
    link->deliver("\r\nCONNECT\r\n");
    EXPECT_EQ(engine->state().LinkState, LinkUp);
    EXPECT_EQ(host.setupQueued, 1);
    EXPECT_TRUE(host.lines.contains(StringTable::text(3676)));
}

TEST_F(ModemDialogueTest, ResultLines)
{
    const struct {
        QByteArrayList lines;
        int linkState;
        int stringId; // 0: none
        int speed;
    } cases[] = {
        {{"48\r", "1\r"}, LinkUp, 0, 4800},
        {{"CONNECT 26400\r"}, LinkUp, 0, 0},
        {{"0\r"}, LinkDialling, 0, 0}, // an OK after the dial is ignored
        {{"NO DIAL TONE\r"}, LinkFailed, 3690, 0},
        {{"7\r"}, LinkFailed, 3691, 0},
        {{"NO CARRIER\r"}, LinkFailed, 3688, 0},
    };
    for (const auto &c : cases) {
        host = RecordingHost{};
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), fakeLinkFactory(&link));
        openModem();
        link->deliver("OK\r");
        for (const QByteArray &l : c.lines) link->deliver(l);
        EXPECT_EQ(engine->state().LinkState, c.linkState) << c.lines.join().constData();
        if (c.stringId) {
            EXPECT_TRUE(host.lines.contains(StringTable::text(c.stringId)));
            EXPECT_EQ(host.timerStops, 1);
            EXPECT_TRUE(link->written.contains("\x01S01000")); // hung up
        }
        if (c.speed) EXPECT_EQ(engine->modem().carrierSpeed(), c.speed);
    }
}

// A modem that answers nothing: the dial follows after five ticks but cannot go out; the attempt
// ends 91 seconds after the set-up command.
TEST_F(ModemDialogueTest, SilentModem)
{
    openModem();
    ticks(5);
    EXPECT_EQ(engine->state().LinkState, LinkDialling);
    EXPECT_FALSE(link->written.last().startsWith("ATD"));
    ticks(84);
    EXPECT_EQ(engine->state().LinkState, LinkDialling);
    ticks(2);
    EXPECT_EQ(engine->state().LinkState, LinkFailed);
    EXPECT_TRUE(host.lines.contains(StringTable::text(3669)));
    EXPECT_EQ(host.timerStops, 1);
}

// A framing error while a setup batch request waits: the batch window is told, the queue emptied.
TEST_F(EngineTest, LineErrorEndsTheLink)
{
    linkUp();
    engine->addRequests(RequestType::SetupBatch, "S60200&&S60300&&++");
    link->reportLineError(LineError::Framing);
    EXPECT_EQ(host.batchErrors, 1);
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_EQ(engine->state().LinkState, LinkFailed);
    EXPECT_EQ(host.lines.last(), StringTable::text(4730));
    EXPECT_EQ(host.timerStops, 0); // the redial decision runs
}

// An established connection that the peer ends: an orderly close and a reset are told apart and
// carry the socket error numbers of a close by the peer and of a reset.
TEST(TcpLinkTest, AnEndedConnectionCarriesItsSocketErrorNumber)
{
    const struct {
        bool reset;
        int number;
        const char *text;
    } cases[] = {{false, Link::kSocketClosedByPeer, "The remote host closed the connection  #10101"},
                 {true, Link::kSocketReset, "The remote host reset the connection  #10054"}};
    for (const auto &c : cases) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        TcpLink link(QStringLiteral("127.0.0.1"), server.serverPort(), 5);
        QList<int> numbers;
        QStringList texts;
        QObject::connect(&link, &Link::errorOccurred, [&](int n, const QString &t) {
            numbers << n;
            texts << t;
        });
        link.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.status() == LinkStatus::Open && server.hasPendingConnections(); }, 5000));
        QTcpSocket *peer = server.nextPendingConnection();
        if (c.reset) {
            const linger l{1, 0}; // closing sends a reset
            ASSERT_EQ(::setsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l), 0);
        }
        peer->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.status() == LinkStatus::Closed; }, 5000)) << c.number;
        EXPECT_EQ(numbers, QList<int>({c.number}));
        EXPECT_EQ(texts, QStringList({QString::fromLatin1(c.text)}));
        EXPECT_EQ(link.lastErrorNumber(), c.number);
    }
    EXPECT_EQ(SocketErrors::number(QAbstractSocket::ConnectionRefusedError), Link::kSocketRefused);
    EXPECT_EQ(SocketErrors::number(QAbstractSocket::SocketTimeoutError), Link::kSocketTimeout);
    EXPECT_EQ(SocketErrors::number(QAbstractSocket::OperationError), Link::kSocketNotConnected);
}
