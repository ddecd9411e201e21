/*
 * Drives the report window the way a user does, by clicking its controls, and checks what follows
 * in the labels, the prompts, the viewer handoff and the rows of the report databases. The fixture
 * gives a window its template folder and a recording host before the window is bound to a site,
 * group or root tag. A run started by the button has finished when the click returns, so the tests
 * read the results directly afterwards. Recorded prompts and opened reports pile up within a test,
 * so tests that make several runs clear them in between.
 */
#include "ReportTypes.h"
#include "ReportWindow.h"
#include "ReportsFixture.h"
#include "StringTable.h"
#include "UpDown.h"
#include "frmReports.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {
class ReportWindowTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the base set-up has to be called by hand or
        // its preparation would be skipped.
        ReportsTest::SetUp();
        folder = programFolderWithAllTemplates();
    }
    // Returns a bound and visible window owned by the caller. The bind is checked with EXPECT
    // because ASSERT returns without a value and cannot stand in a function that returns one.
    std::unique_ptr<frmReports> window(const QString &tag, const QString &name)
    {
        auto w = std::make_unique<frmReports>();
        // The folder and the viewer host are in place before the bind and before any run that
        // needs them.
        w->state().strBasePath = folder;
        w->setViewerHandoff(&viewers);
        EXPECT_TRUE(w->InitReportForm(tag, name));
        // Qt reports a child as visible only while its window is shown, so the isVisible() checks
        // on the period frames need this.
        w->show();
        return w;
    }
    static QStringList entries(const frmReports &w)
    {
        QStringList out;
        for (int i = 0; i < w.cmbDataType->count(); ++i)
            out << w.cmbDataType->itemText(i);
        return out;
    }
    // The sign picks the button and the size gives the number of clicks: -2 clicks down twice, 0
    // clicks nothing. Real clicks make the window's own handlers run.
    static void press(UpDown *ud, int times)
    {
        for (int i = 0; i < std::abs(times); ++i)
            (times > 0 ? ud->upButton() : ud->downButton())->click();
    }
    QString folder;
    // The window gets a bare pointer to this host. As a fixture member it outlives the windows,
    // which are locals of the test bodies.
    RecordingHost viewers;
};
}

TEST_F(ReportWindowTest, LoadsTheLastDayAndFollowsTheUpDowns)
{
    auto w = window("S101", "Bravo");
    EXPECT_EQ(w->windowTitle(), "Ombrix [ Bravo ]");
    EXPECT_EQ(w->cmdRunReport->text(), LoadResString(3000));
    // The labels are listed in the order of the expected texts, so one comparison covers the whole
    // start moment.
    const QList<QLabel *> start{w->lblStartMonth, w->lblStartDay, w->lblStartYear, w->lblStartHour, w->lblStartMinute, w->lblStartAMPM};
    QStringList texts;
    for (QLabel *l : start)
        texts << l->text();
    // Day, year and hour carry a leading space, the minute is padded to two digits. The start is
    // the 9th and the end the 10th, one day later.
    EXPECT_EQ(texts, (QStringList{LoadResString(1066), " 9", " 2026", " 12", "00", LoadResString(1013)}));
    EXPECT_EQ(w->lblEndDay->text(), " 10");
    EXPECT_FALSE(w->state().bEndDateSet);

    // Start controls leave the end open; the first press on an end up-down closes it for good.
    press(w->udStartMinute, 1);
    EXPECT_EQ(w->lblStartMinute->text(), "01");
    EXPECT_FALSE(w->state().bEndDateSet);
    // Up and down again brings the minute back to its old value, yet the end counts as set: the
    // press matters, not a changed value.
    press(w->udEndMinute, 1);
    press(w->udEndMinute, -1);
    EXPECT_TRUE(w->state().bEndDateSet);

    // The day follows the month; the values wrap at their ends.
    press(w->udEndDay, 21); // 31 March
    // From the 10th, 21 presses lead to the 31st. The next month has 30 days, so the day is cut to
    // 30 and does not run over into the month after.
    press(w->udEndMonth, 1);
    EXPECT_EQ(w->lblEndDay->text(), " 30");
    EXPECT_EQ(w->lblEndMonth->text(), LoadResString(1067));
    // The two earlier presses left the minute at 00, so one step down wraps to 59.
    press(w->udEndMinute, -1);
    EXPECT_EQ(w->lblEndMinute->text(), "59");
    press(w->udEndAMPM, 1);
    EXPECT_EQ(w->lblEndAMPM->text(), LoadResString(1012));

    // The set-up reports hide the period; the others show it again.
    w->cmbDataType->setCurrentText(LoadResString(759));
    EXPECT_FALSE(w->fraStart->isVisible());
    EXPECT_FALSE(w->fraEnd->isVisible());
    w->cmbDataType->setCurrentText(LoadResString(752));
    EXPECT_TRUE(w->fraStart->isVisible());

    // One more step on a bar already at 100 must leave it there.
    w->ProgressBar1->setValue(100);
    w->BumpProgress();
    EXPECT_EQ(w->ProgressBar1->value(), 100);
}

TEST_F(ReportWindowTest, BindsOnlyToANode)
{
    // The refused tags are an empty one, a letter without a number, an unknown letter, and numbers
    // with a letter or a fraction behind them. Each gets a new window, so no refusal can affect
    // the next bind.
    for (const char *tag : {"", "S", "X12", "S1a", "G 1.5x"}) {
        frmReports w;
        EXPECT_FALSE(w.InitReportForm(QString::fromLatin1(tag), "n")) << tag;
    }
    frmReports w;
    // A null name still binds; the title then takes string 3008 in place of the name.
    ASSERT_TRUE(w.InitReportForm("S12", QString()));
    EXPECT_EQ(w.windowTitle(), "Ombrix [ " + LoadResString(3008) + " ]");
    // A site without a record offers the entries that need nothing.
    EXPECT_EQ(entries(w), (QStringList{LoadResString(752), LoadResString(755), LoadResString(756), LoadResString(760),
                                       LoadResString(761)}));
}

TEST_F(ReportWindowTest, EveryOfferedTypeRunsForASiteAGroupAndTheRoot)
{
    // The last field is the number of sites the tag covers, and so the number of site rows that
    // each run must write.
    const struct {
        const char *tag, *name;
        int sites;
    } scopes[] = {{"S101", "Bravo", 1}, {"G10", "Three", 3}, {"R2", "All Sites", 4}};
    for (const auto &scope : scopes) {
        auto w = window(QString::fromLatin1(scope.tag), QString::fromLatin1(scope.name));
        press(w->udEndMinute, 1);
        press(w->udEndMinute, -1); // the period ends at noon
        for (int type : w->listedTypes()) {
            // Compliance opens several reports in one run, which the single-viewer check below
            // would reject; the next test covers it.
            if (type == ReportTypes::kCompliance)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 type %2").arg(scope.tag).arg(type).toStdString());
            viewers.opened.clear();
            // The entry is picked by its text because its position depends on which types the
            // scope offers.
            w->cmbDataType->setCurrentText(LoadResString(ReportTypes::listText(type)));
            w->cmdRunReport->click();
            EXPECT_TRUE(w->cmdClose->isEnabled());
            // The data source is the base name with "s" added, as in Inventr and Inventrs.
            const QString dsn = ReportTypes::info(type)->dbBase + "s";
            ASSERT_EQ(viewers.opened.size(), 1);
            EXPECT_EQ(viewers.opened[0][2], dsn);
            EXPECT_EQ(reportScalar(dsn, "SELECT count(*) FROM [Site ID Report]").toInt(), scope.sites);
        }
        // Six rows for each site make 6, 18 and 24. The scopes share one database, so these totals
        // also show that a run replaces the earlier rows: added up, the second scope would give 24
        // instead of 18.
        EXPECT_EQ(reportScalar("Inventrs", "SELECT count(*) FROM [Inventory Report]").toInt(), 6 * scope.sites);
        EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join("; ").toStdString();
    }
}

TEST_F(ReportWindowTest, ComplianceShowsItsReportsInTurn)
{
    auto w = window("S101", "Bravo"); // [Vac] and [ZSLD]: five reports
    w->cmbDataType->setCurrentText(LoadResString(754));
    w->cmdRunReport->click();
    ASSERT_EQ(viewers.opened.size(), 5);
    QStringList sources;
    for (const QStringList &o : viewers.opened)
        sources << o[2];
    EXPECT_EQ(sources, (QStringList{"Linetsts", "Sensors", "Tanktsts", "VacSenss", "ZSLDTsts"}));
    // The first number stays at the five reports of the run while the second counts from 1 to 5.
    EXPECT_EQ(viewers.shown, (QList<std::pair<int, int>>{{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}));
    EXPECT_EQ(viewers.opened[0][0], folder + "/reports/Linetest-t.rpt");
}

TEST_F(ReportWindowTest, ARefusedPeriodShowsItsMessagesAndWritesNothing)
{
    auto w = window("G10", "Three");
    press(w->udEndDay, -2); // the 8th, before the start
    w->cmbDataType->setCurrentText(LoadResString(756));
    w->cmdRunReport->click();
    EXPECT_EQ(env().prompts, (QStringList{LoadResString(3002), "Bad Date Range"}));
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    EXPECT_TRUE(viewers.opened.isEmpty());
    // The database file must not even exist, so the period has to be refused before the report
    // database is created.
    EXPECT_FALSE(QFileInfo::exists(env().path("data/Inventrs.db")));

    env().prompts.clear();
    // The end returns to the 10th and then goes back to 2025, again before the start. This time a
    // single message is expected.
    press(w->udEndDay, 2);
    press(w->udEndYear, -1);
    w->cmdRunReport->click();
    EXPECT_EQ(env().prompts, QStringList{"Bad Date Range"});
}

// A run is all or nothing for its report database: failed at any of its steps, at any site of the
// group, it shows no viewer and leaves the previous report as it was, its tank labels included.
TEST_F(ReportWindowTest, ARunFailedAtAnyStepLeavesThePreviousReportWhole)
{
    struct Case {
        const char *step;
        const char *mainSql;   // breaks a query of the main connection, undone by undoSql
        const char *undoSql;
        const char *reportSql; // a trigger of the report database that refuses a step
    };
    // Each case breaks one step, either by renaming a table of the main database or by a trigger
    // whose RAISE(ABORT) makes the statement fail. The triggers with a WHEN clause let rows of
    // other sites through first, so the run has work to undo. All triggers are named f, so one
    // DROP fits them all.
    const Case cases[] = {
        {"emptying", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE DELETE ON [Adjusted Delivery Report] BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"tank list", "ALTER TABLE [Tank Setup Information] RENAME TO [Hidden Tanks]",
         "ALTER TABLE [Hidden Tanks] RENAME TO [Tank Setup Information]", nullptr},
        {"tank copy of the second site", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE INSERT ON [Tank Setup Information] WHEN NEW.[Site ID] = 101"
         " BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"product list", "ALTER TABLE [Product Setup Information] RENAME TO [Hidden Products]",
         "ALTER TABLE [Hidden Products] RENAME TO [Product Setup Information]", nullptr},
        {"product copy", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE INSERT ON [Product Setup Information] BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"labels of the copy", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE UPDATE ON [Product Setup Information] BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"fill of the last site", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE INSERT ON [Adjusted Delivery Report] WHEN NEW.[Tank ID] = 1031"
         " BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"site row of the report", nullptr, nullptr,
         "CREATE TRIGGER f BEFORE INSERT ON [Site ID Report] WHEN NEW.[Site ID] = 103 BEGIN SELECT RAISE(ABORT, 'f'); END"},
        {"site copy", nullptr, nullptr, "CREATE TRIGGER f BEFORE INSERT ON [Site Setup] BEGIN SELECT RAISE(ABORT, 'f'); END"},
    };
    const QString dsn = "Dpxadjs";
    // Takes a snapshot that can be compared: a "table:count" entry for each of five tables, then
    // the tank labels by product, such as "1011=1 New/2 New". The counts alone would miss labels
    // that were overwritten in place.
    const auto report = [&] {
        QStringList out;
        for (const char *table : {"Adjusted Delivery Report", "Tank Setup Information", "Product Setup Information",
                                  "Site ID Report", "Site Setup"})
            out << QStringLiteral("%1:%2").arg(table).arg(
                reportScalar(dsn, QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt());
        out << reportScalar(dsn, "SELECT group_concat([Product ID] || '=' || [Tank1 Label] || '/' || [Tank2 Label], ',')"
                                 " FROM [Product Setup Information]").toString();
        return out;
    };
    auto w = window("G10", "Three");
    press(w->udEndMinute, 1);
    press(w->udEndMinute, -1);
    w->cmbDataType->setCurrentText(LoadResString(751));
    w->cmdRunReport->click();
    ASSERT_EQ(viewers.opened.size(), 1);
    const QStringList previous = report();
    ASSERT_EQ(previous.first(), "Adjusted Delivery Report:9");
    ASSERT_TRUE(previous.last().contains("1011=1 ")) << previous.last().toStdString();
    // A later run would store other labels: the tanks of product 1011 change.
    exec("UPDATE [Tank Setup Information] SET [Label] = 'New' WHERE [Product ID] = 1011");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        viewers.opened.clear();
        env().prompts.clear();
        if (c.mainSql)
            ASSERT_TRUE(exec(c.mainSql));
        if (c.reportSql)
            reportScalar(dsn, c.reportSql);
        w->cmdRunReport->click();
        // The damage is undone before the results are checked, so the snapshot reads a whole
        // database and the next case starts clear of this one.
        if (c.undoSql)
            ASSERT_TRUE(exec(c.undoSql));
        if (c.reportSql)
            reportScalar(dsn, "DROP TRIGGER f");
        EXPECT_TRUE(viewers.opened.isEmpty());
        EXPECT_FALSE(env().prompts.isEmpty()); // the failed statement was reported
        EXPECT_TRUE(w->cmdClose->isEnabled());
        EXPECT_EQ(report(), previous);
    }
    // With every obstacle gone the same window runs again and stores the new labels, which shows
    // that the failed runs did have something to change.
    w->cmdRunReport->click();
    ASSERT_EQ(viewers.opened.size(), 1);
    EXPECT_TRUE(report().last().contains("1011=1 New/2 New")) << report().last().toStdString();
}

TEST_F(ReportWindowTest, TheOpenerHidesItsWindowUntilTheReportWindowCloses)
{
    QWidget main;
    main.show();
    // A QPointer turns null when its object is deleted, so the test can follow a window that it
    // does not own.
    QPointer<frmReports> w = ReportWindow::open("S101", "Bravo", &main, &viewers);
    ASSERT_TRUE(w);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(w->isVisible());
    w->cmdClose->click();
    EXPECT_TRUE(main.isVisible());
    // Deferred deletes wait for an event loop, which the test does not run, so they are delivered
    // by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    EXPECT_EQ(ReportWindow::open("Q1", "x", &main), nullptr);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(ReportWindow::openFromSiteTree(0, "S101", "Bravo", &main), nullptr);
    // The row places group 11 under group 2 with site 0, so the group exists but holds no site.
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (11, 2, 0)");
    EXPECT_EQ(ReportWindow::openFromSiteTree(4, "G11", "Empty", &main), nullptr);
    // Three calls were refused by now, but only two messages are expected.
    EXPECT_EQ(env().prompts, (QStringList{LoadResString(4766), LoadResString(4767)}));
    QPointer<frmReports> root = ReportWindow::openFromSiteTree(4, "R2", "All Sites", &main);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->listedTypes().first(), 0); // some site of the root has [DPX]
    root->close();
}
