// The reports of the terminal program as the program assembles its windows, on a site whose
// console is the simulator: the site window's Database button with the program's own report
// databases, the console reports window's offers by the site's flags and the console's feature
// answer, and the captions that flash while the console reports a lamp or beeper alarm.
#include "CaptionFlash.h"
#include "Clock.h"
#include "ConsoleFixtures.h"
#include "ConsoleReportsPart.h"
#include "ConsoleSetupModel.h"
#include "DatabaseReportsPart.h"
#include "NativeLinks.h"
#include "ODBC_DSN.h"
#include "ReplyBuilder.h"
#include "ReportState.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TerminalProgramParts.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "frmJqxReports.h"
#include "frmReportView.h"
#include "frmReports.h"
#include "frmTankGraphics.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace rb = ReplyBuilder;

namespace {
class TerminalProgramReports : public TerminalRoadTest {
protected:
    void TearDown() override
    {
        for (int slot = 1; slot <= 10; ++slot) delete frmReports::viewer(slot);
        window.reset();
        if (QSqlDatabase::contains(QStringLiteral("reportcheck"))) QSqlDatabase::removeDatabase(QStringLiteral("reportcheck"));
        strReportDbSuffix().clear();
        TerminalRoadTest::TearDown();
    }
    // The console's status answer: one alarm that lights the LED and sounds the beeper, or none.
    void consoleAlarm(bool standing)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i10100",
                                                rb::computer("i10100", standing ? "020501" : "00")));
    }
    // The site window as ombrix_t assembles it, its tick every 20 ms, after the set-up collection.
    void open()
    {
        openProgram(parts, window, windows);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitFor([&] { return window->cmdDbRpt->isEnabled(); }, 5000));
    }
    // Ticks of the window's own timer until its caption has been inverted and normal again.
    static bool flashes(QWidget *w, QTimer *timer, const QString &caption)
    {
        timer->setInterval(20);
        timer->start();
        return waitFor([&] { return w->windowTitle() == CaptionFlash::invertedCaption(caption); }, 5000)
               && waitFor([&] { return w->windowTitle() == caption; }, 5000);
    }
    QVariant reportScalar(const QString &dsn, const QString &sql)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reportcheck"));
        db.setDatabaseName(ODBC_DSN::databaseFile(dsn).value_or(QString()));
        if (!db.open()) return {};
        QSqlQuery q(db);
        const QVariant v = q.exec(sql) && q.next() ? q.value(0) : QVariant();
        q.finish();
        db.close();
        return v;
    }

    TerminalWindows windows;
    std::unique_ptr<TerminalProgramParts> parts;
    std::unique_ptr<frmTankGraphics> window;
};
}

// The Database button: the report window of the site, its inventory report filled into the "t"
// report database and shown from page 1; closing it brings the site window back.
TEST_F(TerminalProgramReports, DatabaseButtonRunsAReportIntoTheTerminalsDatabaseAndShowsPageOne)
{
    startSite("3");
    const QVariant tank = scalar("SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = 1", {kSite});
    ASSERT_TRUE(exec("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume]) VALUES (?, ?, 0, 4321.25)",
                     {tank, Clock::now().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}));
    open();
    EXPECT_EQ(strReportDbSuffix(), "t");
    window->cmdDbRpt->click();
    frmReports *reports = parts->databaseReports->window();
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(reports->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(reports->windowTitle(), "Ombrix [ Alpha ]");
    EXPECT_EQ(reports->state().strNodeKind, "S");
    EXPECT_EQ(reports->state().lNodeId, kSite);

    reports->cmbDataType->setCurrentText(StringTable::text(756));
    reports->cmdRunReport->click();
    frmReportView *viewer = frmReports::viewer(reports->nCurrentViewer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentPage(), 1);
    EXPECT_EQ(reports->state().strReportDbName, "Inventrt");
    EXPECT_TRUE(QFileInfo::exists(ODBC_DSN::databaseFile("Inventrt").value_or(QString())));
    EXPECT_GE(reportScalar("Inventrt", "SELECT count(*) FROM [Inventory Report]").toInt(), 1);
    EXPECT_FALSE(ODBC_DSN::databaseFile("Inventrs").has_value());

    reports->cmdClose->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(viewer->isVisible()); // viewers outlive their report window
}

// The report window's caption flashes while the console's alarm lights its lamp; once the site
// window has heard from the console that the alarm cleared, a report window keeps its caption.
// (While the report window is open the site window is hidden and asks the console nothing.)
TEST_F(TerminalProgramReports, TheReportWindowsCaptionFlashesWhileTheConsoleReportsAnAlarm)
{
    startSite("3");
    consoleAlarm(true);
    open();
    ASSERT_TRUE(waitFor([] { return !consoleSetupModel().liveAlarms.NoActiveAlarms; }, 10000));
    window->cmdDbRpt->click();
    QPointer<frmReports> reports = parts->databaseReports->window();
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(flashes(reports, reports->tmrOneSecond, "Ombrix [ Alpha ]"));
    reports->cmdClose->click();
    ASSERT_TRUE(window->isVisible());

    consoleAlarm(false);
    ASSERT_TRUE(waitFor([] { return consoleSetupModel().liveAlarms.NoActiveAlarms; }, 10000));
    window->cmdDbRpt->click();
    reports = parts->databaseReports->window();
    ASSERT_NE(reports, nullptr);
    reports->tmrOneSecond->setInterval(20);
    int ticks = 0;
    QObject::connect(reports->tmrOneSecond, &QTimer::timeout, [&ticks] { ++ticks; });
    ASSERT_TRUE(waitFor([&] { return ticks >= 5; }, 5000));
    EXPECT_EQ(reports->windowTitle(), "Ombrix [ Alpha ]");
    EXPECT_FALSE(reports->captionInverted());
    reports->cmdClose->click();
}

// The console reports window offers the Vantro reports by the site record's [Smart] flag, and fuel
// management and variance analysis by the console's feature answer; its caption flashes while the
// console's alarm stands.
TEST_F(TerminalProgramReports, TheConsoleReportsWindowOffersByTheSitesFlagsAndFlashes)
{
    startSite("3");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Smart] = -1 WHERE [Site ID] = ?", {kSite}));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i*0100",
                                            rb::computer("i*0100", "0030" + QByteArray(28, '0'))));
    consoleAlarm(true);
    open();
    ASSERT_TRUE(consoleSetupModel().features.HasFuelManagement) << recorded().join(' ').toStdString();
    ASSERT_TRUE(consoleSetupModel().features.HasVarianceAnalysis);
    ASSERT_TRUE(waitFor([] { return !consoleSetupModel().liveAlarms.NoActiveAlarms; }, 10000));
    CurrentSite().Smart = -1; // the sensor set-up answers of the collection may have cleared it
    window->cmdConsoleRpt->click();
    frmJqxReports *w = parts->consoleReports->window();
    ASSERT_NE(w, nullptr);
    const auto offered = [w](int kind) {
        w->cmbType->setCurrentIndex(w->cmbType->findText(StringTable::text(kind)));
        w->cmbType_Click();
        QList<int> out;
        for (int report : {6164, 6165, 6168, 6169, 3727, 3728})
            if (w->cmbReports->findText(StringTable::text(report)) >= 0) out << report;
        return out;
    };
    EXPECT_EQ(offered(3702), QList<int>({6164, 3727, 3728}));
    EXPECT_EQ(offered(3703), QList<int>({6165}));
    EXPECT_EQ(offered(3704), QList<int>({6168, 6169}));
    const QString caption = w->windowTitle();
    EXPECT_TRUE(flashes(w, &w->tmrOneSecond, caption));
    w->cmdClose->click();
    EXPECT_TRUE(window->isVisible());
}
