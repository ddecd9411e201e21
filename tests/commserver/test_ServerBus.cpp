// The real server program on the session bus, driven through the generated proxy.
#include "BusReply.h"
#include "DataStore.h"
#include "OmbrixFixture.h"
#include "TrellonServerExClient.h"
#include "TrellonServerExTypes.h"
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDomDocument>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
const QString kServer = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerEx");
// The same server program with the probe station module, for the test that needs a session to
// succeed.
const QString kProbe = QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerExProbe");
// The events carry no site number; the client adds its own when it passes them to the store.
constexpr int kSite = 42;

// A client as the terminal program is one: it answers every event, the data-store ones through
// Kestore's DataStore for its site.
class Client {
public:
    // Each handler records the event and answers it with the id it came with, which ties the
    // answer to that event. The lambdas use this object while their context is the proxy, so a
    // Client has to exist for as long as events can arrive.
    explicit Client(TrellonServerExProxy *p) : proxy(p)
    {
        proxy->setTimeout(60000);
        QObject::connect(proxy, &TrellonServerExProxy::OnConnectStatus, proxy, [this](uint id, int status, int) {
            statuses << status;
            proxy->AnswerOnConnectStatus(id, status, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectReturn, proxy, [this](uint id, const QString &p, int size, int) {
            direct << p;
            proxy->AnswerOnDirectReturn(id, p, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::OnDirectZtReturn, proxy, [this](uint id, const QString &p, int size, int) {
            zt << p;
            proxy->AnswerOnDirectZtReturn(id, p, size, 0);
        });
        QObject::connect(proxy, &TrellonServerExProxy::WriteConfigDataStore, proxy,
                         [this](uint id, const QString &n, const QString &i, const QString &p, const QString &v, int) {
                             dataStoreEvents << "Write " + p;
                             // The store's result travels back as the return code, so a failure in
                             // the client's store becomes visible to the server.
                             proxy->AnswerWriteConfigDataStore(id, n, i, p, v, store.WriteDataStoreConfig(kSite, n, i, p, v));
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ReadConfigDataStore, proxy,
                         [this](uint id, const QString &n, const QString &i, const QString &p, const QString &, int) {
                             dataStoreEvents << "Read " + p;
                             QString value;
                             const int rc = store.ReadDataStoreConfig(kSite, n, i, p, value);
                             proxy->AnswerReadConfigDataStore(id, n, i, p, value, rc);
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ClearDefDataStore, proxy, [this](uint id, int) {
            dataStoreEvents << "Clear";
            // The code reported back is that of the clear alone. Table 2 is planted after it,
            // since the clear would remove it, and before the server writes its own definitions
            // and reads them all back.
            const int rc = store.ClearDataStore(kSite);
            // A definition the server cannot hold (its signature is a 16-bit value).
            store.WriteDataStoreTableDef(kSite, 2, "Odd", 1, 0, 0, 0, 70000, 0);
            proxy->AnswerClearDefDataStore(id, rc);
        });
        QObject::connect(proxy, &TrellonServerExProxy::WriteTableDefDataStore, proxy,
                         [this](uint id, int t, const QString &name, int size, int tt, double into, double interval,
                                int sig, int last, int) {
                             dataStoreEvents << "WriteTable";
                             // The bus carries these two values as doubles, while the store takes
                             // floats.
                             const int rc = store.WriteDataStoreTableDef(kSite, t, name, size, tt, float(into), float(interval), sig, last);
                             proxy->AnswerWriteTableDefDataStore(id, t, name, size, tt, into, interval, sig, last, rc);
                         });
        QObject::connect(proxy, &TrellonServerExProxy::WriteFieldDefDataStore, proxy,
                         [this](uint id, int t, int f, int type, const QString &name, int) {
                             dataStoreEvents << "WriteField";
                             proxy->AnswerWriteFieldDefDataStore(id, t, f, type, name, store.WriteDataStoreFieldDef(kSite, t, f, type, name));
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ReadTableDefNumTables, proxy, [this](uint id, int, int) {
            dataStoreEvents << "CountTables";
            int count = 0;
            const int rc = store.ReadDataStoreTableDefCount(kSite, count);
            proxy->AnswerReadTableDefNumTables(id, count, rc);
        });
        QObject::connect(proxy, &TrellonServerExProxy::ReadTableDefDataStore, proxy,
                         [this](uint id, int t, int, const QString &, int, int, double, double, int, int, int) {
                             dataStoreEvents << "ReadTable";
                             QString name;
                             int size = 0, tt = 0, sig = 0, last = 0, fields = 0;
                             float into = 0, interval = 0;
                             int rc = store.ReadDataStoreTableDef(kSite, t, name, size, tt, into, interval, sig, last);
                             // The fields are counted only once the table itself was read. The
                             // count goes into the same answer, next to the table number, and a
                             // failure of either step is reported as the return code.
                             if (rc == 0)
                                 rc = store.ReadDataStoreFieldDefCount(kSite, t, fields);
                             proxy->AnswerReadTableDefDataStore(id, t, fields, name, size, tt, into, interval, sig, last, rc);
                         });
        QObject::connect(proxy, &TrellonServerExProxy::ReadFieldDefDataStore, proxy,
                         [this](uint id, int t, int f, int, const QString &, int) {
                             dataStoreEvents << "ReadField";
                             int type = 0;
                             QString name;
                             const int rc = store.ReadDataStoreFieldDef(kSite, t, f, type, name);
                             proxy->AnswerReadFieldDefDataStore(id, t, f, type, name, rc);
                         });
    }
    TrellonServerExProxy *proxy;
    DataStore store;
    QList<int> statuses;
    QStringList direct, zt, dataStoreEvents;
};

// Gives each test its own world and skips it when there is no session bus. The server gets the
// environment of that world, so its logs can be read under the test's own path.
class ServerBusTest : public OmbrixTest {
protected:
    ServerBusTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    }
    void start(TrellonServerExClient &server, const QString &program)
    {
        QString error;
        ASSERT_TRUE(server.start(program, 10000, &error, env().processEnvironment())) << error.toStdString();
    }
    // Connects over TCP to this machine and returns the server's code. A bus error gives -1000,
    // which cannot be mistaken for the codes the tests expect, 0, -1 and 10061. The events raised
    // during Connect are answered by the Client in this process, so the wait for the reply has to
    // let them through.
    int connectTo(TrellonServerExProxy *proxy, int type, const QString &port)
    {
        proxy->setEquipmentType(type);
        QDBusPendingReply<int> r = proxy->Connect(oIP, "", "127.0.0.1", port, "", 9600, optNone, 8, 1.0, "");
        EXPECT_TRUE(finish(r));
        EXPECT_FALSE(r.isError()) << r.error().message().toStdString();
        return r.isError() ? -1000 : r.value();
    }
};
}

TEST_F(ServerBusTest, RealServerKnowsEveryTypeAndEndsWhenReleased)
{
    TrellonServerExClient server;
    start(server, kServer);
    TrellonServerExProxy *p = server.proxy();
    Client client(p);
    ASSERT_EQ(p->Advise().value(), 0);

    // Written and read back through the bus, so these lines test the property path; values that
    // are set but not compared still have to be accepted by the server.
    p->setSiteName("Depot 7");
    p->setSecurityCode("123456");
    p->setInitializationString("AT&F");
    p->setConnectTimeOut(2);
    p->setPacketTimeOut(3);
    p->setRetries(4);
    p->setAutoTimeOut(5);
    p->setDLLUnitsLengthGross(olFeet);
    p->setDLLUnitsTemperature(oteKelvin);
    EXPECT_EQ(p->siteName(), "Depot 7");
    EXPECT_EQ(p->securityCode(), "123456");
    EXPECT_EQ(p->packetTimeOut(), 3);
    EXPECT_EQ(p->dLLUnitsLengthGross(), int(olFeet));
    EXPECT_FALSE(p->myIPAddress().isEmpty());

    // The console types and the QV stations reach the port, where nothing listens (connection
    // refused); the other station types fail before.
    const QList<int> consoleTypes{oetQV, oetVARROW, oetJQXM1, oetJQXM2, oetJQXM5};
    // Runs through all ten types. Five reach the port and give 10061, the other five end with -1.
    for (int type = oetQV; type <= oetJQXM5; ++type)
        EXPECT_EQ(connectTo(p, type, "1"), consoleTypes.contains(type) ? 10061 : -1) << type;
    EXPECT_FALSE(client.statuses.contains(occConnected));
    QFile log(env().path("Log/ErrorLog.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString reasons = QString::fromUtf8(log.readAll());
    // The five types that fail early split into these four, whose module class is not registered,
    // and the single invalid type counted below.
    EXPECT_EQ(reasons.count("Error creating communications module.  [ComManager.CreateComModuleByStatType]"), 4);
    EXPECT_EQ(reasons.count("Couldn't connect to station."), 8); // the module's record and the Connect reason
    EXPECT_EQ(reasons.count(",Invalid equipment type.,"), 1);
    EXPECT_EQ(p->SendConfig().value(), 0); // no effect, return code 0
    // None of the attempts left a connection, so there is nothing to disconnect and the call
    // reports -1.
    EXPECT_EQ(p->Disconnect().value(), -1);
    // 2 lies outside the two values of TOleWaitForConnectEType, and the server answers with a bus
    // error and not with a return code.
    QDBusPendingReply<int> bad = p->WaitForConnect("modem", 2);
    bad.waitForFinished();
    ASSERT_TRUE(bad.isError());
    EXPECT_EQ(bad.error().name(), TrellonServerExBus::ErrorUnexpected);
    EXPECT_TRUE(bad.error().message().contains("Bad WaitForConnectEtype."));

    // Releasing the server is what ends it; the exit status and code then show an orderly end and
    // not a kill.
    ASSERT_TRUE(server.release(10000));
    EXPECT_EQ(server.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process().exitCode(), 0);
}

TEST_F(ServerBusTest, SessionWithEventsAndTheDataStore)
{
    QTcpServer station;
    // Listens on a port picked by the system, which is handed to the server further down through
    // serverPort().
    ASSERT_TRUE(station.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> lines;
    QObject::connect(&station, &QTcpServer::newConnection, &station, [&] {
        QTcpSocket *s = station.nextPendingConnection();
        lines << s;
        // Plays the station: whatever arrives is sent back with a fixed tail. It relies on a short
        // command arriving in one read, which holds for the few bytes sent here.
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            const QByteArray command = s->readAll();
            s->write(command + "&&ABCD\x03");
        });
    });

    TrellonServerExClient server;
    start(server, kProbe);
    TrellonServerExProxy *p = server.proxy();
    Client client(p);
    // The store has to be open before Connect, because the data store events arrive while that
    // call is still running.
    ASSERT_EQ(client.store.OpenDataStore("TrellonDataStore"), 0);
    ASSERT_EQ(p->Advise().value(), 0);
    p->setSiteName("Depot 8");
    p->setConnectTimeOut(5);
    p->setPacketTimeOut(3);

    ASSERT_EQ(connectTo(p, oetQV, QString::number(station.serverPort())), 0);
    EXPECT_EQ(client.statuses, (QList<int>{occConnecting, occConnected}));
    // The order is part of the test. The clear leaves the planted table 2 and the server writes
    // table 1, so two tables are counted and read. Only the first is followed by ReadField: the
    // definition of the second cannot be held by the server.
    EXPECT_EQ(client.dataStoreEvents,
              (QStringList{"Write Version", "Read Version", "Write LastCalled", "Clear", "WriteTable", "WriteField",
                           "CountTables", "ReadTable", "ReadField", "ReadTable"}));
    int tableSize = 0, timeType = 0, signature = 0, last = 0;
    float into = 0, interval = 0;
    QString tableName;
    EXPECT_EQ(client.store.ReadDataStoreTableDef(kSite, 1, tableName, tableSize, timeType, into, interval, signature, last), 0);
    EXPECT_EQ(tableName, "Deliveries");
    // 65535 is the largest 16-bit value and has to pass through unchanged, in contrast to the
    // 70000 of the planted table.
    EXPECT_EQ(signature, 65535);
    QString version;
    EXPECT_EQ(client.store.ReadDataStoreConfig(kSite, "Stations", "0", "Version", version), 0);
    EXPECT_EQ(version, "9000");
    // The whole set-up ran over a single connection to the station.
    EXPECT_EQ(lines.size(), 1);

    // The length counts the leading control character: \x01 and the six characters of "i20100"
    // make 7.
    QDBusPendingReply<int> sent = p->DirectSend("\x01i20100", 7);
    ASSERT_TRUE(finish(sent));
    EXPECT_EQ(sent.value(), 0);
    // The call returns before the station has answered. The reply comes later as an event, so the
    // test keeps the event loop running until it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.direct.isEmpty(); }, 10000));
    EXPECT_EQ(client.direct.at(0), "\x01i20100&&ABCD\x03");

    // This command is given without the leading \x01, 8 characters in all, yet the reply carries
    // it. The tail differs from that of the direct reply as well.
    QDBusPendingReply<int> zt = p->DirectZtSend("i2010102", 8);
    ASSERT_TRUE(finish(zt));
    EXPECT_EQ(zt.value(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.zt.isEmpty(); }, 10000));
    EXPECT_EQ(client.zt.at(0), "\x01i2010102&&2\x03");

    QDBusPendingReply<int, QString> time = p->GetTime();
    // The reply has two values, the return code first and the time as text second.
    ASSERT_TRUE(finish(time));
    EXPECT_EQ(time.argumentAt<1>(), "2026-03-04T05:06:07");

    // Another program on the bus cannot use this client's object.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
    // A second connection has a bus name of its own, so the server sees a different caller
    // although it is the same process.
    TrellonServerExProxy other(server.busName(), TrellonServerExBus::ObjectPath, stranger);
    QDBusPendingReply<int> refused = other.Advise();
    refused.waitForFinished();
    EXPECT_TRUE(refused.isError());
    EXPECT_EQ(refused.error().name(), TrellonServerExBus::ErrorAccessDenied);
    // Qt keeps a named connection open until it is told to drop it, even when no variable refers
    // to it.
    QDBusConnection::disconnectFromBus("stranger");

    // Awaited with finish() because the disconnect raises a status event that the client has to
    // answer while the call is under way.
    QDBusPendingReply<int> down = p->Disconnect();
    ASSERT_TRUE(finish(down));
    EXPECT_EQ(down.value(), 0);
    EXPECT_EQ(client.statuses.last(), occDisconnected);

    // The server is ended before its status log is read, so everything it had to write is in the
    // file.
    ASSERT_TRUE(server.release(10000));
    EXPECT_EQ(server.process().exitCode(), 0);
    QFile statusLog(env().path("Log/Depot 8 ZtCom ComStatus.log"));
    ASSERT_TRUE(statusLog.open(QIODevice::ReadOnly));
    // This is the trace of the planted table: 70000 does not fit into 16 bits. The error is logged
    // and the connect still succeeded with 0.
    EXPECT_TRUE(statusLog.readAll().contains("procedure TfrmTrellonServerEx.ReadTableDefDataStore\r\nAn error occurred in function IntegerToWord"));
}

TEST_F(ServerBusTest, ServerEndsWhenItsClientLeavesTheBus)
{
    QString ownerName;
    {
        // The handle lives in a block of its own, so that no reference is left when the connection
        // is dropped further down. A handle still in scope would keep it open and the server would
        // go on running.
        QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "owner");
        ASSERT_TRUE(owner.isConnected());
        ownerName = owner.baseService();
    }
    const QString name = TrellonServerExClient::uniqueBusName();
    QProcess server;
    server.setEnvironment(env().processEnvironment());
    server.setProcessChannelMode(QProcess::ForwardedChannels);
    // Started by hand and not through TrellonServerExClient, so that the client it is told to
    // serve is a connection the test can close by itself.
    server.start(kServer, {"--name", name, "--client", ownerName});
    ASSERT_TRUE(server.waitForStarted(5000));
    // The process has started before its name is on the bus; a call made earlier would find no
    // service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name); }, 10000));
    // Only the named client may call.
    TrellonServerExProxy mine(name, TrellonServerExBus::ObjectPath, QDBusConnection::sessionBus());
    QDBusPendingReply<int> refused = mine.Advise();
    refused.waitForFinished();
    EXPECT_EQ(refused.error().name(), TrellonServerExBus::ErrorAccessDenied);

    // Closing the connection makes its name vanish from the bus. Nobody releases the server, so it
    // has to notice this and end by itself with exit code 0.
    QDBusConnection::disconnectFromBus("owner");
    EXPECT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 0);
}

TEST_F(ServerBusTest, PropertiesServeOnlyTheClient)
{
    TrellonServerExClient server;
    start(server, kServer);
    TrellonServerExProxy *p = server.proxy();
    p->setSecurityCode("4711");
    const QString iface = TrellonServerExBus::Interface;
    // Sends raw messages to the standard properties interface, because the tests need the error
    // name and wrong arguments that the generated proxy gives no way to send.
    auto call = [&](QDBusConnection &bus, const QString &member, const QVariantList &args) {
        QDBusMessage m = QDBusMessage::createMethodCall(server.busName(), TrellonServerExBus::ObjectPath,
                                                        "org.freedesktop.DBus.Properties", member);
        m.setArguments(args);
        return bus.call(m, QDBus::Block, 10000);
    };
    // Set expects its value as a D-Bus variant, hence the wrapping; a bare string would give the
    // message another signature.
    const QVariant code = QVariant::fromValue(QDBusVariant(QStringLiteral("0000")));
    // Used twice, first by the stranger and then by the client. Set comes before GetAll and
    // changes the code to "0000", which is what the later checks expect.
    const std::pair<QString, QVariantList> access[] = {
        {"Get", {iface, "SecurityCode"}}, {"Set", {iface, "SecurityCode", code}}, {"GetAll", {iface}}};

    // Another program on the bus can neither read nor change them.
    {
        QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "prop-stranger");
        ASSERT_TRUE(stranger.isConnected());
        for (const auto &[member, args] : access) {
            const QDBusMessage r = call(stranger, member, args);
            EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << member.toStdString();
            EXPECT_EQ(r.errorName(), TrellonServerExBus::ErrorAccessDenied) << member.toStdString();
            // The first argument of an error message is its text, which must not give the value
            // away either.
            EXPECT_FALSE(r.arguments().value(0).toString().contains("4711")) << member.toStdString();
        }
    }
    QDBusConnection::disconnectFromBus("prop-stranger");
    // Shows that the stranger's Set had no effect, beyond having been answered with an error.
    EXPECT_EQ(p->securityCode(), "4711");

    // The client can, and gets the usual property errors.
    QDBusConnection mine = QDBusConnection::sessionBus();
    for (const auto &[member, args] : access)
        EXPECT_EQ(call(mine, member, args).type(), QDBusMessage::ReplyMessage) << member.toStdString();
    EXPECT_EQ(p->securityCode(), "0000");
    const QDBusMessage all = call(mine, "GetAll", {iface});
    // The map arrives still packed as a D-Bus argument, and the cast unpacks it.
    const QVariantMap values = qdbus_cast<QVariantMap>(all.arguments().value(0));
    // The number of properties in the interface; adding or removing one means changing it here.
    // The property objectName, which Qt gives to every QObject, must not be among them.
    EXPECT_EQ(values.size(), 14);
    EXPECT_EQ(values.value("SecurityCode").toString(), "0000");
    EXPECT_FALSE(values.contains("objectName"));
    // The first entry of each list is the method to call and the rest are its arguments. The cases
    // cover an unknown property, an unknown interface, a read-only property, a value of the wrong
    // type and two numbers out of range.
    const std::pair<QVariantList, QString> wrong[] = {
        {{"Get", iface, "objectName"}, "org.freedesktop.DBus.Error.UnknownProperty"},
        {{"Get", "other.Interface", "SecurityCode"}, "org.freedesktop.DBus.Error.UnknownInterface"},
        {{"Set", iface, "MyIPAddress", code}, "org.freedesktop.DBus.Error.PropertyReadOnly"},
        {{"Set", iface, "Retries", QVariant::fromValue(QDBusVariant(QStringLiteral("many")))},
         "org.freedesktop.DBus.Error.InvalidSignature"},
        {{"Set", iface, "EquipmentType", QVariant::fromValue(QDBusVariant(999999))}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {{"Set", iface, "DLLUnitsVolume", QVariant::fromValue(QDBusVariant(-1))}, "org.freedesktop.DBus.Error.InvalidArgs"},
    };
    for (const auto &[args, error] : wrong) {
        const QDBusMessage r = call(mine, args.at(0).toString(), args.mid(1));
        EXPECT_EQ(r.errorName(), error) << args.at(2).toString().toStdString();
    }
    // The refused calls must have left the values as they were. Cut to a byte, 999999 would have
    // become 63 and passed for a type number.
    EXPECT_EQ(p->retries(), 0);
    EXPECT_EQ(p->equipmentType(), 0) << "an out-of-range type is refused, not cut to a byte";
    const QDBusMessage refused = call(mine, "Set", {iface, "EquipmentType", QVariant::fromValue(QDBusVariant(999999))});
    EXPECT_TRUE(refused.errorMessage().contains("from 0 to 255, not 999999")) << refused.errorMessage().toStdString();
    ASSERT_TRUE(server.release(10000));
}

TEST_F(ServerBusTest, WellKnownClientNameStandsForItsOwner)
{
    // A readable name that a client registers for itself, unlike the unique names the bus hands
    // out and the other tests use.
    const QString clientName = QStringLiteral("ombrix.test.NamedClient");
    const QString name = TrellonServerExClient::uniqueBusName();
    QProcess server;
    {
        QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "named-owner");
        // The name has to be taken before the server starts, since a client name without an owner
        // makes it refuse to start.
        ASSERT_TRUE(owner.registerService(clientName));
        server.setEnvironment(env().processEnvironment());
        server.setProcessChannelMode(QProcess::ForwardedChannels);
        server.start(kServer, {"--name", name, "--client", clientName});
        ASSERT_TRUE(server.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name); }, 10000));

        // Calls over this connection reach the server under the connection's unique name and not
        // under the registered one, so the server has to match the two for them to be allowed.
        TrellonServerExProxy theirs(name, TrellonServerExBus::ObjectPath, owner);
        QDBusPendingReply<int> advised = theirs.Advise();
        advised.waitForFinished();
        EXPECT_FALSE(advised.isError()) << advised.error().message().toStdString();
        EXPECT_EQ(advised.value(), 0);
        theirs.setSiteName("Named");
        EXPECT_EQ(theirs.siteName(), "Named");
        // The test's own connection does not own the name and is turned away like any other
        // program.
        TrellonServerExProxy mine(name, TrellonServerExBus::ObjectPath, QDBusConnection::sessionBus());
        QDBusPendingReply<int> refused = mine.Advise();
        refused.waitForFinished();
        EXPECT_EQ(refused.error().name(), TrellonServerExBus::ErrorAccessDenied);
    }
    // The owner leaving ends the server, as for a unique name.
    QDBusConnection::disconnectFromBus("named-owner");
    EXPECT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 0);
}

TEST_F(ServerBusTest, RefusedStartsSayWhy)
{
    TrellonServerExClient first;
    start(first, kServer);
    // A client name that is valid, so the first case can fail on the taken server name alone.
    const QString me = QDBusConnection::sessionBus().baseService();
    const struct {
        QStringList arguments;
        QString reason;
    } cases[] = {
        {{"--name", first.busName(), "--client", me},
         "cannot take the bus name " + first.busName() + ": it is already owned by "},
        {{"--name", TrellonServerExClient::uniqueBusName(), "--client", "ombrix.test.Nobody"},
         "the client's bus name ombrix.test.Nobody has no owner"},
    };
    for (const auto &c : cases) {
        QProcess second;
        second.setEnvironment(env().processEnvironment());
        // The reason is expected on standard error; standard output is thrown away.
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(kServer, c.arguments);
        ASSERT_TRUE(second.waitForFinished(10000)) << c.reason.toStdString();
        EXPECT_NE(second.exitCode(), 0) << c.reason.toStdString();
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
    }
    // The first server still serves its client.
    EXPECT_EQ(first.proxy()->Advise().value(), 0);
    ASSERT_TRUE(first.release(10000));
}

TEST_F(ServerBusTest, RegistrationSwitchesInstallAndRemoveTheServiceFile)
{
    QStringList e = env().processEnvironment();
    // Points the user's data folder into the test's world, so the service file is not written into
    // the real one.
    e << "XDG_DATA_HOME=" + env().path("share");
    const QString file = env().path("share/dbus-1/services/ombrix.TrellonServerEx.CoTrellonServerExIntf.service");
    // The order matters: the second switch has to find the file that the first one installed. The
    // two spellings also show that both a slash and a dash introduce a switch.
    for (const QString &sw : {QStringLiteral("/regserver"), QStringLiteral("-unregserver")}) {
        QProcess reg;
        reg.setEnvironment(e);
        reg.start(kServer, {sw});
        ASSERT_TRUE(reg.waitForFinished(10000));
        EXPECT_EQ(reg.exitCode(), 0) << sw.toStdString();
        if (sw == "/regserver") {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            EXPECT_TRUE(text.contains("Name=ombrix.TrellonServerEx.CoTrellonServerExIntf"));
            // The program's path is absolute and quoted, so that the bus can start it from any
            // folder and with spaces in the path.
            EXPECT_TRUE(text.contains("Exec=\"" + QFileInfo(kServer).absoluteFilePath() + "\" --name ombrix.TrellonServerEx.CoTrellonServerExIntf"));
        } else {
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

namespace {
// "kind name(type type ...)" for every member of the interface in an introspection document.
QStringList members(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QStringList out;
    for (QDomElement iface = doc.documentElement().firstChildElement("interface"); !iface.isNull();
         iface = iface.nextSiblingElement("interface")) {
        // An object's introspection also lists standard interfaces such as the properties one;
        // they are no part of the contract.
        if (iface.attribute("name") != TrellonServerExBus::Interface)
            continue;
        for (QDomElement m = iface.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
            // Annotations describe a member but do not change how it is called, so they stay out
            // of the comparison.
            if (m.tagName() == "annotation")
                continue;
            QString sig;
            // Argument names are left out and just direction and type are kept. Where no direction
            // is given the D-Bus defaults apply, out for signals and in for methods, so a document
            // that spells them out equals one that does not.
            for (QDomElement a = m.firstChildElement("arg"); !a.isNull(); a = a.nextSiblingElement("arg"))
                sig += a.attribute("direction", m.tagName() == "signal" ? "out" : "in") + ':' + a.attribute("type") + ' ';
            // A property has no arguments; its type and access take their place, as in "property
            // SecurityCode(s readwrite)".
            if (m.tagName() == "property")
                sig = m.attribute("type") + ' ' + m.attribute("access");
            out << m.tagName() + ' ' + m.attribute("name") + '(' + sig.trimmed() + ')';
        }
    }
    // Sorted because the two documents may list the same members in a different order.
    out.sort();
    return out;
}
}

TEST_F(ServerBusTest, ServerOffersExactlyTheContract)
{
    QFile contract(OMBRIX_SOURCE_DIR "/shared/trellonclient/ICoTrellonServerExIntf.xml");
    ASSERT_TRUE(contract.open(QIODevice::ReadOnly));
    const QStringList expected = members(QString::fromUtf8(contract.readAll()));
    // Guards the comparison below: if the contract could not be parsed or its interface were not
    // found, two empty lists would compare as equal.
    ASSERT_GT(expected.size(), 60);

    TrellonServerExClient server;
    start(server, kServer);
    QDBusInterface introspectable(server.busName(), TrellonServerExBus::ObjectPath,
                                  "org.freedesktop.DBus.Introspectable", QDBusConnection::sessionBus());
    const QDBusReply<QString> xml = introspectable.call("Introspect");
    ASSERT_TRUE(xml.isValid()) << xml.error().message().toStdString();
    // Works in both directions, so a member that the server offers beyond the contract fails the
    // test as a missing one does.
    EXPECT_EQ(members(xml.value()), expected);
    // The properties interface must be listed exactly once; the contract comparison skips it and
    // would not notice a second entry.
    EXPECT_EQ(xml.value().count("<interface name=\"org.freedesktop.DBus.Properties\">"), 1);
    ASSERT_TRUE(server.release(10000));
}
