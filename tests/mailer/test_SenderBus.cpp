// The real ombrix_eMS on the session bus, driven through the generated proxy, on the real database.
#include "EmailSettings.h"
#include "MailDocuments.h"
#include "OmbrixFixture.h"
#include "SenderApiClient.h"
#include "SenderApiTypes.h"
#include "SettingsStore.h"
#include <QDBusConnectionInterface>
#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {
// The test runs the program from the build directory, so it must be built before this test.
const QString kSender = QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_eMS");

// The times go back one day for each alarm from midnight of 6 May 2024, so a stored time of
// exactly 00:00:00 is covered too. The three texts are the same, so one query can count all of
// them.
MailDocuments::AlarmEvents threeAlarms()
{
    MailDocuments::AlarmEvents doc{"12", "7", {}};
    const QDateTime t(QDate(2024, 5, 6), QTime(0, 0, 0));
    for (int i = 0; i < 3; ++i)
        doc.alarms.append({MailDocuments::AlarmActiveTimeText(t.addDays(-i)), "02", QString::number(i + 1), "02",
                           QString("0%1").arg(i + 1), "Tank 1", "Bob's \"tank\"\r\nis high"});
    return doc;
}

// The methods of the interface with their argument signatures, "name(in)out".
QStringList methodsOf(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QStringList out;
    for (QDomElement i = doc.documentElement().firstChildElement("interface"); !i.isNull(); i = i.nextSiblingElement("interface")) {
        // Leaves out the standard interfaces, such as Properties and Introspectable, that QtDBus
        // adds to the served description but the contract file need not list.
        if (i.attribute("name") != SenderApiBus::Interface)
            continue;
        for (QDomElement m = i.firstChildElement("method"); !m.isNull(); m = m.nextSiblingElement("method")) {
            QString in, result;
            // An argument without a direction counts as input, which is the D-Bus default for
            // methods. Only types are gathered, so PushAlarm reads "PushAlarm(s)i" and a changed
            // argument name makes no difference.
            for (QDomElement a = m.firstChildElement("arg"); !a.isNull(); a = a.nextSiblingElement("arg"))
                (a.attribute("direction") == "out" ? result : in) += a.attribute("type");
            out << m.attribute("name") + '(' + in + ')' + result;
        }
    }
    // Sorted, so that the order of the methods in the two descriptions does not matter.
    out.sort();
    return out;
}

// Waits for the reply. An error gives -1, which is neither of the two answers 1 and 0, so the
// caller's own comparison fails as well.
int call(QDBusPendingReply<int> reply)
{
    reply.waitForFinished();
    EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
    return reply.isError() ? -1 : reply.value();
}
}

class SenderBusTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so without a bus the tests are
        // skipped and do not fail.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    }
    // Makes the child's output comparable: the rule switches on the info messages of the mailer's
    // category, and the pattern strips everything but the text, so that a line in the file equals
    // the log line exactly.
    QStringList environment()
    {
        QStringList e = env().processEnvironment();
        e << "QT_LOGGING_RULES=ombrix.mailer.info=true" << "QT_MESSAGE_PATTERN=%{message}";
        return e;
    }
    void start(SenderApiClient &sender)
    {
        sender.setOutputFile(env().path("sender.txt"));
        QString error;
        ASSERT_TRUE(sender.start(kSender, 15000, &error, environment())) << error.toStdString();
    }
    // The sender's log lines so far.
    QStringList senderLog()
    {
        // A file that cannot be opened yet reads as no lines, so waiting may begin before the
        // sender has written anything.
        QFile f(env().path("sender.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    // The sender is another process, so its lines may reach the file after its reply has arrived;
    // hence the wait of up to 5 seconds. The lines must be the last ones, so check before the next
    // call that logs.
    bool logEndsWith(const QStringList &lines)
    {
        return QTest::qWaitFor([&] { return senderLog().mid(senderLog().size() - lines.size()) == lines; }, 5000);
    }
    void setServer(SenderApiProxy *p, const QString &server)
    {
        SettingsStore::SaveSetting("Ombrix", "Email", "ServerName", server);
        // Writes the setting out to the file; without this the sender, a separate process, could
        // still read the old name.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").sync();
        // The lock must be free here, or this call answers 0. An empty server name turns the
        // e-mail engine off.
        ASSERT_EQ(call(p->ConfigLock()), 1);
        ASSERT_EQ(call(p->ConfigRelease()), 1);
    }
};

TEST_F(SenderBusTest, ClientDrivesTheSender)
{
    EmailSettings settings;
    settings.ServerName = "127.0.0.1";
    settings.SenderPassword = "hunter2-secret";
    ASSERT_TRUE(settings.Save());
    // Must come before the start, so that the sender finds the server name and the first push is
    // accepted.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").sync();

    SenderApiClient sender;
    start(sender);
    SenderApiProxy *p = sender.proxy();
    // A call held up by a message box would run into this.
    p->setTimeout(10000);
    EXPECT_EQ(p->retStatOK(), 1);
    EXPECT_EQ(p->retStatFailed(), 0);
    p->Connect().waitForFinished();

    EXPECT_EQ(call(p->ConfigLock()), 1);
    EXPECT_EQ(call(p->ConfigLock()), 0);
    EXPECT_TRUE(logEndsWith({"CONFIG LOCKED SUCCESS", "CONFIG LOCKED FAILED"}));
    EXPECT_EQ(call(p->ConfigRelease()), 1);
    EXPECT_TRUE(logEndsWith({"CONFIG RELEASE SUCCESS"}));

    EXPECT_EQ(call(p->PushAlarm(MailDocuments::WriteAlarmEvents(threeAlarms()))), 1);
    EXPECT_EQ(count("NewAlarms"), 3);
    // The opening quote becomes a blank next to the one already there, and the closing quote one
    // next to the blank from the line break. That gives two blanks on each side of tank.
    EXPECT_EQ(count("NewAlarms", "AlarmText = ? AND SiteID = 12 AND GroupID = 7", {"Bob's  tank  is high"}), 3);
    EXPECT_EQ(scalar("SELECT AlarmActiveTime FROM NewAlarms WHERE AlarmType = '02'").toDateTime(),
              QDateTime(QDate(2024, 5, 5), QTime(0, 0, 0)));

    // Refused documents: each answers promptly with 0 (its report waits for nobody) and stores nothing.
    const QString missingDevice = MailDocuments::WriteAlarmEvents(threeAlarms()).replace("<deviceID>2</deviceID>", "");
    // The second document lacks the device id of its middle alarm; the count of 3 below shows that
    // its complete alarms were not stored either.
    for (const QString &bad : {QStringLiteral("<alarmevents><alarmevent><siteID>1"), missingDevice})
        EXPECT_EQ(call(p->PushAlarm(bad)), 0);
    EXPECT_EQ(count("NewAlarms"), 3);
    setServer(p, "");
    EXPECT_EQ(call(p->PushAlarm(MailDocuments::WriteAlarmEvents(threeAlarms()))), 0);
    EXPECT_EQ(count("NewAlarms"), 3);
    EXPECT_TRUE(logEndsWith({"PUSH ALARM HAS FAILED DUE TO E-MAIL ENGINE BEING DISABLED BY THE USER"}));

    // Another program on the bus can neither call the object nor read its properties.
    {
        // A second connection has its own unique name on the bus, so this same process appears to
        // the sender as another program.
        QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "stranger");
        SenderApiProxy other(sender.busName(), SenderApiBus::ObjectPath, stranger);
        QDBusPendingReply<int> refused = other.ConfigLock();
        refused.waitForFinished();
        EXPECT_EQ(refused.error().name(), SenderApiBus::ErrorAccessDenied);
        // The property is read by a plain message, so that the name of the error in the reply can
        // be checked.
        QDBusMessage get = QDBusMessage::createMethodCall(sender.busName(), SenderApiBus::ObjectPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get.setArguments({QString(SenderApiBus::Interface), QString("RetStatOK")});
        EXPECT_EQ(stranger.call(get, QDBus::Block, 10000).errorName(), SenderApiBus::ErrorAccessDenied);
    }
    // Closed only after the block, when the connection object and the proxy that use it are gone.
    QDBusConnection::disconnectFromBus("stranger");
    // Answers 1, so the stranger's refused ConfigLock did not take the flag.
    EXPECT_EQ(call(p->ConfigLock()), 1);

    // The object serves what its contract file says.
    QDBusMessage introspect = QDBusMessage::createMethodCall(sender.busName(), SenderApiBus::ObjectPath,
                                                             "org.freedesktop.DBus.Introspectable", "Introspect");
    const QDBusMessage served = QDBusConnection::sessionBus().call(introspect, QDBus::Block, 10000);
    QFile contract(OMBRIX_SOURCE_DIR "/mailer/clsSenderApi.xml");
    ASSERT_TRUE(contract.open(QIODevice::ReadOnly));
    const QStringList expected = methodsOf(QString::fromUtf8(contract.readAll()));
    // Guards the comparison below: if neither text could be parsed, two empty lists would be
    // equal.
    EXPECT_EQ(expected.size(), 11);
    EXPECT_EQ(methodsOf(served.arguments().value(0).toString()), expected);

    // The password is protected at rest, reads back, and is in no log line of the sender.
    QFile ini(QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("hunter2"));
    EXPECT_EQ(EmailSettings::Load().SenderPassword, "hunter2-secret");
    EXPECT_FALSE(senderLog().join('\n').contains("hunter2"));

    // The lock taken above is still held, and the sender must end all the same, by itself and with
    // exit code 0.
    ASSERT_TRUE(sender.release(10000));
    EXPECT_EQ(sender.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sender.process().exitCode(), 0);
    EXPECT_TRUE(senderLog().contains("Destroying Sender API.."));
}

TEST_F(SenderBusTest, SenderEndsWhenItsClientLeavesTheBus)
{
    QString ownerName;
    {
        QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "owner");
        ASSERT_TRUE(owner.isConnected());
        // The unique name the bus gave this connection; the sender is told below to serve that
        // client.
        ownerName = owner.baseService();
    }
    const QString name = SenderApiClient::uniqueBusName();
    QProcess sender;
    sender.setEnvironment(environment());
    sender.setStandardErrorFile(env().path("sender.txt"));
    // Started by hand and not through SenderApiClient, so that the client it is given can be a
    // connection other than the test's own.
    sender.start(kSender, {"--name", name, "--client", ownerName});
    ASSERT_TRUE(sender.waitForStarted(5000));
    // A started process does not yet serve calls; its name on the bus shows that it can be
    // reached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name); }, 15000));
    SenderApiProxy mine(name, SenderApiBus::ObjectPath, QDBusConnection::sessionBus());
    QDBusPendingReply<int> refused = mine.ConfigLock();
    refused.waitForFinished();
    // Starting the process gives no right to call it: the test's connection is not the client
    // named on the command line.
    EXPECT_EQ(refused.error().name(), SenderApiBus::ErrorAccessDenied);

    // No release is called; the loss of the connection alone must make the sender end, and in good
    // order, with its closing log line and exit code 0.
    QDBusConnection::disconnectFromBus("owner");
    EXPECT_TRUE(sender.waitForFinished(10000));
    EXPECT_EQ(sender.exitCode(), 0);
    EXPECT_TRUE(senderLog().contains("Destroying Sender API.."));
}
