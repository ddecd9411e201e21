/*
 * Runs a SiteWindow without a screen, a console or a running timer: the view and the other windows
 * are recorders, the link is a fake, and ticks stands in for the timer. SetUp gives the site two
 * tanks but no site row, so a test calls addSite, then load, then ticks. commAlarms and portOpen
 * read the outcome back from the database.
 */
#include "SiteWindowFixture.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "RepliesState.h"
#include "SiteSetupRecord.h"
#include "ombrixdb.h"
#include <QCoreApplication>
#include <QSqlQuery>

void SiteWindowTest::SetUp()
{
    OmbrixTest::SetUp();
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (?, ?, 2)",
                         {kSite, t}));
    ombrixdb::ResetKeyCaches();
}

void SiteWindowTest::TearDown()
{
    window.reset();
    OmbrixTest::TearDown();
}

void SiteWindowTest::resetProgramState() { replies::ResetState(); }

void SiteWindowTest::addSite(const QString &type, const QString &connection, const QString &dispType)
{
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort],"
                     " [COM Port], [Modem COM Port], [Data Speed], [Modem Speed], [Data Bits], [Data Parity],"
                     " [Data Stop Bits], [DispType], [Left], [Top], [Width], [Height])"
                     " VALUES (?, 'Alpha', ?, ?, '127.0.0.1', 1, '0', '0', 9600, 9600, '8', 'N', '0', ?, 0, 0, 0, 0)",
                     {kSite, type, connection, dispType}));
}

bool SiteWindowTest::load(const QStringList &args)
{
    // A second load builds the new window before the assignment destroys the old one.
    window = std::make_unique<SiteWindow>(view, windows, fakeLinkFactory(&link));
    return window->load(args);
}

void SiteWindowTest::ticks(int n)
{
    for (int i = 0; i < n; ++i) {
        window->tick();
        // Handling one event can post another, so there are five rounds per tick: ticks(3) makes 3
        // ticks and 15 rounds.
        for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
    }
}

QStringList SiteWindowTest::commAlarms()
{
    QStringList out;
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare("SELECT [Alarm Type] FROM [Alarm Data] WHERE [Alarm Category] = '99' ORDER BY [ID]");
    // A query that fails gives an empty list, the same as no alarms.
    if (q.exec())
        while (q.next()) out << q.value(0).toString();
    return out;
}

int SiteWindowTest::portOpen(int port) { return scalar("SELECT [Open] FROM [OpenPorts] WHERE [Port] = ?", {port}).toInt(); }
