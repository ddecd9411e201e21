#pragma once
// The real ombrix_eMS on the session bus over a private world (sites 12 and 13 under group 17,
// whose grandparent 5 pairs the alarm group "High" with the e-mail group "Ops" of two members),
// pointed at a server on loopback; its log goes to sender.txt.
#include "EmailSettings.h"
#include "MailerWorld.h"
#include "OmbrixFixture.h"
#include "SenderApiClient.h"
#include "SettingsStore.h"
#include "SmtpSinkProcess.h"
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {
const QString kSender = QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_eMS");
const QString kTlsUser = QStringLiteral("alarms@example.test");
const QString kTlsPassword = QStringLiteral("s3cret pass");

inline int call(QDBusPendingReply<int> reply)
{
    reply.waitForFinished();
    EXPECT_FALSE(reply.isError()) << reply.error().message().toStdString();
    return reply.isError() ? -1 : reply.value();
}
}

class MailerEndToEndTest : public OmbrixTest {
protected:
    void SetUp() override
    {
        OmbrixTest::SetUp();
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        using namespace MailerWorld;
        ASSERT_TRUE(addGroup(5, 2) && addGroup(17, 5) && addSite(12, 17, "Site Twelve") && addSite(13, 17, "Site 13"));
        ASSERT_TRUE(addAlarmType({"02", "05"}, "Overfill"));
        ASSERT_TRUE(addAlarmGroup("High", {{"02", "05"}}));
        ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"}}));
        ASSERT_TRUE(pair('G', 5, "High", "Ops")); // the sites' grandparent
    }
    void startSender(quint16 port, const QStringList &extraEnvironment = {}) { startSender(sender, port, extraEnvironment); }
    // Another sender process on the same world, as at the next start of the site manager.
    // With `caFile`, through the library path (STARTTLS and the login of kTlsUser, kTlsPassword).
    void startSender(SenderApiClient &client, quint16 port, const QStringList &extraEnvironment = {},
                     const QString &caFile = QString())
    {
        EmailSettings s;
        s.ServerName = "127.0.0.1";
        s.PortNumber = QString::number(port);
        s.ReplyToEmailAddress = "alarms@example.test";
        s.FailureNotification = "False";
        if (!caFile.isEmpty()) {
            s.ServerUsesSSL = "True";
            s.SenderEmailAddress = kTlsUser;
            s.SenderPassword = kTlsPassword;
        }
        ASSERT_TRUE(s.Save());
        ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, EmailSettings::kSection, "CaFile", caFile));
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").sync();
        client.setOutputFile(env().path("sender.txt"));
        QStringList e = env().processEnvironment();
        e << "QT_LOGGING_RULES=ombrix.mailer.info=true" << "QT_MESSAGE_PATTERN=%{message}" << extraEnvironment;
        QString error;
        ASSERT_TRUE(client.start(kSender, 15000, &error, e)) << error.toStdString();
        client.proxy()->setTimeout(20000);
        client.proxy()->Connect().waitForFinished();
    }
    void TearDown() override
    {
        if (sender.proxy())
            EXPECT_TRUE(sender.release(10000));
        OmbrixTest::TearDown();
    }
    int push(qint32 site, int alarms)
    {
        return call(sender.proxy()->PushAlarm(MailerWorld::document(MailerWorld::alarms(site, 17, alarms, {"02", "05"}))));
    }
    QStringList senderLog()
    {
        QFile f(env().path("sender.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    // Waits until the site's message has the status and count of tries.
    bool waitFor(qint32 site, int status, int tries)
    {
        return QTest::qWaitFor([&] {
            return count("AuditTrail", "SiteID = ? AND MsgStatus = ? AND NumberOfTries = ?", {site, status, tries}) == 1;
        }, 20000);
    }
    SenderApiClient sender;
};
