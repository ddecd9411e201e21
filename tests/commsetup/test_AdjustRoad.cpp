// The manual adjustment window over the site window and the console simulator.
#include "CommSetupRoad.h"
#include "RequestEngine.h"
#include "SiteSetupRecord.h"
#include "frmAdjust.h"
#include "frmTankGraphics.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {
// The console reports window, open while the adjustment window is (its replies go there).
class ReportsShown : public TerminalWindowsPart {
public:
    bool isOpen(int engineWindow) const override { return engineWindow == int(EngineWindow::Reports); }
};
}

class AdjustRoadTest : public CommSetupRoadTest {
protected:
    void SetUp() override
    {
        CommSetupRoadTest::SetUp();
        windows.add(std::make_unique<ReportsShown>());
    }
};

// Only digits, "-" and the decimal separator reach the value; the daily command goes out as
// requester 3 with CR LF; Set stays disabled until the text changes again.
TEST_F(AdjustRoadTest, DailyAdjustmentIsQueuedForTheReportsWindow)
{
    startConsole("3", 3);
    takes("S79C030709000150");
    openSiteWindow();
    frmAdjust adjust(*window);
    adjust.Form_Load();
    adjust.show();
    EXPECT_EQ(adjust.udTank->maximum(), CurrentSite().TankCount);
    EXPECT_TRUE(adjust.optDaily->isChecked());
    EXPECT_TRUE(adjust.optPrevious->isChecked());
    EXPECT_FALSE(adjust.optPrevious->isEnabled());
    adjust.optShift->click();
    EXPECT_TRUE(adjust.optCurrent->isEnabled());
    adjust.optDaily->click();
    EXPECT_FALSE(adjust.optCurrent->isEnabled());
    EXPECT_FALSE(adjust.cmdSet->isEnabled());

    QTest::keyClicks(adjust.txtAdjustmentValue, "1a5 ,0\t");
    EXPECT_EQ(adjust.txtAdjustmentValue->text(), "150");
    EXPECT_TRUE(adjust.cmdSet->isEnabled());
    adjust.udTank->setValue(3);
    adjust.udMonth->setValue(7);
    adjust.udDay->setValue(9);
    EXPECT_EQ(adjust.lblTankValue->text(), "03");
    EXPECT_EQ(adjust.lblMonthValue->text(), "07");
    const int before = recorded().size();
    adjust.cmdSet->click();
    EXPECT_FALSE(adjust.cmdSet->isEnabled());
    RequestEngine &engine = window->logic().engine();
    EXPECT_TRUE(engine.queue().entries().contains("DS79C030709000150\r\n")) << engine.queue().entries().join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return recorded().size() > before; }, 5000));
    EXPECT_EQ(recordedFrom(before).value(0), "S79C030709000150");
}

// With no tank reported, Set stays disabled whatever is typed; a type "C" console takes month and
// day from the last reply's date and sends the current shift.
TEST_F(AdjustRoadTest, NoTankKeepsSetDisabledAndTypeCFixesTheDate)
{
    startConsole("C", 2);
    openSiteWindow();
    const int tanks = CurrentSite().TankCount;
    CurrentSite().TankCount = 0;
    {
        frmAdjust adjust(*window);
        adjust.Form_Load();
        adjust.txtAdjustmentValue->setText("12");
        EXPECT_FALSE(adjust.cmdSet->isEnabled());
    }
    CurrentSite().TankCount = tanks;
    frmAdjust adjust(*window);
    adjust.Form_Load();
    EXPECT_FALSE(adjust.udMonth->isEnabled());
    EXPECT_TRUE(adjust.optCurrent->isChecked());
    adjust.optShift->click();
    EXPECT_FALSE(adjust.optPrevious->isEnabled());
    adjust.txtAdjustmentValue->setText("-4200");
    EXPECT_EQ(adjust.command(), "S79B0101-004200\r\n");
}
