// The chart and density windows' own logic, and the windows offscreen through their controls.
#include "SiteWindowFixture.h"
#include "ConsoleSetupModel.h"
#include "DensityCommand.h"
#include "IEEEConvert.h"
#include "SiteSetupRecord.h"
#include "TankChartText.h"
#include "frm20PointChart.h"
#include "frmDensity.h"
#include "modTabulonSupport.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {
// True only when every byte was accepted. The file is closed as f goes out of scope, so the
// content is there for whoever reads it next. It creates no folders; the caller must have made
// them.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives each test a loaded site and a temporary base folder for the result files, so that nothing
// is read from or written to a real installation's folder.
class TankCharts : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        addSite("0");
        ASSERT_TRUE(load());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath("txtfiles"));
        ASSERT_TRUE(writeFile(folder.filePath("TabulonFileProcessor.ini"), "[local]\nbasepath=" + folder.path().toUtf8() + "\n"));
        // Comes last: the folder and the ini file that names it as basepath must exist before the
        // module is pointed there.
        modTabulonSupport::resetForTest(folder.path());
    }
    void TearDown() override
    {
        // Done while the temporary folder still exists; it is deleted with the fixture object,
        // after TearDown.
        modTabulonSupport::resetForTest();
        SiteWindowTest::TearDown();
    }
    QStringList queued() const { return window->engine().queue().entries(); }
    QTemporaryDir folder;
};
}

TEST(TankChartText, FiftyPointReadAndItsReply)
{
    // A reply matches when it carries the command of the tank asked for. Another tank's reply,
    // another command's reply and an empty one do not.
    struct Case {
        int tank;
        const char *command;
        QByteArray reply;
        bool matches;
    } cases[] = {
        {2, "i63B02", "\x01i63B020512311430020", true},
        {12, "i63B12", "\x01i63B120512311430", true},
        {2, "i63B02", "\x01i63B120512311430", false},
        {2, "i63B02", "\x01i20100", false},
        {2, "i63B02", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TankChartText::FiftyPointReadCommand(c.tank), QString::fromLatin1(c.command));
        EXPECT_EQ(TankChartText::IsFiftyPointReplyFor(c.reply, c.tank), c.matches) << c.reply.constData();
    }
    FiftyPointChartEntry e;
    e.PointCount = 2;
    // The pairs are filled from index 1, while the rows that come back count from 0: ChartPairs[2]
    // is rows[1], with point 2.
    e.ChartPairs[1] = {0, 0};
    e.ChartPairs[2] = {12.5, 1000.25};
    e.ChartPairs[3] = {99, 99}; // past the count: not shown
    const QList<TankChartText::ChartRow> rows = TankChartText::FiftyPointRows(e);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].point, 2);
    // Heights and volumes are shown with two decimals, so 12.5 becomes 12.50.
    EXPECT_EQ(rows[1].height, "12.50");
    EXPECT_EQ(rows[1].volume, "1000.25");
    e.PointCount = 77; // never more than the 50 pairs held
    EXPECT_EQ(TankChartText::FiftyPointRows(e).size(), 50);
    EXPECT_EQ(TankChartText::Caption("Alpha", "x"), "Ombrix [ Alpha ] [ x ]");
}

// The density text: a number (system format or '.') that fits a single, nothing else.
TEST(DensityCommand, ParsesOnlyNumbersAndBuildsTheSetCommand)
{
    // The values are compared exactly, so 0.7452 must come back as the full double, not rounded to
    // a single. 1e39 is a valid double but lies above the largest single, about 3.4e38, and is
    // refused.
    const struct {
        const char *text;
        std::optional<double> value;
    } parses[] = {{"0.7452", 0.7452}, {" 1 ", 1.0}, {"-0.5", -0.5}, {"2e-1", 0.2}, {"", std::nullopt},
                  {"abc", std::nullopt}, {"0.7.4", std::nullopt}, {"0,7452x", std::nullopt}, {"nan", std::nullopt},
                  {"inf", std::nullopt}, {"1e39", std::nullopt}};
    for (const auto &p : parses) EXPECT_EQ(DensityCommand::ParseDensity(QString::fromLatin1(p.text)), p.value) << p.text;
    // The command is s61F, the tank in two digits, 1 for the last delivery or 0 for the next, then
    // the density as the eight hex digits of an IEEE single. Tank 12, next delivery, 1.0 gives
    // s61F 12 0 3F800000.
    const struct {
        int tank;
        bool last;
        double density;
        const char *command;
    } commands[] = {{1, true, 0.7452, "s61F0113F3EC56D"}, {12, false, 1.0, "s61F12" "0" "3F800000"},
                    {3, true, 0.0, "s61F03100000000"}};
    for (const auto &c : commands)
        EXPECT_EQ(DensityCommand::SetCommand(c.tank, c.last, c.density), QString::fromLatin1(c.command));
    EXPECT_TRUE(DllCanUnloadNow()); // the converter is released after each command
}

// The newest result file of the site by creation time; other sites' and kinds' files are not its.
TEST_F(TankCharts, NewestResultFileOfTheSite)
{
    const QString txt = modTabulonSupport::GetTabulonTxtFilesPath();
    // The site number is padded to six digits and closed by an underscore, so site 17 does not
    // pick up the files of site 170.
    EXPECT_EQ(TankChartText::TwentyPointPattern(17), txt + "000017_*.OUT");
    // Has to run before the first file is written: with no result file the answer is an empty
    // path.
    EXPECT_EQ(TankChartText::NewestTwentyPointFile(17), QString());
    ASSERT_TRUE(writeFile(txt + "000017_20260101a.OUT", "old\n"));
    ASSERT_TRUE(writeFile(txt + "000017_20260102b.OUT", "TANK 1\r\n  10.00  500\r\n"));
    // This file and the next are written after the expected one, so they would win if the
    // extension or the site number were ignored.
    ASSERT_TRUE(writeFile(txt + "000017_20260103c.ERR", "x"));
    ASSERT_TRUE(writeFile(txt + "000170_20260103c.OUT", "x"));
    EXPECT_EQ(TankChartText::NewestTwentyPointFile(17), txt + "000017_20260102b.OUT");
    const TankChartText::FileText text = TankChartText::ReadResultFile(txt + "000017_20260102b.OUT");
    EXPECT_TRUE(text.readable);
    // Line ends are removed, CR included, and the last one adds no empty line; leading blanks
    // stay, as they align the columns.
    EXPECT_EQ(text.lines, QStringList({"TANK 1", "  10.00  500"}));
    // A missing file, a folder and an empty path each count as unreadable.
    for (const QString &bad : {txt + "000017_gone.OUT", txt, QString()})
        EXPECT_FALSE(TankChartText::ReadResultFile(bad).readable) << bad.toStdString();
}

// The 20-point chart names its file and lists it; an unreadable file is named and the window still
// opens; closing hands back once, by the button or the close box.
TEST_F(TankCharts, TwentyPointChartWindow)
{
    const QString txt = modTabulonSupport::GetTabulonTxtFilesPath();
    ASSERT_TRUE(writeFile(txt + "000017_20260102b.OUT", "TANK 1\n  10.00  500\n"));
    QWidget site;
    int handedBack = 0;
    {
        frm20PointChart w(&site, txt + "000017_20260102b.OUT");
        // Set before the window can close, since the count is the test's way of seeing the
        // hand-back.
        w.onClosed = [&] { ++handedBack; };
        w.Form_Load();
        w.show();
        EXPECT_EQ(w.windowTitle(), "Ombrix [ Alpha ] [ 20-Point Chart ]");
        EXPECT_EQ(w.lblFile->text(), "000017_20260102b.OUT");
        ASSERT_EQ(w.lstChart->count(), 2);
        EXPECT_EQ(w.lstChart->item(1)->text(), "  10.00  500");
        w.cmdClose->click();
        EXPECT_TRUE(w.isHidden());
        // A second close after the button has already closed the window must not hand back again.
        // The count is read after the block, so it covers the window's destruction too.
        w.close();
    }
    EXPECT_EQ(handedBack, 1);
    frm20PointChart w(&site, txt + "000017_gone.OUT");
    w.onClosed = [&] { ++handedBack; };
    w.Form_Load();
    w.show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.lblFile->text().contains("000017_gone.OUT"));
    EXPECT_EQ(w.lstChart->count(), 0);
    // Closes without the button, the way the close box does.
    w.close();
    EXPECT_EQ(handedBack, 2);
}

// The tank selector runs to the tank count; no tank leaves Set disabled; a density that is not a
// number is refused with a message and queues nothing; Set queues requester 3.
TEST_F(TankCharts, DensityWindowThroughItsControls)
{
    QWidget owner;
    // The count is set before Form_Load, as the selector is checked right after it.
    CurrentSite().TankCount = 0;
    {
        frmDensity w(&owner, window->engine());
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), "Ombrix [ Alpha ] [ Delivery Density ]");
        EXPECT_EQ(w.cboTank->count(), 0);
        EXPECT_FALSE(w.cmdSet->isEnabled());
        // Called directly, because click() does nothing on a disabled button; the handler itself
        // must queue nothing when there is no tank.
        w.cmdSet_Click();
        EXPECT_TRUE(queued().filter("s61F").isEmpty());
    }
    CurrentSite().TankCount = 3;
    frmDensity w(&owner, window->engine());
    w.Form_Load();
    ASSERT_EQ(w.cboTank->count(), 3);
    EXPECT_EQ(w.cboTank->itemText(2), "3");
    ASSERT_TRUE(w.cmdSet->isEnabled());
    EXPECT_TRUE(w.optLastDelivery->isChecked());
    for (const char *bad : {"", "dense", "0.7.4"}) {
        // Cleared for each entry, so a size of 1 means exactly one message for this entry.
        env().prompts.clear();
        w.txtDensity->setText(QString::fromLatin1(bad));
        w.cmdSet->click();
        EXPECT_EQ(env().prompts.size(), 1) << bad;
    }
    EXPECT_TRUE(queued().filter("s61F").isEmpty());
    w.txtDensity->setText("0.7452");
    w.cmdSet->click();
    // Index 2 is tank 3, as the list starts at tank 1. With the next delivery chosen and a density
    // of 1, the second command is s61F 03 0 3F800000.
    w.cboTank->setCurrentIndex(2);
    w.optNextDelivery->click();
    w.txtDensity->setText("1");
    w.cmdSet->click();
    // Both commands wait in the order they were set, each with a D in front. The first was made
    // with the selector and the delivery choice untouched: tank 1, last delivery.
    EXPECT_EQ(queued().filter("s61F"), QStringList({"Ds61F0113F3EC56D", "Ds61F0303F800000"}));
}

// The caption flashes (inverted every other second) while the console reports alarms.
TEST_F(TankCharts, DensityCaptionFlashesWhileAlarmsStand)
{
    QWidget owner;
    frmDensity w(&owner, window->engine());
    w.Form_Load();
    QList<bool> seen;
    consoleSetupModel().liveAlarms.NoActiveAlarms = false;
    // Calls the timer's handler instead of waiting for seconds to pass. The comma makes each tick
    // finish before its state is read.
    for (int i = 0; i < 4; ++i) w.tmrOneSecond_Timer(), seen << w.captionInverted();
    consoleSetupModel().liveAlarms.NoActiveAlarms = true;
    // The fourth tick left the caption normal, so the next would invert it if alarms still stood;
    // two normal readings show that the flashing has stopped.
    for (int i = 0; i < 2; ++i) w.tmrOneSecond_Timer(), seen << w.captionInverted();
    EXPECT_EQ(seen, QList<bool>({true, false, true, false, false, false}));
    w.cmdClose->click();
    // Closing the window must stop its timer as well as hide it.
    EXPECT_FALSE(w.tmrOneSecond.isActive());
}
