/*
 * Drives the detail window of one tank and checks its inventory requests, picture, text and chart
 * button. The tests build the window on a bare widget whose Tag property names the tank, call
 * Form_Load, and then call the timer slot by hand instead of waiting for seconds to pass. Live and
 * set-up values come from shared arrays, which have to be filled before Form_Load reads them.
 * Results are read from the engine's queue, the drawn image and the label.
 */
#include "SiteWindowFixture.h"
#include "ConsoleSetupModel.h"
#include "SiteSetupRecord.h"
#include "TankDetailDrawing.h"
#include "TankDetailText.h"
#include "TankPicture.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"
#include "frmTankDetail.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
class TankDetail : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        addSite("1");
        ASSERT_TRUE(load());
        auto &v = decoders::tank::LiveTankValues();
        auto &s = TankSetupArrays();
        // The arrays are reached through global accessors, so values left by an earlier test must
        // be wiped. Tanks count from 1. Here -1 means not reported or not set, while 0 is a real
        // value.
        for (std::size_t t = 1; t <= 32; ++t) {
            v.Volume[t] = v.Ullage[t] = v.TCVolume[t] = v.Height[t] = -1;
            v.WaterVolume[t] = v.WaterHeight[t] = v.Temperature[t] = -1;
            s.TankCapacity[t] = s.TankDiameter[t] = s.TankMaxProduct[t] = s.TankHighProduct[t] = -1;
            s.TankOverfillLimit[t] = s.TankDeliveryLimit[t] = s.TankLowProduct[t] = -1;
        }
        CurrentSite().TankCount = 2;
        CurrentSite().MassDensity = 0;
        s.TankGraphicsStyle[2] = 2;
        s.TankLabel[2] = QStringLiteral(" Diesel ");
        s.TankColorBackground[2] = 0xFFFFFF;
        // Colours hold red in the lowest byte, the reverse of Qt's 0xRRGGBB order.
        s.TankColorFill[2] = 0x0000FF;  // red
        s.TankColorEmpty[2] = 0xFF0000; // blue
        s.TankColorLevel[2] = 0x00FF00; // green
        s.TankCapacity[2] = 10000;
        v.Volume[2] = 5000;
        v.Ullage[2] = 5000;
        v.TCVolume[2] = 4990;
        v.Height[2] = 40.125;
        site.setProperty("Tag", QStringLiteral("2"));
    }
    // A queue entry starts with a letter for its requester, counted from A as 0: requester 10
    // gives K, followed by the command i20100.
    int inventoryRequests() const { return int(window->engine().queue().entries().count(QStringLiteral("Ki20100"))); }
    static QString v(const char *caption, const char *value)
    {
        return QString::fromLatin1(caption).leftJustified(27, QLatin1Char(' ')) + QString::fromLatin1(value);
    }
    QWidget site;
};
}

// At load and every 15th tick "i20100" as requester 10, older duplicates past the second entry
// removed; none while another window owns the console.
TEST_F(TankDetail, AsksForTheInventoryEveryFifteenSeconds)
{
    frmTankDetail w(&site, window->engine());
    w.Form_Load();
    EXPECT_EQ(w.tankNumber(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ombrix [ Alpha ] [ tank details ] "));
    EXPECT_EQ(inventoryRequests(), 1);
    for (int i = 0; i < 14; ++i) w.tmrOneSecond_Timer();
    EXPECT_EQ(inventoryRequests(), 1);
    // These 45 ticks bring the total to 59, so requests fall due at 15, 30 and 45. With the one
    // from load that makes four, and removing duplicates must leave three at most: two in the
    // front places and one behind them.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 15; ++i) w.tmrOneSecond_Timer();
    const QStringList &q = window->engine().queue().entries();
    EXPECT_LE(inventoryRequests(), 3);
    EXPECT_EQ(q.mid(2).count(QStringLiteral("Ki20100")), 1) << q.join(',').toStdString();
    const int before = inventoryRequests();
    window->engine().state().bOtherWindowShown = true;
    // Any 15 ticks in a row contain one due request, so a count that does not grow shows that the
    // flag held it back.
    for (int i = 0; i < 15; ++i) w.tmrOneSecond_Timer();
    EXPECT_EQ(inventoryRequests() <= before, true);
    EXPECT_EQ(window->engine().queue().entries().mid(2).count(QStringLiteral("Ki20100")), before > 2 ? 1 : 0);
}

// The round tank at 15 twips per pixel: the level at half height, fill below, empty above, the
// centre line, a mark per set limit only; the text beside it in 27 columns.
TEST_F(TankDetail, Style2PictureAndText)
{
    const TankDetailDrawing::Geometry g = TankDetailDrawing::GeometryFor(15, 15);
    // The circle spans columns 5 to 330 and rows 20 to 345. Its centre column 167.5 becomes 168,
    // and the half-full level at 182.5 becomes row 182 below.
    EXPECT_EQ(std::make_tuple(g.L, g.T, g.R, g.B, g.C), std::make_tuple(5, 20, 330, 345, 168));
    TankSetupArrays().TankDeliveryLimit[2] = 2000;
    frmTankDetail w(&site, window->engine());
    w.Form_Load();
    ASSERT_EQ(w.twipsX(), 15);
    const QImage img = w.picTank->image();
    const int level = TankDetailDrawing::RowOf(g, 5000, 10000);
    EXPECT_EQ(level, 182);
    EXPECT_EQ(img.pixelColor(100, level + 20), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(100, level - 20), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(100, level), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(g.C, 100), QColor(Qt::green));
    const int mark = TankDetailDrawing::RowOf(g, 2000, 10000);
    // The mark reaches five pixels to either side of the centre line. At six the fill shows again,
    // red because 2000 lies below the level of 5000.
    EXPECT_EQ(img.pixelColor(g.C - 5, mark + 1), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(g.C + 5, mark + 1), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(g.C - 6, mark + 1), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(2, 200), QColor(Qt::white)); // outside the circle
    // The max product limit is not set: no mark where a 0 limit would be, at the bottom.
    EXPECT_NE(img.pixelColor(g.C - 5, g.B - 2), QColor(Qt::green));
    // The height 40.125 is rounded up to 40.13. Water, temperature and diameter are still -1 and
    // get no line.
    EXPECT_EQ(w.Label1->text(), QStringList({v("Volume", "   5000"), v("Ullage", "   5000"), v("TC Volume", "   4990"),
                                              v("Height", " 40.13"), QString(), QStringLiteral("Alarms/Warnings"),
                                              v("Delivery Needed", "  2000"), QString(), QStringLiteral("Tank Setup"),
                                              v("Capacity", "   10000")})
                                    .join('\n'));
    EXPECT_TRUE(w.cmdTankChart->isHidden());
}

// Faults mended: no capacity and neither volume nor ullage reported draws no level (the tank shows
// empty), a reported temperature below 0 is shown, a bad Tag gives an empty window.
TEST_F(TankDetail, UnknownSizeNegativeTemperatureAndBadTag)
{
    auto &v = decoders::tank::LiveTankValues();
    TankSetupArrays().TankCapacity[2] = -1;
    v.Volume[2] = v.Ullage[2] = -1;
    v.Temperature[2] = -4.5;
    {
        frmTankDetail w(&site, window->engine());
        w.Form_Load();
        const QImage img = w.picTank->image();
        // At column 100 the circle runs from about row 35 to row 330, so these rows sample its
        // top, middle and bottom.
        for (int y : {40, 182, 300}) EXPECT_EQ(img.pixelColor(100, y), QColor(Qt::blue)) << y;
        EXPECT_TRUE(w.Label1->text().contains(TankDetail::v("Temperature", " -4.50")));
    }
    for (const char *tag : {"0", "33", "x", ""}) {
        site.setProperty("Tag", QString::fromLatin1(tag));
        frmTankDetail w(&site, window->engine());
        w.Form_Load();
        EXPECT_EQ(w.Label1->text(), QString()) << tag;
        w.tmrOneSecond_Timer();
    }
}

// The chart button: console "1", version "25B", profile 4; disabled by the 50-point chart format.
TEST_F(TankDetail, ChartButtonRule)
{
    CurrentSite().SoftwareVersion = QStringLiteral("25B");
    TankSetupArrays().TankProfile[2] = 4;
    consoleSetupModel().charts.FiftyPointChartFormat = true;
    int opened = 0;
    {
        frmTankDetail w(&site, window->engine());
        w.open50PointChart = [&](int t) { opened = t; };
        w.Form_Load();
        EXPECT_FALSE(w.cmdTankChart->isHidden());
        EXPECT_FALSE(w.cmdTankChart->isEnabled());
        // The button was disabled at load and would ignore a mouse click, so the handler is called
        // directly. The callback receives the tank number taken from Tag.
        consoleSetupModel().charts.FiftyPointChartFormat = false;
        w.cmdTankChart_Click();
        EXPECT_EQ(opened, 2);
    }
    TankSetupArrays().TankProfile[2] = 3;
    frmTankDetail w(&site, window->engine());
    w.Form_Load();
    EXPECT_TRUE(w.cmdTankChart->isHidden());
    int redraws = 0;
    w.drawSiteTanks = [&] { ++redraws; };
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    EXPECT_EQ(redraws, 1);
}
