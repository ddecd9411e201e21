/*
 * Drives the report window and its viewers the way a user does and checks what comes out as PDF
 * text, window state and prompts. The tests share one path: change rows in the fixture's database,
 * open a window for a site or group tag, pick a type and click run, then look at the viewer in the
 * slot the window reports. Viewers are held in ten static slots rather than by the window, so they
 * have to be closed and their deferred deletion delivered before a slot is free again. PDF
 * contents are read back through external command line tools, and the tests that need the page
 * text skip when the text tool is absent. The template parser is also tested by itself, without a
 * window.
 */
#include "ReportLayout.h"
#include "ReportTypes.h"
#include "ReportsFixture.h"
#include "StringTable.h"
#include "UpDown.h"
#include "frmReportView.h"
#include "frmReports.h"
#include "WindowGeometry.h"
#include "GeneralSettings.h"
#include <QFile>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {
// The final "-" sends the text to standard output, and -layout keeps columns side by side, which
// the alarm test needs to match a whole row. If the tool cannot start or prints nothing the result
// is empty, so callers check for the tool first.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Tests run the window over the fixture's data. Since run() returns a raw pointer to a viewer kept
// in a static slot, a test that closes the viewer must not use that pointer after the deferred
// delete is delivered.
class ReportViewerTest : public ReportsTest {
protected:
    void TearDown() override
    {
        // The slots outlive a test, so a viewer left open would take a slot from the next one and
        // upset its slot numbers. Deleting a null pointer does nothing, so empty slots need no
        // check.
        for (int slot = 1; slot <= 10; ++slot)
            delete frmReports::viewer(slot);
        // The base teardown comes last, so no viewer is still alive when the fixture is taken
        // down.
        ReportsTest::TearDown();
    }
    // The report window over the shipped templates beside the program.
    std::unique_ptr<frmReports> window(const QString &tag)
    {
        auto w = std::make_unique<frmReports>();
        EXPECT_TRUE(w->InitReportForm(tag, QStringLiteral("n")));
        w->udEndMinute->upButton()->click();
        w->udEndMinute->downButton()->click(); // the period ends at noon
        return w;
    }
    // Goes through the combo box and button, not ReportRun directly, so the window's own wiring is
    // tested too. The type has to be one the window lists for its scope. The result is null when
    // no slot was free.
    frmReportView *run(frmReports &w, int type)
    {
        w.cmbDataType->setCurrentText(LoadResString(ReportTypes::listText(type)));
        w.cmdRunReport->click();
        return frmReports::viewer(w.nCurrentViewer);
    }
};
}

// Loads the shipped templates from the source tree, then feeds the parser texts it must refuse.
// Table and order names end up in SQL, so a name carrying a second statement has to fail at
// parsing.
TEST(ReportLayout, ShippedTemplatesParseAndOddNamesAreRefused)
{
    const QDir dir(QStringLiteral(OMBRIX_SOURCE_DIR "/shared/reports/templates"));
    QSet<QString> names;
    for (const QString &f : dir.entryList({QStringLiteral("*.rpt")})) {
        ReportLayout l;
        QString why;
        EXPECT_TRUE(ReportLayout::load(dir.filePath(f), l, &why)) << f.toStdString() << ": " << why.toStdString();
        // Dropping the four characters of ".rpt" leaves the base name: "JQXsetup-t.rpt" becomes
        // "JQXsetup-t". Language variants stay in the set under their own names, so the check
        // below needs the plain, unsuffixed template of each type.
        names << f.chopped(4);
    }
    for (int type : ReportTypes::allTypes())
        if (const ReportTypes::TypeInfo *i = ReportTypes::info(type))
            EXPECT_TRUE(names.contains(i->templateBase)) << i->templateBase.toStdString();
    // The first text closes the bracket early and adds a statement, the second does the same
    // through the order line, and the third is harmless but has no site line.
    for (const char *bad : {"table X]; DROP TABLE [Y\nsite Site ID\ncolumn A | a | text",
                            "table T\nsite Site ID\ncolumn A | a | text\norder [A]; DELETE FROM T",
                            "table T\ncolumn A | a | text"}) {
        ReportLayout l;
        EXPECT_FALSE(ReportLayout::parse(QString::fromLatin1(bad), l)) << bad;
    }
}

// Runs each type once, in the first scope that lists it, and compares the PDF with the data set up
// here. The closing comparison with the type table makes a newly added type fail until some scope
// offers it.
TEST_F(ReportViewerTest, EveryTypeWritesAPdfWithItsTitlePeriodSitesAndGroups)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Expected dates and numbers are built with the system locale, so the test passes under any
    // regional setting as long as the report formats with the same one.
    const QLocale locale = QLocale::system();
    const QString period = locale.toString(periodStart(), QLocale::ShortFormat);
    // The group offers most types; single sites the mass and density and the shift reconciliation ones.
    const struct {
        // The update runs before the window is opened, because the site's settings decide which
        // types are listed. Null leaves the data as the earlier scopes left it.
        const char *tag, *update;
        QStringList sites;
    } scopes[] = {
        {"G10", nullptr, {"Alpha", "Bravo", "Charlie"}},
        {"S103", "UPDATE [Site Setup] SET [MassDensity] = 1 WHERE [Site ID] = 103", {"Charlie"}},
        {"S103", "UPDATE [Site Setup] SET [MassDensity] = 2 WHERE [Site ID] = 103", {"Charlie"}},
        {"S104", "UPDATE [Site Setup] SET [Type] = 'C', [DPX] = -1 WHERE [Site ID] = 104", {"Delta"}},
    };
    // These labels and numbers give the group headings looked for below: line number 1 with label
    // "Line west" must print as "1 Line west".
    exec("UPDATE [Line Setup Information] SET [Line Leak Number] = 1, [Label] = 'Line west'");
    exec("UPDATE [Sensor Setup Information] SET [Label] = 'Sump' WHERE [Type] = 5");
    exec("UPDATE [Sensor Setup Information] SET [Label] = 'Vantro pan' WHERE [Type] = 28");
    exec("UPDATE [Tank Setup Information] SET [Capacity] = 12000.5");
    exec("UPDATE [Inventory Data] SET [Volume] = 4321.25");
    // The group heading each keyed report shows, and a value in the regional format.
    const QString reading = locale.toString(QDateTime(QDate(2026, 3, 10), QTime(3, 15, 20)), QLocale::ShortFormat);
    // A type without an entry here, such as 10, gets an empty list from value() and so no check of
    // parts; type 10 has its own check further down.
    const QMap<int, QStringList> shown{
        {0, {"1 Reg'ular", reading}}, {1, {reading}}, {2, {"Unleaded", reading}}, {4, {"1 Reg'ular", reading}},
        {5, {"1 Reg'ular", reading, locale.toString(4321.25, 'f', 2)}}, {6, {"1 Line west", reading}},
        {7, {"1 Sump", "2 Vantro pan", reading}}, {8, {"Reg'ular", locale.toString(12000.5, 'f', 2)}},
        {9, {"1 Reg'ular", reading}}, {12, {"1 Reg'ular", reading}},
        {13, {"1 Reg'ular", locale.toString(QDateTime(QDate(2026, 3, 10), QTime(3, 15, 40)), QLocale::ShortFormat)}},
        {18, {"Unleaded", reading}}, {19, {"1 Reg'ular", reading}}, {20, {"Reg'ular", locale.toString(12000.5, 'f', 2)}},
        {21, {"1 Reg'ular", reading}}, {22, {reading}}, {23, {"2 Vantro pan", reading}}, {24, {"1 Reg'ular", reading}},
        {25, {"1 Reg'ular", reading}}};
    QSet<int> covered;
    for (const auto &scope : scopes) {
        if (scope.update)
            exec(QString::fromLatin1(scope.update));
        auto w = window(QString::fromLatin1(scope.tag));
        for (int type : w->listedTypes()) {
            // Compliance is skipped because one run of it opens several reports, while the test
            // handles one viewer at a time. Its member reports are covered under their own types.
            if (type == ReportTypes::kCompliance || covered.contains(type))
                continue;
            covered.insert(type);
            SCOPED_TRACE(type);
            frmReportView *v = run(*w, type);
            ASSERT_NE(v, nullptr);
            const QString title = LoadResString(ReportTypes::info(type)->previewTitle);
            EXPECT_EQ(v->windowTitle(), "Ombrix " + title);
            EXPECT_EQ(v->currentPage(), 1);
            // The bar is full once the first page is shown; the pages and the PDF are titled
            // without the word "Preview".
            EXPECT_EQ(w->ProgressBar1->value(), 100);
            const QString pdf = env().path(QStringLiteral("report%1.pdf").arg(type));
            ASSERT_TRUE(v->writePdf(pdf));
            // simplified() turns each run of spaces and line breaks into one space, so headings
            // padded by the column layout still match as plain text.
            const QString text = pdfText(pdf).simplified();
            const QString heading = ReportTypes::documentTitle(title);
            EXPECT_FALSE(heading.contains("Preview")) << heading.toStdString();
            EXPECT_TRUE(text.contains(heading)) << text.left(300).toStdString();
            EXPECT_FALSE(text.contains("Preview")) << text.left(300).toStdString();
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {pdf});
            info.waitForFinished(30000);
            // Checks the title in the document's properties, not the one printed on the page. The
            // heading is escaped because it may hold characters with a meaning in a pattern, and
            // the newline rules out trailing words.
            EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title: +" + QRegularExpression::escape(heading) + "\\n")));
            EXPECT_TRUE(text.contains(period)) << text.left(300).toStdString();
            for (const QString &site : scope.sites)
                EXPECT_TRUE(text.contains(site)) << site.toStdString();
            // Holds the sites to label order. In a scope with neither site both searches give -1,
            // and -1 <= -1 passes, so the check only bites for the group.
            EXPECT_LE(text.indexOf("Alpha"), text.indexOf("Bravo"));
            for (const QString &part : shown.value(type))
                EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.left(900).toStdString();
            if (type == 5) {
                EXPECT_EQ(WindowGeometry::faults(w.get()), QStringList());
                // Screenshots are written only when the environment variable names a folder; an
                // ordinary run leaves no images.
                if (const QByteArray shots = qgetenv("OMBRIX_SHOTS"); !shots.isEmpty()) {
                    WindowGeometry::save(w.get(), QString::fromLocal8Bit(shots) + "/frmReports.png");
                    WindowGeometry::save(v, QString::fromLocal8Bit(shots) + "/frmReportView.png");
                }
            }
            if (type == 5)
                EXPECT_TRUE(text.contains(locale.toString(QDateTime(QDate(2026, 3, 10), QTime(3, 15, 20)), QLocale::ShortFormat)));
            if (type == 10)
                EXPECT_TRUE(text.contains("TCP port 10001")) << text.left(600).toStdString();
            v->close();
            // Deferred deletes wait for an event loop, which does not run here. Delivering them
            // now frees the slot; otherwise the eleventh type would find all ten taken.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QSet<int> all;
    for (int type : ReportTypes::allTypes())
        if (ReportTypes::info(type))
            all.insert(type);
    EXPECT_EQ(covered, all);
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join("; ").toStdString();
}

// Fills the slots with type 10, frees one in the middle, then destroys the window to show that
// viewers do not depend on it.
TEST_F(ReportViewerTest, TenSlotsTheLowestFreeFirstAndViewersOutliveTheWindow)
{
    auto w = window(QStringLiteral("S101"));
    for (int i = 1; i <= 10; ++i) {
        frmReportView *v = run(*w, 10);
        ASSERT_EQ(v, frmReports::viewer(i));
    }
    EXPECT_EQ(run(*w, 10), nullptr);
    // Prompts have been collected since the start of the test, so this equality also proves that
    // the first ten runs raised none.
    EXPECT_EQ(env().prompts, (QStringList{"Too many reports view opened. Please close them and try again",
                                          "No Report Viewer available"}));
    frmReports::viewer(2)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmReports::viewer(2), nullptr);
    frmReportView *again = run(*w, 10);
    // With slots 1 and 3 to 10 taken, the new viewer must land in 2 and the window must report
    // that number.
    EXPECT_EQ(w->nCurrentViewer, 2);
    EXPECT_EQ(frmReports::viewer(2), again);

    // The report window closes; its viewers stay, and closing them later touches nothing of it.
    w.reset();
    frmReportView *last = frmReports::viewer(10);
    ASSERT_NE(last, nullptr);
    // Showing a page again after the window is gone proves that the viewer keeps what it needs for
    // drawing.
    EXPECT_TRUE(last->showPage(1));
    last->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmReports::viewer(10), nullptr);
    EXPECT_NE(frmReports::viewer(9), nullptr);
}

// Going back to a viewer shows its report from the start at 70 % again, however it was zoomed,
// paged or scrolled meanwhile.
TEST_F(ReportViewerTest, AReturnToAViewerShowsTheReportFromItsStartAt70Percent)
{
    auto w = window(QStringLiteral("S101"));
    frmReportView *v = run(*w, 10);
    ASSERT_NE(v, nullptr);
    v->activateWindow();
    // The reset under test hangs on window activation, which the window system delivers later, so
    // each change of active window is waited for before going on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    const QSize at70 = v->lblPage->size();
    v->zoom = 1.5;
    ASSERT_TRUE(v->showPage(1));
    ASSERT_GT(v->lblPage->width(), at70.width());
    QScrollBar *bar = v->CRViewer1->verticalScrollBar();
    bar->setValue(bar->maximum());
    // A precondition: if the enlarged page fitted the view, the bar would stay at 0 and the last
    // check would pass without proving anything.
    ASSERT_GT(bar->value(), 0);

    // A second window has to take the focus first, since activating a window that is already
    // active brings no new activation.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    EXPECT_EQ(v->zoom, frmReportView::kZoom);
    EXPECT_EQ(v->lblPage->size(), at70);
    EXPECT_EQ(v->currentPage(), 1);
    EXPECT_EQ(bar->value(), 0);
    v->close();
}

TEST_F(ReportViewerTest, LanguageFifteenPrintsInTheUnicodeFont)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    exec("UPDATE [Site Setup] SET [Label] = ? WHERE [Site ID] = 101", {QString::fromUtf8("北站")});
    General::LanguageCode = 15;
    auto w = window(QStringLiteral("S101"));
    frmReportView *v = run(*w, 5);
    // The language is a global, so it is put back before the first assertion that could leave the
    // test. The PDF is written after this, so the font must follow the language the report was run
    // with.
    General::LanguageCode = 0;
    ASSERT_NE(v, nullptr);
    const QString pdf = env().path(QStringLiteral("chinese.pdf"));
    ASSERT_TRUE(v->writePdf(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8("北站")));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    fonts.waitForFinished(30000);
    // Finding the characters in the text does not show which font drew them, so the PDF's font
    // list is checked as well. Case is ignored because only the family name matters.
    EXPECT_TRUE(QString::fromUtf8(fonts.readAllStandardOutput()).contains("WenQuanYi", Qt::CaseInsensitive));
}

TEST_F(ReportViewerTest, AnUnreadableTemplateIsRetriedThenReported)
{
    QList<int> pauses;
    // Replaces the real wait with a recorder, so the test does not sleep: nine pauses of up to
    // 2599 ms could add up to about 23 seconds.
    frmReportView::setRetryPause([&](int ms) { pauses << ms; });
    const QString folder = programFolder({});
    QFile bad(folder + "/reports/JQXsetup-t.rpt"); // site 101 speaks language 12
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("table [x]\n");
    bad.close();
    auto w = window(QStringLiteral("S101"));
    // Changed after the window is set up and before the run, so only this run reads its templates
    // from the folder with the bad file.
    w->state().strBasePath = folder;
    frmReportView *v = run(*w, 10);
    // The recorder refers to a local list, so it is removed before an assertion can end the test
    // and leave it pointing at a dead variable.
    frmReportView::setRetryPause(nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(pauses.size(), 9);
    for (int ms : pauses)
        EXPECT_TRUE(ms >= 100 && ms <= 2599) << ms;
    // One prompt for the whole series: the failed tries in between stay silent. The viewer remains
    // open under its plain title, without the report's name.
    ASSERT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(env().prompts[0].contains("frmReportView")) << env().prompts[0].toStdString();
    EXPECT_TRUE(env().prompts[0].contains("SelectCrystalReport"));
    EXPECT_EQ(v->windowTitle(), "Report");
    EXPECT_TRUE(v->isVisible());
}

TEST_F(ReportViewerTest, AlarmsNameTheirDeviceFromTheCopiedSetupRows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    exec("UPDATE [Sensor Setup Information] SET [Label] = 'Sump north' WHERE [Sensor ID] = 1022");
    exec("UPDATE [Line Setup Information] SET [Line Leak Number] = 3, [Label] = 'Line west' WHERE [Line ID] = 1021");
    // The device by the alarm's category; a device the fill did not copy (sensors of type 63 are
    // left out) keeps its stored key; a Vantro sensor gives its number (its type texts are not copied).
    const struct {
        const char *category;
        int device;
        const char *shown;
    } cases[] = {
        {"02", 1021, "1 Reg'ular"}, {"05", 1022, "1 Sump north"}, {"63", 1023, "1023"}, {"28", 1021, "2"},
        {"06", 1021, "3 Line west"}, {"99", 77, "77"}, {"02", 9999, "9999"},
    };
    for (const auto &c : cases)
        exec("INSERT INTO [Alarm Data] ([Site ID], [Date & time], [Alarm Category], [Alarm Type], [Device ID], [State])"
             " VALUES (102, '2026-03-10 03:15:20', ?, '05', ?, 'active')",
             {QString::fromLatin1(c.category), c.device});
    auto w = window(QStringLiteral("S102"));
    frmReportView *v = run(*w, 1);
    ASSERT_NE(v, nullptr);
    const QString pdf = env().path(QStringLiteral("alarms.pdf"));
    ASSERT_TRUE(v->writePdf(pdf));
    const QString text = pdfText(pdf);
    const QString when = QLocale::system().toString(QDateTime(QDate(2026, 3, 10), QTime(3, 15, 20)), QLocale::ShortFormat);
    for (const auto &c : cases) {
        // pdftotext -layout keeps each alarm on its own line: its time, category and device.
        const QRegularExpression line(QRegularExpression::escape(when) + " +" + c.category + " +05 +"
                                      + QRegularExpression::escape(QString::fromLatin1(c.shown)) + " +active");
        EXPECT_TRUE(line.match(text).hasMatch()) << c.category << " " << c.device << "\n" << text.toStdString();
    }
    EXPECT_TRUE(env().prompts.isEmpty()) << env().prompts.join("; ").toStdString();
}

TEST_F(ReportViewerTest, PrintShowsAPreviewOfTheSamePages)
{
    // Two sites of inventory readings over more than one page.
    for (int i = 0; i < 80; ++i)
        exec("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume]) VALUES (1021, ?, 0, ?)",
             {QDateTime(QDate(2026, 3, 9), QTime(13, 0)).addSecs(60 * i).toString("yyyy-MM-dd HH:mm:ss"), 1000 + i});
    auto w = window(QStringLiteral("S102"));
    frmReportView *v = run(*w, 5);
    ASSERT_NE(v, nullptr);
    const QString pdf = env().path(QStringLiteral("inventory.pdf"));
    ASSERT_TRUE(v->writePdf(pdf));
    // Stays 0 when pdfinfo is missing or prints no page count, and the comparison with the preview
    // is then left out instead of failing.
    int pdfPages = 0;
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(30000);
        const QRegularExpressionMatch m = QRegularExpression("Pages: +(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
        pdfPages = m.captured(1).toInt();
    }
    v->cmdPrint->click();
    QPrintPreviewDialog *preview = v->printPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), v->windowTitle());
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(widget, nullptr);
    // The preview lays out its pages after it is shown, so the count is polled for up to ten
    // seconds. The 80 added readings are there to push the report past one page.
    QTRY_COMPARE_WITH_TIMEOUT(widget->pageCount() >= 2, true, 10000);
    if (pdfPages > 0)
        EXPECT_EQ(widget->pageCount(), pdfPages);
    v->cmdPrint->click(); // a second click raises the open preview
    EXPECT_EQ(v->printPreview(), preview);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the preview is closed and deleted the viewer must report none, so that a later click
    // opens a new one instead of raising a dead dialog.
    EXPECT_EQ(v->printPreview(), nullptr);
}
