// The console reports window on the site window over the console simulator: reports chosen from
// the lists send their inquiries and show the answer's lines; a silent console, closing, copying
// and printing.
#include "ConsoleFixtures.h"
#include "ConsoleReportsPart.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "SetupRoadFixture.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "frmJqxReports.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace rb = ReplyBuilder;

namespace {
class ConsoleReportsRoad : public SetupRoadTest {
protected:
    // The part is handed over to windows before the site window opens, so that it is in place when
    // open() clicks the console button. The reports member is a plain pointer and does not own it.
    void start(const QString &type)
    {
        startConsole(type);
        reports = windows.add(std::make_unique<ConsoleReportsPart>());
        openSiteWindow();
    }
    // The console button of the site window with the site's version and DPX flag.
    frmJqxReports *open(const QString &type, const QString &version = QStringLiteral("16"), bool dpx = false)
    {
        // CurrentSite() is shared state. It is filled before the click, because the window's
        // offers and inquiries depend on the type, version and flag it finds there.
        CurrentSite().EquipmentType = type;
        CurrentSite().SoftwareVersion = version;
        CurrentSite().dpx = dpx ? -1 : 0;
        window->cmdConsoleRpt->click();
        frmJqxReports *w = reports->window();
        // With the timer stopped, a test calls tmrOneSecond_Timer() itself and knows exactly how
        // many ticks have run. The window may be null here; callers check that.
        if (w) w->tmrOneSecond.stop();
        return w;
    }
    void displayReply(const QByteArray &command, const QList<QByteArray> &lines)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), command, rb::display(command, lines)));
    }
    // Returns false when the kind or the report is not offered. The kind's click handler has to
    // run before the report is looked up, since it fills the second list. A successful call asks
    // for the report anew, even if it was already chosen.
    static bool choose(frmJqxReports *w, int kind, int report)
    {
        const int k = w->cmbType->findText(StringTable::text(kind));
        if (k < 0) return false;
        w->cmbType->setCurrentIndex(k);
        w->cmbType_Click();
        const int r = w->cmbReports->findText(StringTable::text(report));
        if (r < 0) return false;
        w->cmbReports->setCurrentIndex(r);
        w->cmbReports_Click();
        return true;
    }
    static QStringList lines(frmJqxReports *w)
    {
        QStringList l;
        for (int i = 0; i < w->lstReports->count(); ++i) l << w->lstReports->item(i)->text();
        return l;
    }
    // Both conditions are needed: with the queue empty, a request may still be waiting for its
    // answer.
    bool idle() const
    {
        RequestEngine &e = window->logic().engine();
        return e.queue().isEmpty() && !e.state().bRequestInProcess;
    }

    ConsoleReportsPart *reports = nullptr;
};

// The sent list holds the inquiries as the simulator records them: one entry for each inquiry,
// even where the window queued several joined by &&, and a line feed written as [0A].
struct ReportCase {
    const char *name;
    const char *type, *version;
    bool dpx;
    int kind, report;
    QStringList sent;
};

// GoogleTest finds this function by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const ReportCase &c, std::ostream *os) { *os << c.name; }

class ConsoleReportsByType : public ConsoleReportsRoad, public ::testing::WithParamInterface<ReportCase> {};
}

// The inquiries of the chosen report reach the console in order; the answer's lines are shown,
// line feeds dropped, a line of more than 80 characters cut to 80, the last line selected.
TEST_P(ConsoleReportsByType, ChosenReportSendsItsInquiriesAndShowsTheLines)
{
    const ReportCase &c = GetParam();
    start(QLatin1String(c.type));
    // The reply is stored under the command as it travels, so the recorded form [0A] is turned
    // back into a real line feed. Only the first inquiry gets a reply written here.
    const QByteArray first = c.sent.first().toLatin1().replace("[0A]", "\n");
    displayReply(first, {"STATION ONE", QByteArray(100, 'X'), "END OF REPORT"});
    frmJqxReports *w = open(QLatin1String(c.type), QLatin1String(c.version), c.dpx);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ombrix [ Alpha ] [ %1 ]").arg(StringTable::text(3766)));
    // Opening the site window has already put inquiries on record, so the comparison starts from
    // this point.
    const int from = int(recorded().size());
    ASSERT_TRUE(choose(w, c.kind, c.report));
    // The count shows that the inquiries have gone out, and idle() that the last of them is
    // finished. Either one alone could end the wait too early.
    ASSERT_TRUE(waitFor([&] { return idle() && recordedFrom(from).size() >= c.sent.size(); }, 20000))
        << recordedFrom(from).join(' ').toStdString();
    EXPECT_EQ(recordedFrom(from), c.sent);
    const QStringList shown = lines(w);
    EXPECT_TRUE(shown.contains(QStringLiteral("STATION ONE"))) << shown.join('|').toStdString();
    // contains() on a string list matches whole entries, so a line left at 100 characters would
    // not pass.
    EXPECT_TRUE(shown.contains(QString(80, QLatin1Char('X')))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("END OF REPORT")));
    for (const QString &l : shown) EXPECT_FALSE(l.contains(QLatin1Char('\n')));
    EXPECT_EQ(w->lstReports->currentRow(), w->lstReports->count() - 1);
    w->cmdClose->click();
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, ConsoleReportsByType,
    ::testing::Values(ReportCase{"type1_status", "1", "16", false, 3702, 3714, {"I10100"}},
                      ReportCase{"type1_dpx_daily", "1", "16", true, 3702, 3708, {"IC0100[0A]"}},
                      ReportCase{"typeC_shift_rows", "C", "5", false, 3702, 3710,
                                 {"IC030001", "IC030002", "IC030003", "IC030004[0A]"}},
                      ReportCase{"typeD_system_setup", "D", "16", false, 3703, 3729,
                                 {"I50301", "I50302", "I50303", "I50304", "I51700", "I50F00"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A silent console: the alarm label blinks and the pending report is named once.
TEST_F(ConsoleReportsRoad, SilentConsoleGivesTheAlarmAndOneNotAvailableLine)
{
    start(QStringLiteral("1"));
    // The console is silenced for the inquiry of report 756 before that report is chosen, so the
    // request runs into the communication alarm.
    silence("I20100");
    frmJqxReports *w = open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(w, 3702, 756));
    RequestEngineState &s = window->logic().engine().state();
    ASSERT_TRUE(waitFor([&] { return s.bCommAlarm; }, 20000));
    const QString notAvailable = StringTable::text(756) + QStringLiteral(" Report not Available");
    w->tmrOneSecond_Timer();
    EXPECT_TRUE(w->lblCommAlarm->isVisible());
    const QString colour = w->lblCommAlarm->styleSheet();
    // Three more ticks are an odd number, so a colour that changes at each tick ends up different
    // from the one noted after the first. The list must still hold a single line after all four.
    for (int i = 0; i < 3; ++i) w->tmrOneSecond_Timer();
    EXPECT_EQ(lines(w), QStringList{notAvailable});
    EXPECT_NE(w->lblCommAlarm->styleSheet(), colour);
    // A queue entry is the requester's letter followed by the command, so DI20100 would be this
    // window's own request still waiting.
    EXPECT_FALSE(window->logic().engine().queue().entries().join(' ').contains(QLatin1String("DI20100")));
    EXPECT_FALSE(w->bNoCommAlarm);
    // The alarm is cleared by hand in the engine's state. The label and bNoCommAlarm follow at the
    // next tick, not at once.
    s.bCommAlarm = false;
    w->tmrOneSecond_Timer();
    EXPECT_FALSE(w->lblCommAlarm->isVisible());
    EXPECT_TRUE(w->bNoCommAlarm);

    // The report named is the last entry of the request list once the site window's refreshes
    // are gone, whatever its requester.
    const struct {
        // In the second case the last entry is the front panel's I90200, so code 902 names 3740.
        // In the third the tank refresh is dropped first, which leaves I20100 and so 756. A queue
        // of refreshes alone names nothing.
        QList<std::pair<int, const char *>> queued;
        int named; // 0: no line
    } cases[] = {
        {{{RequestType::Reports, "I20100"}, {RequestType::Reports, "I20200"}}, 3715},
        {{{RequestType::Reports, "I20100"}, {RequestType::FrontPanel, "I90200"}}, 3740},
        {{{RequestType::Reports, "I20100"}, {RequestType::TankRefresh, "I20200"}}, 756},
        {{{RequestType::TankRefresh, "I20100"}}, 0},
    };
    RequestQueue &queue = window->logic().engine().queue();
    for (const auto &c : cases) {
        w->cmdClear->click();
        queue.clear();
        for (const auto &[requester, command] : c.queued)
            queue.append(requester, QString::fromLatin1(command));
        // The alarm is raised by hand for a single tick, so these cases need no silent console and
        // no waiting.
        s.bCommAlarm = true;
        w->tmrOneSecond_Timer();
        s.bCommAlarm = false;
        EXPECT_EQ(lines(w), c.named ? QStringList{StringTable::text(c.named) + QStringLiteral(" Report not Available")} : QStringList())
            << c.named;
        for (const QString &e : queue.entries())
            EXPECT_FALSE(e.startsWith(RequestType::letter(RequestType::Reports))) << e.toStdString();
    }
}

// Closing while a report is in process sends ESC alone and drops the window's other requests.
TEST_F(ConsoleReportsRoad, ClosingMidReportSendsEsc)
{
    start(QStringLiteral("1"));
    displayReply("I10100", {"LATE"});
    // A delay of three seconds keeps the request in process long enough for the window to be
    // closed in the middle of it.
    ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "I10100", "delay-ms 3000\n"));
    frmJqxReports *w = open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    RequestEngine &e = window->logic().engine();
    ASSERT_TRUE(choose(w, 3702, 3714));
    // The report is chosen twice so that one request can be in process while another waits.
    // Closing then has both to deal with: ESC for the first, removal from the queue for the
    // second.
    ASSERT_TRUE(choose(w, 3702, 3714));
    // The type is checked too, because a request of the site window could be the one in process.
    ASSERT_TRUE(waitFor([&] { return e.state().bRequestInProcess && e.state().CurrentRequestType == RequestType::Reports; },
                        5000));
    w->cmdClose->click();
    EXPECT_TRUE(waitFor([&] { return recorded().contains(QStringLiteral("<ESC>")); }, 5000)) << recorded().join(' ').toStdString();
    EXPECT_FALSE(e.queue().entries().join(' ').contains(QLatin1String("DI10100")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(e.state().bOtherWindowShown);
}

// Help sends F1; Ctrl+C copies the selected lines, each with CR LF; Ctrl+A selects all; a print
// holds every line; no printer gives the message.
TEST_F(ConsoleReportsRoad, CopyAndPrintTheLines)
{
    start(QStringLiteral("1"));
    QList<QByteArray> many;
    for (int i = 1; i <= 120; ++i) many << "LINE " + QByteArray::number(i);
    displayReply("I10100", many);
    frmJqxReports *w = open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    // Help sends the F1 key to the window (the program's help at its topic).
    struct F1Watch : QObject {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Adding the bool counts the F1 key presses. The filter returns false, so the event
            // still reaches the window.
            seen += e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1;
            return false;
        }
    } f1;
    w->installEventFilter(&f1);
    w->cmdHelp->click();
    EXPECT_EQ(f1.seen, 1);
    w->removeEventFilter(&f1);
    ASSERT_TRUE(choose(w, 3702, 3714));
    ASSERT_TRUE(waitFor([&] { return idle() && lines(w).contains(QStringLiteral("LINE 120")); }, 20000));
    const int two = int(lines(w).indexOf(QStringLiteral("LINE 2"))), four = int(lines(w).indexOf(QStringLiteral("LINE 4")));
    // Showing an answer selects its last line. Without clearing that, it would be copied along
    // with the two lines chosen here.
    w->lstReports->clearSelection();
    w->lstReports->item(two)->setSelected(true);
    w->lstReports->item(four)->setSelected(true);
    QTest::keyClick(w->lstReports, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("LINE 2\r\nLINE 4\r\n"));
    QTest::keyClick(w->lstReports, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->lstReports->selectedItems().size(), w->lstReports->count());

    const QString pdf = fixtures.filePath(QStringLiteral("report.pdf"));
    // The window gets its printer from this function, so replacing it sends the print to a PDF
    // file. The path is captured by value and the caller owns the printer returned.
    w->printer = [pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    w->cmdPrint->click();
    QProcess text;
    // The check needs the pdftotext tool on the path; if it cannot be started, waitForFinished()
    // returns false and the test stops here. The last argument, "-", sends the text to standard
    // output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QStringList printed = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The -layout option keeps the page's indentation as spaces, so both sides are trimmed before
    // they are compared.
    QStringList trimmed;
    for (const QString &l : printed) trimmed << l.trimmed();
    int checked = 0;
    for (QString l : lines(w)) {
        l.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]"))); // SOH and ETX print nothing
        if (l.trimmed().isEmpty()) continue;
        EXPECT_TRUE(trimmed.contains(l.trimmed())) << l.toStdString();
        ++checked;
    }
    // Blank lines are skipped above, so this count makes sure that the loop really compared at
    // least the 120 numbered lines.
    EXPECT_GE(checked, 120);

    // An empty pointer stands for no printer. The prompts are counted before the click, so that
    // exactly one new message is accepted.
    w->printer = [] { return std::unique_ptr<QPrinter>(); };
    const int before = int(env().prompts.size());
    w->cmdPrint->click();
    ASSERT_EQ(env().prompts.size(), before + 1);
    EXPECT_EQ(env().prompts.last(), StringTable::text(4750));
}
