/*
 * Gives a test a stored site with two tanks and an engine on a fake link, with time moved on by
 * calls to tick. The same site goes into the database and into the current site record before the
 * engine is built. The link is opened by a tick, not by building the engine. Answers arrive
 * through the Qt event loop, so run and ticks pump it after each step.
 */
#include "EngineFixture.h"
#include "DecodingContext.h"
#include "SiteSetupRecord.h"
#include "ombrixdb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include "OmbrixADODB.h"
#include <QSqlQuery>

void RecordingHost::consoleResponse(const QByteArray &reply)
{
    // Stored before the callback runs, so a callback that reads consoleReplies finds this reply in
    // it.
    consoleReplies << reply;
    if (onConsoleResponse) onConsoleResponse(reply);
}

void EngineTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type]) VALUES (?, 'Alpha', '3')", {kSite}));
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)",
                         {kSite, t}));
    ombrixdb::ResetKeyCaches();
    SiteSetupRecord &site = CurrentSite();
    site.SiteID = kSite;
    site.Label = QStringLiteral("Alpha");
    site.EquipmentType = QStringLiteral("3");
    site.ConnectionType = QStringLiteral("1");
    site.ComputerETX = QStringLiteral("\x03");
    site.DisplayETX = QStringLiteral("\x03");
    parser::context().ParseSiteID = kSite;
    engine = std::make_unique<RequestEngine>(host, EngineRules::siteWindow(), fakeLinkFactory(&link));
}

void EngineTest::TearDown()
{
    // Destroyed before the base tear-down, so no engine is alive while the base fixture cleans up.
    engine.reset();
    OmbrixTest::TearDown();
}

void EngineTest::settle()
{
    // Handling one event can post another, so a single pass might stop halfway through an
    // exchange.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void EngineTest::linkUp()
{
    engine->loadSite();
    engine->tick();
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(engine->state().LinkState, LinkUp);
}

void EngineTest::run(int requestType, const QString &commands)
{
    engine->addRequests(requestType, commands);
    settle();
}

void EngineTest::ticks(int n)
{
    for (int i = 0; i < n; ++i) {
        engine->tick();
        settle();
    }
}

QStringList EngineTest::commAlarms()
{
    QStringList out;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare("SELECT [Alarm Type] FROM [Alarm Data] WHERE [Alarm Category] = '99' ORDER BY [ID]");
    if (q.exec())
        while (q.next()) out << q.value(0).toString();
    return out;
}

QString EngineTest::traceText()
{
    QFile f(engine->trace().fileName());
    // Latin-1 turns each byte into one character, so control bytes survive.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
