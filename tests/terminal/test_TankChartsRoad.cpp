// The chart and density windows over the site window's link to the console simulator.
#include "ConsoleFixtures.h"
#include "ConsoleSetupModel.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "SiteSetupRecord.h"
#include "TankChartsFactory.h"
#include "TankSetupArrays.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "frm20PointChart.h"
#include "frm50PointChart.h"
#include "frmDensity.h"
#include "frmTankDetail.h"
#include "frmTankGraphics.h"
#include "modTabulonSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace rb = ReplyBuilder;

namespace {
// Stands in for the console reports window, which owns requester 3 while the density window is up.
class ReportsWindowUp : public TerminalWindowsPart {
public:
    bool isOpen(int engineWindow) const override { return engineWindow == int(EngineWindow::Reports); }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class TankChartsRoad : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        charts = windows.add(std::make_unique<TankChartsFactory>());
        windows.add(std::make_unique<ReportsWindowUp>());
    }
    void TearDown() override
    {
        window.reset();
        modTabulonSupport::resetForTest();
        TerminalRoadTest::TearDown();
    }
    void open()
    {
        startSite("3");
        ASSERT_TRUE(openSiteWindow(window, windows));
    }
    RequestEngine &engine() { return window->logic().engine(); }
    void tick(int waitMs)
    {
        window->logic().tick();
        RequestEngineState &s = engine().state();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        waitFor([&] { return !s.bRequestInProcess && s.LinkState != LinkNone; }, waitMs);
    }
    bool tickUntil(const std::function<bool()> &condition, int maxTicks, int waitMs = 2000)
    {
        for (int i = 0; i < maxTicks && !condition(); ++i) tick(waitMs);
        return condition();
    }
    bool collect()
    {
        RequestEngineState &s = engine().state();
        return tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200);
    }

    TerminalWindows windows;
    TankChartsFactory *charts = nullptr;
    std::unique_ptr<frmTankGraphics> window;
};
}

// The detail window's chart button on tank 2 opens the 50-point chart over it, which reads
// "i63B02" and lists the points; with the console's chart format flag the reply is not decoded
// and the chart stays empty.
TEST_F(TankChartsRoad, DetailChartButtonReadsTheFiftyPointChart)
{
    QByteArray data = "02" "0" + rb::single(96) + rb::single(10000) + rb::hex(3, 2);
    for (auto [h, v] : {std::pair{0.0f, 0.0f}, {10.5f, 1000}, {21, 2500}}) data += rb::single(h) + rb::single(v);
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i63B02", rb::computer("i63B02", data)));
    open();
    ASSERT_TRUE(collect()) << recorded().join(' ').toStdString();
    for (const bool formatFlag : {false, true}) {
        SCOPED_TRACE(formatFlag);
        CurrentSite().SoftwareVersion = QStringLiteral("25B");
        TankSetupArrays().TankProfile[2] = 4;
        consoleSetupModel().charts.FiftyPointChartFormat = formatFlag;
        const int reads = int(recorded().count("i63B02"));
        QStringList shown;
        QString caption, diameter;
        bool chartShown = false, buttonEnabled = false;
        QTimer::singleShot(0, [&] {
            auto *detail = qobject_cast<frmTankDetail *>(QApplication::activeModalWidget());
            ASSERT_NE(detail, nullptr);
            buttonEnabled = detail->cmdTankChart->isEnabled();
            QTimer::singleShot(0, [&] {
                auto *chart = qobject_cast<frm50PointChart *>(QApplication::activeModalWidget());
                ASSERT_NE(chart, nullptr);
                EXPECT_EQ(chart->iTankNum, 2);
                caption = chart->windowTitle();
                chartShown = QTest::qWaitFor([&] { return chart->replyShown(); }, 10000);
                for (int r = 0; r < chart->grdChart->rowCount(); ++r)
                    shown << chart->grdChart->item(r, 0)->text() + "/" + chart->grdChart->item(r, 1)->text();
                diameter = chart->lblDiameter->text();
                chart->cmdClose->click();
            });
            // Disabled by the format flag: pressed all the same, to see the undecoded reply.
            detail->cmdTankChart_Click();
            detail->cmdClose->click();
        });
        window->logic().picTank_MouseDown(1, Qt::LeftButton); // the second picture
        EXPECT_TRUE(chartShown);
        EXPECT_EQ(buttonEnabled, !formatFlag);
        EXPECT_EQ(caption, "Ombrix [ Alpha ] [ Set Up Tank Chart 2 ]");
        EXPECT_EQ(recorded().count("i63B02"), reads + 1);
        if (formatFlag) {
            EXPECT_EQ(shown, QStringList());
            EXPECT_EQ(diameter, QString());
        } else {
            EXPECT_EQ(shown, QStringList({"0.00/0.00", "10.50/1000.00", "21.00/2500.00"}));
            EXPECT_EQ(diameter, "96.00");
        }
    }
}

// With the calibration processor's INI and "000017_x.OUT" in place, the end of the collection
// leads to the offer; OK hides the site window and shows the file; closing hands the site back.
// The base path holds a comma and a backslash sequence: it is read as written.
TEST_F(TankChartsRoad, CollectionEndsInTheTwentyPointChartOffer)
{
    QTemporaryDir processor;
    const QString base = processor.filePath(QStringLiteral("cal,1\\new"));
    ASSERT_TRUE(QDir().mkpath(base + "/txtfiles"));
    ASSERT_TRUE(writeFile(processor.filePath("TabulonFileProcessor.ini"), "[local]\nbasepath=" + base.toUtf8() + "\n"));
    ASSERT_TRUE(writeFile(base + "/txtfiles/000017_x.OUT", "TANK 1\r\n 10.00   500\r\n"));
    modTabulonSupport::resetForTest(processor.path());
    EXPECT_EQ(modTabulonSupport::GetTabulonBasePath(), base + "/");
    QStringList asked;
    env().answer = [&](const QString &prompt, int style) {
        asked << prompt + " " + QString::number(style);
        return 1;
    };
    open();
    window->show();
    ASSERT_TRUE(collect());
    frm20PointChart *chart = nullptr;
    ASSERT_TRUE(tickUntil([&] { return (chart = window->findChild<frm20PointChart *>()) != nullptr; }, 10, 50));
    EXPECT_EQ(asked, QStringList({"There is a new 20-point chart available.  View? 1"}));
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(engine().state().bOtherWindowShown);
    EXPECT_EQ(chart->lblFile->text(), "000017_x.OUT");
    ASSERT_EQ(chart->lstChart->count(), 2);
    EXPECT_EQ(chart->lstChart->item(1)->text(), " 10.00   500");
    chart->cmdClose->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(engine().state().bOtherWindowShown);
    // The offer is made once per collection.
    for (int i = 0; i < 6; ++i) tick(50);
    EXPECT_EQ(asked.size(), 1);
}

// Density 0.7452 for tank 1, last delivery: "s61F0113F3EC56D" queued as requester 3 and sent.
TEST_F(TankChartsRoad, DensitySetGoesToTheConsole)
{
    open();
    ASSERT_TRUE(collect());
    CurrentSite().TankCount = 2;
    bool queued = false;
    QTimer::singleShot(0, [&] {
        auto *density = qobject_cast<frmDensity *>(QApplication::activeModalWidget());
        ASSERT_NE(density, nullptr);
        EXPECT_EQ(density->cboTank->count(), 2);
        density->cboTank->setCurrentIndex(0);
        density->optLastDelivery->click();
        density->txtDensity->setText("0.7452");
        density->cmdSet->click();
        queued = engine().queue().entries().contains("Ds61F0113F3EC56D");
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorded().contains("s61F0113F3EC56D"); }, 10000));
        density->cmdClose->click();
    });
    charts->openDensity(window.get());
    EXPECT_TRUE(queued);
}
