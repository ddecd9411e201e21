/*
 * Checks what happens when the engine sends a queued request: the bytes put on the fake link, the
 * masked copy in the trace log and the progress lines shown by the host. Site settings come from
 * the shared CurrentSite() record, which the tests fill in before linkUp(). A request stays out
 * until its reply is delivered, so tests that need the next entry sent deliver a built reply and
 * then call settle().
 */
#include "EngineFixture.h"
#include "ConsoleSetupModel.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QFile>
#include <QFileInfo>

struct FramingCase {
    int requestType;
    const char *commands;
    bool security;
    bool server;
    QByteArray wire;
};

TEST_F(EngineTest, RequestsAreFramedAsTheConsoleReadsThem)
{
    // The literals with a security code are split after "\x01" because a hex escape takes in all
    // hex digits that follow; in one piece, the digits 123456 would become part of the escape.
    const FramingCase cases[] = {
        {RequestType::TankRefresh, "i20100", false, false, "\x01i20100\r"},
        {RequestType::TankRefresh, "i20100", true, false, "\x01" "123456i20100\r"},
        {RequestType::Terminal, "I20100", true, false, "\x01" "123456I20100\r"},
        {RequestType::Setup, "S50C00", false, false, "\x01S50C00\r"},
        {RequestType::PollDatabase, "Ai20100", false, false, "\x01i20100\r"}, // data-type letter removed
        {RequestType::TankRefresh, "i20100", true, true, "\x01" "123456i20100"}, // server sites: no CR
    };
    for (const FramingCase &c : cases) {
        CurrentSite().SecurityEnabled = c.security ? -1 : 0;
        // The code is set in each case, even with security off, so those rows also show that a
        // stored code is left out of the frame until SecurityEnabled is nonzero.
        CurrentSite().SecurityCode = "123456";
        CurrentSite().IsServerSite = c.server;
        // A new engine for each case starts with no request out; with the last case's request
        // still unanswered, addRequests would just append and write nothing.
        engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), fakeLinkFactory(&link));
        linkUp();
        engine->addRequests(c.requestType, c.commands);
        ASSERT_EQ(link->written.size(), 1) << c.commands;
        EXPECT_EQ(link->written[0], c.wire) << c.commands;
        if (!c.server) EXPECT_EQ(engine->state().LastRequestSent, c.wire);
    }
}

TEST_F(EngineTest, TraceLogMasksTheSecurityCode)
{
    CurrentSite().SecurityEnabled = -1;
    CurrentSite().SecurityCode = "987654";
    linkUp();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    link->deliver(ReplyBuilder::computer("i20100"));
    const QString trace = traceText();
    // Control bytes are logged as bracketed hex, 0x01 as [01] and the carriage return as [0D],
    // with the code between them replaced by six asterisks.
    EXPECT_TRUE(trace.contains("Transmit:\r\n[01]******i20100[0D]\r\n\r\nReceive:")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("987654"));
    EXPECT_EQ(link->written[0], QByteArray("\x01" "987654i20100\r")); // the console still gets the code
}

TEST_F(EngineTest, ProgressLinesByFunctionCode)
{
    linkUp();
    run(RequestType::TankRefresh, "i20100&&i20100&&i10100&&i99900");
    // answer each so the next goes out
    for (int i = 0; i < 4; ++i) {
        // Skips the leading 0x01 and takes the six characters of the command, so "\x01i20100\r" is
        // answered as i20100.
        link->deliver(ReplyBuilder::computer(link->written.last().mid(1, 6)));
        settle();
    }
    EXPECT_EQ(link->written.size(), 4);
    EXPECT_EQ(host.lines.count(StringTable::text(3621)), 1); // "201" is not repeated while it shows
    EXPECT_EQ(host.lines.count(StringTable::text(3618)), 1);
    // The checks above look the text up by the same number they expect, so this literal is what
    // ties 3621 to its wording.
    EXPECT_EQ(StringTable::text(3621), QStringLiteral("...configurazione cisterna e inventario"));
}

TEST_F(EngineTest, EndOfCollectionMarkerIsNotSent)
{
    linkUp();
    engine->addRequests(RequestType::Setup, "i11300&&&&");
    link->deliver(ReplyBuilder::computer("i11300"));
    settle();
    EXPECT_EQ(link->written.size(), 1);
    EXPECT_TRUE(engine->state().bSetupCollectionDone);
    EXPECT_TRUE(engine->queue().isEmpty());
    EXPECT_FALSE(engine->state().bRequestInProcess);
}

TEST_F(EngineTest, EndOfBatchMarkerHoldsTheQueueForTwoTicks)
{
    linkUp();
    // "++" becomes the head entry N++ and is not written, but it still blocks the queue: the tank
    // refresh is appended behind it and waits. The first tick leaves both entries in place.
    engine->addRequests(RequestType::SetupBatch, "++");
    engine->addRequests(RequestType::TankRefresh, "i20100");
    EXPECT_TRUE(link->written.isEmpty());
    engine->tick();
    EXPECT_EQ(engine->queue().size(), 2);
    EXPECT_TRUE(link->written.isEmpty());
    engine->tick(); // finishes the marker, then sends the next entry
    EXPECT_EQ(engine->queue().entries(), QStringList({"Ai20100"}));
    ASSERT_EQ(link->written.size(), 1);
    EXPECT_EQ(link->written[0], QByteArray("\x01i20100\r"));
}

TEST_F(EngineTest, ALostLinkStopsTheTimer)
{
    linkUp();
    // Set after linkUp(), so that the connection succeeds and the loss shows up at the first
    // write. It is reported as a line with "*" in front and as a plain status text, and does not
    // count as a send refusal.
    link->writeError = Link::kLinkGone;
    engine->addRequests(RequestType::TankRefresh, "i20100");
    EXPECT_EQ(host.timerStops, 1);
    EXPECT_TRUE(host.lines.contains("*" + StringTable::text(6117)));
    EXPECT_EQ(host.status, StringTable::text(6117));
    EXPECT_EQ(host.sendRefusals, 0);
}

TEST_F(EngineTest, TraceLogMasksTheCommPortCodes)
{
    linkUp();
    engine->addRequests(RequestType::SetupBatch, "S536011AB12&&i53601");
    link->deliver(ReplyBuilder::display("S536011AB12", {}));
    settle();
    const QByteArray reply = ReplyBuilder::computer("i53601", "1SECRET");
    link->deliver(reply.left(20)); // the code spans two pieces
    link->deliver(reply.mid(20));
    settle();
    engine->addRequests(RequestType::TankRefresh, "i20100"); // the next send writes the reply's line
    const QString trace = traceText();
    // The four characters of AB12 also become six asterisks, so the mask does not give away the
    // code's length. The 1 before the code stays readable.
    EXPECT_TRUE(trace.contains("S536011******")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("1******&&")) << trace.toStdString(); // the reply, masked
    EXPECT_FALSE(trace.contains("AB12")) << trace.toStdString();
    EXPECT_FALSE(trace.contains("SECRE")) << trace.toStdString();
    EXPECT_EQ(link->written[0], QByteArray("\x01" "S536011AB12\r")); // the console still gets the code
}

// A model-M2 console's codes have their own lines; the console of the version group without
// sensor lists is not asked for them.
TEST_F(EngineTest, ModelM2CodesAndTheirSensorLists)
{
    CurrentSite().EquipmentType = QStringLiteral("B");
    linkUp();
    const struct {
        const char *command;
        QString line;
    } cases[] = {{"A30", QStringLiteral("Configurazione del sistema")}, {"A31", QStringLiteral("Conf cisterna")},
                 {"A38", QStringLiteral("Conf cisterna")},             {"100", QStringLiteral("Inventario")},
                 {"1E0", QStringLiteral("Stato allarme sensore")},     {"1G0", QStringLiteral("Stato allarme sensore")},
                 {"1A0", QStringLiteral("Stato allarme cisterna")},    {"140", QStringLiteral("Storico allarmi")},
                 {"150", QStringLiteral("Consegna")}};
    for (const auto &c : cases) {
        // Cleared so that the first line belongs to this command. If none was written, value(0)
        // gives an empty string and the comparison fails without reading past the end.
        host.lines.clear();
        run(RequestType::Setup, QLatin1String(c.command));
        EXPECT_EQ(host.lines.value(0), c.line) << c.command;
        link->deliver(ReplyBuilder::m2(c.command));
        settle();
    }
    // Set after the loop because it filters out 1E0 and 1G0, which the loop still has to send. Of
    // the five commands below, A30 and 100 remain, and just the first goes out.
    consoleSetupModel().identification.M2VersionGroupFlag = true;
    const qsizetype sent = link->written.size();
    run(RequestType::Setup, "A30&&AD0&&1E0&&100&&1G0");
    EXPECT_EQ(engine->queue().entries(), QStringList({"EA30", "E100"}));
    EXPECT_EQ(link->written.size(), sent + 1);
}

// A site label too long for a file name still gets its logs: the label is cut to fit.
TEST_F(EngineTest, ALabelTooLongForAFileNameStillGetsItsLogs)
{
    CurrentSite().Label = QString(20000, QChar(0x00E9)); // two bytes each in a file name
    linkUp();
    engine->addRequests(RequestType::TankRefresh, "i20100");
    link->deliver(ReplyBuilder::computer("i20100"));
    engine->addRequests(RequestType::TankRefresh, "i20100");
    for (const QString &name : {engine->trace().fileName(), engine->statusLog().fileName()}) {
        SCOPED_TRACE(name.right(40).toStdString());
        const QFileInfo file(name);
        EXPECT_TRUE(file.exists());
        // The limit counts encoded bytes, not characters. The 100 letters checked next already
        // take 200 of the 255, which leaves room for the endings " Zt.trc" and " ComStatus.log";
        // those must survive the cut.
        EXPECT_LE(QFile::encodeName(file.fileName()).size(), 255);
        EXPECT_TRUE(file.fileName().startsWith(QString(100, QChar(0x00E9))));
    }
    EXPECT_TRUE(engine->trace().isOpen());
    EXPECT_TRUE(engine->statusLog().isOpen());
    EXPECT_TRUE(traceText().contains("Transmit:"));
    EXPECT_TRUE(engine->trace().fileName().endsWith(" Zt.trc"));
    EXPECT_TRUE(engine->statusLog().fileName().endsWith(" ComStatus.log"));
}
