/*
 * Uses the server object as a client would, through its properties and its calls to connect, send,
 * read the clock and wait for calls coming in. Results come back as return codes, as exceptions or
 * later as events, which a recording sink collects. A successful Connect creates the module that
 * the sending and clock calls need, and Disconnect or a failed Connect removes it. A probe module,
 * a probe reply builder and a local TCP listener replace the real equipment. Registrations and
 * factories are global, so the fixture clears them after each test.
 */
#include "ProbeComModule.h"
#include "ServerSettings.h"
#include "ServerTestSupport.h"
#include "SettingsStore.h"
#include "uComManager.h"
#include "uComThreads.h"
#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>

namespace {
// Returns the message of the Exception that f throws. If nothing is thrown a marker text comes
// back, so the comparison in the test fails instead of passing unnoticed.
QString messageOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// A supervisor of calls coming in whose Stop fails a given number of times.
class StubbornSupervisor : public ICallbackSupervisor {
public:
    // The counter belongs to the test and is held by reference, so it can still be read after the
    // server has destroyed the supervisor.
    StubbornSupervisor(int failures, int &stops) : m_failures(failures), m_stops(stops) {}
    void Start(const QString &, int) override {}
    // Counts first and compares afterwards: with 3 failures the first three calls return false and
    // the fourth returns true.
    bool Stop() override { return ++m_stops > m_failures; }

private:
    int m_failures;
    int &m_stops;
};

// Provides a listener on a free local port for each test. The probe is not registered by default,
// because some tests need Connect to find no module class at all.
class TrellonServerExTest : public ServerTest {
protected:
    void TearDown() override
    {
        // The send threads have to end before the module is destroyed, as they may still be
        // working with it. The global registrations are removed next, and the base fixture with
        // the form goes last.
        TSendThread::FinishAll();
        form->Manager->DestroyComModule();
        ComModuleClasses::UnregisterClass("TQVComModule");
        ZtReplyBuilders::setFactory(nullptr);
        CallbackSupervisors::setFactory(nullptr);
        ServerTest::TearDown();
    }
    // Type 0 gets the stand-in module; it connects without a peer.
    void withProbe()
    {
        ProbeComModule::Register("TQVComModule");
        ProbeReplyBuilder::Install();
    }
    // Connects to the listener and returns the result of Connect itself. The wait of 0 ms only
    // lets the listener pick up a connection that is already there; its outcome is ignored.
    int connectProbe()
    {
        object->SetEquipmentType(oetQV);
        const int rc = object->Connect(oIP, "", "127.0.0.1", QString::number(peer.serverPort()), "", 0, 0, 8, 1, "");
        peer.waitForNewConnection(0);
        return rc;
    }
    void SetUp() override
    {
        ServerTest::SetUp();
        // No port is given, so the system picks a free one, which connectProbe reads back with
        // serverPort.
        ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
        object->SetConnectTimeOut(5);
    }
    QTcpServer peer;
};
}

TEST_F(TrellonServerExTest, PropertiesAreStoredAsTheWindowHoldsThem)
{
    EXPECT_EQ(object->EquipmentType(), 0);
    EXPECT_EQ(object->PacketTimeOut(), 0);
    // 260 is 256 + 4, and only the low byte is kept.
    object->SetEquipmentType(260);
    EXPECT_EQ(object->EquipmentType(), 4) << "one byte";
    object->SetSiteName("North");
    object->SetRetries(3);
    object->SetDLLUnitsVolume(ovLiters);
    EXPECT_EQ(form->SiteName, "North");
    EXPECT_EQ(object->Retries(), 3);
    EXPECT_EQ(object->DLLUnitsVolume(), 1);
    EXPECT_FALSE(object->MyIPAddress().isEmpty());
    EXPECT_TRUE(form->lblServerIPAddressCaption.startsWith("Server IP Address:  "));
}

TEST_F(TrellonServerExTest, DataStoreAnswersAreRangeTested)
{
    object->Advise(&sink);
    // The write is answered with a return code other than 0, which must become an exception. The
    // two reads get values just too large for their types: 256 for a byte and 70000 for a word.
    sink.handler = [](int dispid, QVariantList &args) {
        if (dispid == evWriteConfigDataStore)
            args.last() = 1;
        if (dispid == evReadFieldDefDataStore)
            args[2] = 256;
        if (dispid == evReadTableDefDataStore)
            args[7] = 70000;
    };
    EXPECT_EQ(messageOf([&] { form->WriteConfigDataStore("Stations", "0", "Version", "1"); }),
              "An error occurred in procedure TfrmTrellonServerEx.WriteConfigDataStore\r\nReturnCode not zero..");
    TFieldRec field;
    // The conversion's own message ends in two full stops, and the data store call that wraps it
    // adds a third.
    EXPECT_TRUE(messageOf([&] { form->ReadFieldDefDataStore(1, 2, field); })
                    .endsWith("function IntegerToByte\r\nInput value out of word range..."));
    quint8 numFields = 0;
    TTableRec table;
    EXPECT_TRUE(messageOf([&] { form->ReadTableDefDataStore(1, numFields, table); }).contains("function IntegerToWord"));
    const int before = int(sink.events.size());
    // Above 2147483647, so it does not fit the signed integer that the conversion must produce.
    table.TableSize = 3000000000u;
    EXPECT_TRUE(messageOf([&] { form->WriteTableDefDataStore(table); }).contains("function CardinalToInteger"));
    EXPECT_EQ(sink.events.size(), before) << "no event for a value out of range";

    sink.handler = [](int dispid, QVariantList &args) {
        if (dispid == evReadTableDefDataStore) {
            // Replaces the whole argument list, so the order must match what the caller reads
            // back: 3 at index 1 is the number of fields, 65535 at index 7 the signature, 42 at
            // index 8 the last record number, and the final 0 the return code.
            args = {7, 3, QString("Deliveries"), 100, 2, 1.5, 60.0, 65535, 42, 0};
        } else if (dispid == evReadTableDefNumTables) {
            args[0] = 5;
        }
    };
    form->ReadTableDefDataStore(7, numFields, table);
    EXPECT_EQ(numFields, 3);
    EXPECT_EQ(table.TableName, "Deliveries");
    EXPECT_EQ(table.TableSignature, 65535);
    EXPECT_EQ(table.LastRecordNumber, 42u);
    EXPECT_FLOAT_EQ(table.TPTimeInto, 1.5f);
    quint8 tables = 0;
    form->ReadTableDefNumTables(tables);
    EXPECT_EQ(tables, 5);
}

TEST_F(TrellonServerExTest, ConnectStatusNeedsAnAnsweringClient)
{
    // No sink has been advised yet, so the return code in the message is still -1 and the call
    // raises an error.
    const QString msg = messageOf([&] { form->ConnectStatus(ccConnecting); });
    EXPECT_TRUE(msg.startsWith("An error occurred in procedure TfrmTrellonServerEx.ConnectStatus\r\n"));
    EXPECT_TRUE(msg.contains("ConnectStatusWas: 5 Ord Of FirstOne: 0\r\nOnConnectStatus iReturnCode = -1")) << msg.toStdString();
    object->Advise(&sink);
    form->ConnectStatus(ccHeartBeat);
    EXPECT_EQ(form->sbServerStatusBarText, "ccHeartBeat");
    EXPECT_EQ(sink.connectStatuses(), QList<int>{occHeartBeat});
    RecordingSink second;
    EXPECT_FALSE(object->Advise(&second)) << "one sink only";
}

TEST_F(TrellonServerExTest, ConnectWithoutItsModuleFailsAndArmsTheHalt)
{
    object->Advise(&sink);
    // withProbe has not been called, so none of the ten types finds its class. Connect then
    // returns -1 and sends the client nothing.
    for (int type = 0; type <= 9; ++type) {
        object->SetEquipmentType(type);
        EXPECT_EQ(object->Connect(oIP, "", "127.0.0.1", "1", "", 0, 0, 8, 1, ""), -1) << type;
        EXPECT_EQ(GCurrentComModule, nullptr);
    }
    EXPECT_TRUE(form->haltTimer.isActive());
    // QTimer counts in milliseconds, so this is two minutes.
    EXPECT_EQ(form->haltTimer.interval(), 120000);
    EXPECT_TRUE(sink.events.isEmpty());
}

TEST_F(TrellonServerExTest, ASuccessfulConnectDisarmsTheHaltOfAnEarlierFailure)
{
    withProbe();
    object->Advise(&sink);
    // Only the class for oetQV is registered, so this first Connect fails and arms the timer that
    // the second one has to stop.
    object->SetEquipmentType(oetLQT);
    EXPECT_EQ(object->Connect(oIP, "", "127.0.0.1", "1", "", 0, 0, 8, 1, ""), -1);
    ASSERT_TRUE(form->haltTimer.isActive());
    ASSERT_EQ(connectProbe(), 0);
    EXPECT_FALSE(form->haltTimer.isActive()) << "the live session is not ended 120 s later";
    // Exactly two statuses are expected, so the failed first attempt must not have sent any.
    EXPECT_EQ(sink.connectStatuses(), (QList<int>{occConnecting, occConnected}));
    // Connect on a connected object starts again rather than failing with 113.
    EXPECT_EQ(connectProbe(), 0);
    EXPECT_EQ(object->Disconnect(), 0);
    EXPECT_EQ(sink.connectStatuses().last(), occDisconnected);
    EXPECT_EQ(object->Disconnect(), -1) << "no module any more";
}

TEST_F(TrellonServerExTest, FailedConnectReturnsTheModulesFailureValue)
{
    withProbe();
    object->Advise(&sink);
    peer.close();
    object->SetConnectTimeOut(1);
    object->SetEquipmentType(oetQV);
    // The module exists this time but cannot reach port 1. Connect hands on the module's own
    // failure value, unlike the -1 that it returns when there is no module.
    EXPECT_EQ(object->Connect(oIP, "", "127.0.0.1", "1", "", 0, 0, 8, 1, ""), 109);
    EXPECT_TRUE(form->haltTimer.isActive());
    EXPECT_EQ(GCurrentComModule, nullptr);
    // A failure value of 0 does not arm the halt.
    form->haltTimer.stop();
    // Registering the name again replaces the probe from withProbe. This module logs the value 0
    // before it throws, and Connect returns that 0 although no link was made.
    ComModuleClasses::RegisterClass("TQVComModule", [](QObject *o, quint8 t, const QString &s, QObject *sup, const TDataStore &ds) -> TComModule * {
        auto *m = new ProbeComModule(o, t, s, sup, ds);
        m->connectStep = [](ProbeComModule &self) {
            self.LogFailureValue(0);
            throw EFatalError("fails with value 0");
        };
        return m;
    });
    EXPECT_EQ(object->Connect(oIP, "", "127.0.0.1", "1", "", 0, 0, 8, 1, ""), 0);
    EXPECT_FALSE(form->haltTimer.isActive());
}

TEST_F(TrellonServerExTest, AClientWithoutSinkCannotConnect)
{
    withProbe();
    // Everything but the sink is in place here, so the failure can only come from the first status
    // report.
    EXPECT_EQ(connectProbe(), 99) << "the first OnConnectStatus fails";
}

TEST_F(TrellonServerExTest, DirectZtSendAnswersLaterAsAnEvent)
{
    withProbe();
    object->Advise(&sink);
    ASSERT_EQ(connectProbe(), 0);
    // Drops the connect statuses, so that the event at index 0 is the answer to the send.
    sink.events.clear();
    EXPECT_EQ(object->DirectZtSend("i2010102", 8), 0);
    EXPECT_TRUE(sink.events.isEmpty()) << "the call returns before the work runs";
    // qWaitFor keeps the event loop turning while it waits. A plain sleep would hold up events
    // queued for this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.events.isEmpty(); }, 5000));
    EXPECT_EQ(sink.events.at(0).dispid, evOnDirectZtReturn);
    EXPECT_EQ(sink.events.at(0).args.at(0).toString(), "\x01i2010102&&2\x03");
    // The length counts the control characters too: 1 + 8 for the command + 2 for the ampersands +
    // 1 for the digit + 1 = 13.
    EXPECT_EQ(sink.events.at(0).args.at(1).toInt(), 13);

    // Aborted before the module answers: the reply is composed but no event comes.
    sink.events.clear();
    EXPECT_EQ(object->DirectZtSend("i20100", 6), 0);
    // No turn of the event loop lies between the send and this call, so the abort is in force
    // before an answer can be delivered.
    EXPECT_EQ(object->Abort(), -1);
    ASSERT_TRUE(QTest::qWaitFor([] { return TSendThread::RunningCount() == 0; }, 5000));
    // One more turn of the event loop brings out anything still queued. The empty list then means
    // that no event was sent, not that it is late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.events.isEmpty());
    // The archive values must be gone after an aborted command as well, or they would mix with
    // those of the next one.
    EXPECT_EQ(qobject_cast<TStatComModule *>(GCurrentComModule)->ArchiveLookup.Count(), 0);
    EXPECT_TRUE(object->EverSent());
}

TEST_F(TrellonServerExTest, DirectSendCarriesTheRawReply)
{
    withProbe();
    object->Advise(&sink);
    object->SetPacketTimeOut(3);
    ASSERT_EQ(connectProbe(), 0);
    // nextPendingConnection returns null when nothing has arrived, so the test must stop here in
    // that case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.hasPendingConnections(); }, 2000));
    QTcpSocket *console = peer.nextPendingConnection();
    // Has to be connected before the send, because the answer is written from inside the event
    // loop while the test waits below. It answers this exact request and stays silent on other
    // data.
    QObject::connect(console, &QTcpSocket::readyRead, console, [console] {
        if (console->readAll() == "\x01i20100")
            console->write("\x01i20100 reply&&ABCD\x03");
    });
    sink.events.clear();
    // The caller supplies the leading control character here, which makes 7 characters;
    // DirectZtSend takes the bare command, with 6.
    EXPECT_EQ(object->DirectSend("\x01i20100", 7), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.events.isEmpty(); }, 5000));
    EXPECT_EQ(sink.events.at(0).dispid, evOnDirectReturn);
    EXPECT_EQ(sink.events.at(0).args.at(0).toString(), "\x01i20100 reply&&ABCD\x03");
}

TEST_F(TrellonServerExTest, CallsThatNeedAModuleFailAndCallsWithoutEffectAnswerZero)
{
    // No Connect has been made, so the first five calls fail for want of a module. WaitForConnect
    // needs none and fails because 2 is not an accepted type, so its own text is expected in the
    // message.
    const std::pair<const char *, std::function<int()>> errors[] = {
        {"TCoTrellonServerExIntf.Abort", [&] { return object->Abort(); }},
        {"TCoTrellonServerExIntf.DirectSend", [&] { return object->DirectSend("x", 1); }},
        {"TCoTrellonServerExIntf.DirectZtSend", [&] { return object->DirectZtSend("i20100", 6); }},
        {"TCoTrellonServerExIntf.GetTime", [&] { QDateTime d; return object->GetTime(d); }},
        {"TCoTrellonServerExIntf.SetTime", [&] { return object->SetTime(QDateTime::currentDateTime()); }},
        {"Bad WaitForConnectEtype.  [CoTrellonServerExInft.WaitForConnect]", [&] { return object->WaitForConnect("m", 2); }},
    };
    for (const auto &[text, call] : errors) {
        try {
            call();
            ADD_FAILURE() << "no error for " << text;
        } catch (const EOleUnexpected &e) {
            EXPECT_TRUE(e.Message().startsWith("An error occurred in procedure TCoTrellonServerExIntf.")) << text;
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(text))) << e.Message().toStdString();
        }
    }
    // Unlike the calls above, Disconnect reports the missing module by its return value and does
    // not throw.
    EXPECT_EQ(object->Disconnect(), -1);
    // The calls without effect answer 0.
    EXPECT_EQ(object->SendConfig(), 0);
    EXPECT_EQ(object->ReceiveArchiveData(), 0);
    EXPECT_EQ(object->ReceiveConfig(), 0);
    EXPECT_EQ(object->ReceiveStatus(), 0);
    EXPECT_EQ(object->SendTerminalData("x", 1), 0);
    EXPECT_EQ(object->SetConfigList("a", "b", "c"), 0);
    EXPECT_EQ(object->ClearConfigList(), 0);
    EXPECT_EQ(object->CancelWaitForConnect(), 0);
}

TEST_F(TrellonServerExTest, ClockCallsReachTheModule)
{
    withProbe();
    object->Advise(&sink);
    ASSERT_EQ(connectProbe(), 0);
    QDateTime d;
    EXPECT_EQ(object->GetTime(d), 0);
    // The probe answers with this fixed time, so a match shows that the value came from the module
    // and not from the system clock.
    EXPECT_EQ(d, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QDateTime when(QDate(2027, 1, 1), QTime(0, 0));
    EXPECT_EQ(object->SetTime(when), 0);
    EXPECT_EQ(qobject_cast<ProbeComModule *>(GCurrentComModule)->clockSet, when);
}

TEST_F(TrellonServerExTest, BuiltInSecurityCodesAreSettings)
{
    EXPECT_EQ(ServerSettings::QVCallInSecurityCode(), 8603);
    EXPECT_EQ(ServerSettings::QVDefaultSecurityCode(), 5172);
    SettingsStore::SaveSetting(SettingsStore::kApp, "System", "QVCallInSecurityCode", "1234");
    // A saved number takes effect at the next read, while text that is not a number leaves the
    // built-in code in force.
    SettingsStore::SaveSetting(SettingsStore::kApp, "System", "QVDefaultSecurityCode", "not a code");
    EXPECT_EQ(ServerSettings::QVCallInSecurityCode(), 1234);
    EXPECT_EQ(ServerSettings::QVDefaultSecurityCode(), 5172);
}

TEST_F(TrellonServerExTest, CancelWaitForConnectRetriesAFailedStopElevenTimes)
{
    int stops = 0;
    int failures = 0;
    // Both variables are captured by reference, so each round of the loop sets the number of
    // failures before WaitForConnect has a new supervisor made.
    CallbackSupervisors::setFactory([&](TfrmTrellonServerEx &) {
        return std::make_unique<StubbornSupervisor>(failures, stops);
    });
    // failures -1: no supervisor runs, so no stop can succeed.
    const struct {
        // After a failed stop comes one pause, and eleven tries are the limit. Three failures take
        // 4 stops and 3 pauses; with ten the eleventh stop succeeds after 10 pauses; with fifty it
        // gives up after 11 of each.
        int failures, stops, pauses;
    } cases[] = {{-1, 0, 11}, {0, 1, 0}, {3, 4, 3}, {10, 11, 10}, {50, 11, 11}};
    for (const auto &c : cases) {
        stops = 0;
        failures = c.failures;
        pauses.clear();
        if (c.failures >= 0)
            ASSERT_EQ(object->WaitForConnect("COM1", owcQV), 0);
        // The answer is 0 in every round, including those where no stop succeeded.
        EXPECT_EQ(object->CancelWaitForConnect(), 0) << c.failures;
        EXPECT_EQ(stops, c.stops) << c.failures;
        // Each pause is recorded as its length, so the list must hold the value 100 as many times
        // as the table says.
        EXPECT_EQ(pauses, QList<int>(c.pauses, 100)) << c.failures;
    }
    // The supervisor is gone after every cancel, even one whose stop never succeeded.
    stops = 0;
    pauses.clear();
    EXPECT_EQ(object->CancelWaitForConnect(), 0);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(pauses.size(), 11);
}
