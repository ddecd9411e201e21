/*
 * Prepares what a dial-in test needs and drives the service through it. Site rows go into the
 * database, canned console replies go into a temporary folder, and settings are stored before the
 * service is built. The service works on the fixture's own state and forwarding recorder, so a
 * test can inspect both. Nothing ticks the session by itself: tests call tickUntil, which also
 * runs the Qt event loop.
 */
#include "DialInFixture.h"
#include "RepliesState.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "frmRptDial.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

void DialInTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    fixtures = m_dir.filePath(QStringLiteral("fixtures"));
    ASSERT_TRUE(QDir().mkpath(fixtures));
    DialInModemLine::setPauseScale(0.1);
}

void DialInTest::TearDown()
{
    // The service goes first, while the state and forwarding recorder it uses still exist.
    service.reset();
    frmRptDial::Unload();
    // The pause scale is set statically, so without this the shortened pauses would carry over
    // into later tests.
    DialInModemLine::setPauseScale(1.0);
    OmbrixTest::TearDown();
}

void DialInTest::resetProgramState() { replies::ResetState(); }

QStringList DialInTest::headersOf(const QString &label)
{
    QStringList h;
    for (int i = 1; i <= 4; ++i)
        h << QStringLiteral("%1 %2").arg(label).arg(i);
    return h;
}

void DialInTest::addSite(qint32 id, const QString &label, const QString &type, const QString &version,
                         const QHash<QString, QVariant> &columns, const QStringList &headers)
{
    // A list passed in must hold at least four lines, since h[0] to h[3] are read unchecked; an
    // empty list selects the generated ones.
    const QStringList h = headers.isEmpty() ? headersOf(label) : headers;
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Software Version], [Header1],"
                     " [Header2], [Header3], [Header4], [Site Set Up Collected], [Remove]) VALUES (?, ?, ?, '0', ?, ?, ?, ?, ?, -1, 0)",
                     {id, label, type, version, h[0], h[1], h[2], h[3]}));
    // A column name cannot be a bound parameter, so the key goes into the SQL text and must name
    // an existing column.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        ASSERT_TRUE(exec(QStringLiteral("UPDATE [Site Setup] SET [%1] = ? WHERE [Site ID] = ?").arg(it.key()), {it.value(), id}));
}

QByteArray DialInTest::alarmHistory() { return rb::computer("i11100", "02" "00" "05" "01" "02" "0512311000"); }

QHash<QByteArray, QByteArray> DialInTest::answers(const QStringList &headers) const
{
    QHash<QByteArray, QByteArray> a;
    for (int i = 0; i < headers.size(); ++i) {
        // Requests count from 1: headers[0] answers "i50301" and headers[3] answers "i50304".
        const QByteArray c = "i5030" + QByteArray::number(i + 1);
        a.insert(c, rb::computer(c, headers[i].toLatin1()));
    }
    a.insert("i90200", rb::computer("i90200"));
    a.insert("i11100", alarmHistory());
    return a;
}

void DialInTest::writeAnswers(const QHash<QByteArray, QByteArray> &replies)
{
    for (auto it = replies.begin(); it != replies.end(); ++it)
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures, it.key(), it.value()));
}

QStringList DialInTest::readRecord(const QString &path)
{
    QFile f(path);
    // A missing file gives the same empty list as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void DialInTest::setSystem(const QString &key, const QString &value)
{
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), key, value);
}

QString DialInTest::logText(const QString &name)
{
    QFile f(QDir(env().path("log")).filePath(name + QStringLiteral("_log.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

quint16 DialInTest::startTcpPath()
{
    const quint16 port = SiteManagerFakes::freePort();
    setSystem(QStringLiteral("0DialInTCPEnabled"), QStringLiteral("1"));
    setSystem(QStringLiteral("0DialInTCPPort"), QString::number(port));
    makeService();
    service->tcp.InitializeTCPDialIn();
    return port;
}

void DialInTest::makeService()
{
    // On a repeated call the new service is constructed before the old one is destroyed.
    service = std::make_unique<DialInService>(state, [this] { return &forwarding; });
}

bool DialInTest::tickUntil(const std::function<bool()> &done, int ms, int periodMs)
{
    const QDeadlineTimer deadline(ms);
    QDeadlineTimer next(periodMs);
    // The condition is tested before the deadline, so one already met returns true without a tick.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // With a call up and reply state 3, step 80 ticks at once, while step 81 waits for the
        // period to run out.
        if (service && (next.hasExpired() || (service->dialIn.bDialInCallUp && service->dialIn.nDialInReplyState == 3 && service->dialIn.nDialInStep <= 80))) {
            service->session.DialInWatchdog();
            // The period restarts from this tick, so an early tick also postpones the next
            // periodic one.
            next = QDeadlineTimer(periodMs);
        }
        QThread::msleep(2);
    }
    return true;
}
