// The tank windows of the site window on the console simulator: opened by clicks on the tank
// pictures, the detail window asking for the inventory, the pop-up following it.
#include "CaptionFlash.h"
#include "ConsoleFixtures.h"
#include "ConsoleSetupModel.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "RequestType.h"
#include "TankDetailDrawing.h"
#include "TankPicturesWidget.h"
#include "TankSetupArrays.h"
#include "TankWindowsFactory.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "decoders/InventoryDecoders.h"
#include "frmTankDetail.h"
#include "frmTankGraphics.h"
#include "frmTankPopup.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace rb = ReplyBuilder;

namespace {
class TankWindowsRoad : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        startSite("1");
        windows.add(std::make_unique<TankWindowsFactory>());
        ASSERT_TRUE(openSiteWindow(window, windows));
        RequestEngineState &s = window->logic().engine().state();
        for (int i = 0; i < 200 && !(s.bSetupCollectionDone && !s.bRequestInProcess); ++i) {
            window->logic().tick();
            waitFor([&] { return !s.bRequestInProcess && s.LinkState != LinkNone; }, 2000);
        }
        ASSERT_TRUE(s.bSetupCollectionDone);
        QObject::connect(&window->logic().engine(), &RequestEngine::replyAssembled, window.get(),
                         [this](int type, const QByteArray &reply) {
                             if (reply.startsWith("\x01i20100")) inventoryRequesters << type;
                         });
    }
    void TearDown() override
    {
        window.reset();
        TerminalRoadTest::TearDown();
    }
    // The console's inventory from now on: tank 2 holds this volume.
    void inventory(float tank2)
    {
        QByteArray data;
        for (int t = 1; t <= 2; ++t)
            data += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(7, 2) + rb::single(t == 2 ? tank2 : 1000) + rb::single(990)
                    + rb::single(10000 - (t == 2 ? tank2 : 1000)) + rb::single(40) + rb::single(0.5f) + rb::single(12.5f)
                    + rb::single(15.5f);
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "i20100", rb::computer("i20100", data)));
    }
    int asked() const { return int(recorded().count(QStringLiteral("i20100"))); }
    static double volume() { return decoders::tank::LiveTankValues().Volume[2]; }

    TerminalWindows windows;
    std::unique_ptr<frmTankGraphics> window;
    QList<int> inventoryRequesters;
};
}

// A left click on tank 2: "i20100" as requester 'K' at load and 15 ticks later, the round picture
// at the reply's volume; cmdClose redraws the site window's tanks.
TEST_F(TankWindowsRoad, LeftClickOpensTheDetailWindowThatAsksEveryFifteenTicks)
{
    auto &setup = TankSetupArrays();
    setup.TankGraphicsStyle[2] = 2;
    setup.TankCapacity[2] = 10000;
    setup.TankColorFill[2] = 0x0000FF;  // red
    setup.TankColorEmpty[2] = 0xFF0000; // blue
    inventory(6000);
    const int before = asked();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *detail = qobject_cast<frmTankDetail *>(QApplication::activeModalWidget());
        ASSERT_NE(detail, nullptr);
        detail->tmrOneSecond.stop();
        EXPECT_EQ(detail->tankNumber(), 2);
        EXPECT_TRUE(waitFor([&] { return asked() == before + 1 && volume() == 6000; }, 5000));
        inventory(3000);
        for (int i = 0; i < 14; ++i) detail->tmrOneSecond_Timer();
        EXPECT_EQ(asked(), before + 1);
        detail->tmrOneSecond_Timer();
        EXPECT_TRUE(waitFor([&] { return asked() == before + 2 && volume() == 3000; }, 5000));
        EXPECT_EQ(inventoryRequesters, QList<int>({RequestType::TankDetail, RequestType::TankDetail}));
        for (int i = 0; i < 15; ++i) detail->tmrOneSecond_Timer();
        const TankDetailDrawing::Geometry g = TankDetailDrawing::GeometryFor(detail->twipsX(), detail->twipsY());
        const int level = TankDetailDrawing::RowOf(g, 3000, 10000);
        EXPECT_EQ(detail->picTank->image().pixelColor(100, level + 10), QColor(Qt::red));
        EXPECT_EQ(detail->picTank->image().pixelColor(100, level - 10), QColor(Qt::blue));
        EXPECT_TRUE(detail->Label1->text().contains(QStringLiteral("   3000"))) << detail->Label1->text().toStdString();
        // The site window's picture is painted over; closing redraws it.
        window->tankPictures->picTank[1]->image().fill(Qt::magenta);
        QTest::mouseClick(detail->cmdClose, Qt::LeftButton);
        checked = true;
    });
    QTest::mouseClick(window->tankPictures->picTank[1], Qt::LeftButton);
    ASSERT_TRUE(checked);
    const QImage site = window->tankPictures->picTank[1]->image();
    EXPECT_NE(site.pixelColor(site.width() / 2, site.height() / 2), QColor(Qt::magenta));
}

// A right click on tank 2: the pop-up at the site window's top right; a new inventory from the
// console shows in it within one tick.
TEST_F(TankWindowsRoad, RightClickOpensThePopupThatFollowsTheInventory)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<frmTankPopup *>(QApplication::activeModalWidget());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->frameGeometry().right(), window->frameGeometry().right());
        EXPECT_EQ(popup->frameGeometry().top(), window->frameGeometry().top());
        inventory(4321);
        window->logic().engine().addRequests(RequestType::TankRefresh, QStringLiteral("i20100"));
        EXPECT_TRUE(waitFor([&] { return volume() == 4321; }, 5000));
        EXPECT_TRUE(waitFor([&] { return popup->lblTankDetails->text().contains(QStringLiteral("   4321")); }, 1500))
            << popup->lblTankDetails->text().toStdString();
        QTest::mouseClick(popup->cmdClose, Qt::LeftButton);
        checked = true;
    });
    QTest::mouseClick(window->tankPictures->picTank[1], Qt::RightButton);
    EXPECT_TRUE(checked);
}

// The detail window's caption flashes once a second while the console's alarm stands (inverted,
// then normal, on alternate ticks) and stays normal once the alarm has cleared.
TEST_F(TankWindowsRoad, TheDetailWindowsCaptionFlashesWhileTheConsoleReportsAnAlarm)
{
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *detail = qobject_cast<frmTankDetail *>(QApplication::activeModalWidget());
        ASSERT_NE(detail, nullptr);
        detail->tmrOneSecond.stop();
        const QString caption = detail->windowTitle();
        const QString inverted = CaptionFlash::invertedCaption(caption);
        QStringList seen;
        consoleSetupModel().liveAlarms.NoActiveAlarms = false;
        for (int i = 0; i < 3; ++i) detail->tmrOneSecond_Timer(), seen << detail->windowTitle();
        consoleSetupModel().liveAlarms.NoActiveAlarms = true;
        for (int i = 0; i < 2; ++i) detail->tmrOneSecond_Timer(), seen << detail->windowTitle();
        EXPECT_EQ(seen, QStringList({inverted, caption, inverted, caption, caption}));
        QTest::mouseClick(detail->cmdClose, Qt::LeftButton);
        checked = true;
    });
    QTest::mouseClick(window->tankPictures->picTank[1], Qt::LeftButton);
    EXPECT_TRUE(checked);
}
