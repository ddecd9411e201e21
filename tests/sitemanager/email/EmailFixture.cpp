/*
 * Prepares e-mail tests that run the real sender program over the D-Bus session bus. SetUp names
 * the program and catches exits in ended; a test then stores server settings, adds tanks and
 * alarms, and connects. mark and rows read back what became of them in the database. TearDown
 * undoes the hooks.
 */
#include "EmailFixture.h"
#include "EmailSettings.h"
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include <QDBusConnection>
#include <QSettings>

void EmailTest::SetUp()
{
    OmbrixTest::SetUp();
    // Skipping leaves out the test body, but TearDown still runs, so it has to work without a
    // connected sender.
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    EmailEngine::setSenderProgram(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_eMS"));
    modErrorLog::setExitFunction([this](int code) { ended.append(code); });
}

void EmailTest::TearDown()
{
    EmailEngine::Release();
    EmailEngine::setSenderProgram(QString());
    // The exit hook captured this fixture and must not outlive it.
    modErrorLog::resetHooks();
    OmbrixTest::TearDown();
}

void EmailTest::connectSender()
{
    EmailEngine::ConnectToEmailEngine();
    ASSERT_NE(EmailEngine::object(), nullptr);
    ASSERT_EQ(EmailEngine::EmailRetStatFailed(), 0);
    ASSERT_EQ(EmailEngine::EmailRetStatOK(), 1);
}

void EmailTest::saveServer(const QString &server, quint16 port)
{
    EmailSettings s;
    s.ServerName = server;
    s.PortNumber = QString::number(port);
    s.ReplyToEmailAddress = QStringLiteral("alarms@example.test");
    s.FailureNotification = QStringLiteral("False");
    ASSERT_TRUE(s.Save());
    // QSettings writes late; sync puts the values on disk, where another process can read them.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix").sync();
}

qint64 EmailTest::addTank(qint32 site, int number, const QString &label)
{
    exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Label]) VALUES (?, ?, ?)", {site, number, label});
    return scalar("SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?", {site, number})
        .toLongLong();
}

qint64 EmailTest::addAlarm(qint32 site, qint64 device, const QDateTime &when, const QString &category, const QString &type,
                           const QString &state, const QString &priority)
{
    exec("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Date & time], [Alarm Category], [Alarm Type], "
         "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) VALUES (?, ?, ?, ?, ?, '00', ?, ?, 0)",
         {site, device, when.toString("yyyy-MM-dd HH:mm:ss"), category, type, state, priority});
    // The highest ID is the new row only while nothing else inserts alarms in between.
    return scalar("SELECT MAX([ID]) FROM [Alarm Data]").toLongLong();
}

int EmailTest::mark(qint64 alarmId)
{
    return scalar("SELECT [Sent To Email Engine] FROM [Alarm Data] WHERE [ID] = ?", {alarmId}).toInt();
}

QStringList EmailTest::rows(const QString &sql)
{
    Recordset rs;
    EXPECT_TRUE(OmbrixADODB::ExecuteSqlWRet(sql, rs));
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cols << rs.value(i).toString();
        out << cols.join('|');
    }
    // Sorted as text, so comparisons do not depend on row order and an ORDER BY in the query has
    // no effect.
    out.sort();
    return out;
}
