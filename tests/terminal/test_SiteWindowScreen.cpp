// The site window of a 20-tank site on a real X display (Xvfb): a screenshot is kept in the build
// folder and checked for the colours of the tank grid.
#include "OmbrixFixture.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFactory.h"
#include "TankPicturesWidget.h"
#include "decoders/InventoryDecoders.h"
#include "NativeLinks.h"
#include "RepliesState.h"
#include "frmTankGraphics.h"
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QSlider>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {
// Colours in the OLE form (0x00BBGGRR) the tank rows keep.
constexpr int kFill = 0x00C07000;       // a blue
constexpr int kEmpty = 0x0080FFFF;      // a light yellow
constexpr int kBackground = 0x00408000; // a green
// Packs red into the low byte and blue into the third, so a pixel of red 0x00, green 0x70, blue
// 0xC0 gives 0x00C07000, which equals kFill. Alpha is dropped, so grabbed pixels compare directly
// with the constants.
int ole(const QColor &c) { return c.red() | c.green() << 8 | c.blue() << 16; }
QColor rgb(int o) { return QColor(o & 0xFF, (o >> 8) & 0xFF, (o >> 16) & 0xFF); }
}

class SiteWindowScreen : public OmbrixTest {
protected:
    void resetProgramState() override { replies::ResetState(); }
};

TEST_F(SiteWindowScreen, TwentyTanksOnTheScreen)
{
    // The colour checks read pixels back from the display, so other Qt platforms skip the test
    // instead of failing it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [COM Port], [DispType],"
                     " [QuickConnect]) VALUES (17, 'Twenty', '1', '1', '0', '0', -1)"));
    for (int t = 1; t <= 20; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Label], [Capacity],"
                         " [Graphics Style], [Color - Fill], [Color - Level], [Color - Empty], [Color - Outline],"
                         " [Color - Background], [Color - Text]) VALUES (17, ?, 2, ?, 10000, 2, ?, 0, ?, 0, ?, 0)",
                         {t, QStringLiteral("Tank %1").arg(t), kFill, kEmpty, kBackground}));
    SiteWindowFactory windows;
    frmTankGraphics w(windows, NativeLinks::factory());
    ASSERT_TRUE(w.Form_Load({"17"}));
    // The waits below run the event loop; with the timer stopped, its timeouts cannot fire during
    // them.
    w.tmrOneSecond.stop();
    // A reference, so the loop writes into the shared live values themselves; they are indexed by
    // tank number from 1.
    auto &live = decoders::tank::LiveTankValues();
    for (int t = 1; t <= 20; ++t) {
        // Volume and ullage add up to the capacity of 10000: tank 1 has 500 and 9500, tank 16 has
        // 8000 and 2000. Every tank on page 1 thus has both a filled and an empty part to find;
        // tank 20 is full, but its colours are not checked.
        live.Volume[t] = 500.0 * t;
        live.Ullage[t] = 10000 - 500.0 * t;
        live.Height[t] = 40.0 + t;
        live.Temperature[t] = 15.5;
        live.WaterHeight[t] = 0;
    }
    w.resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setConnectionListVisible(false);
    w.arrangeTanks(true);
    // Lets pending layout and paint events run before the screen is grabbed.
    QTest::qWait(300);
    const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QStringLiteral(OMBRIX_BINARY_DIR "/screenshots");
    // Saving an image does not create missing folders; mkpath also succeeds when the folder
    // already exists.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/sitewindow-20-tanks.png"));

    // Page 1 shows tanks 1 to 16, each with its fill, its empty part and its background.
    EXPECT_FALSE(w.tankPictures->FrameTanksPaging->isHidden());
    // Pictures count from 0 and tanks from 1, so index 15 is tank 16, the last on page 1.
    for (int i = 0; i < 20; ++i) {
        TankPicture *p = w.tankPictures->picTank[std::size_t(i)];
        EXPECT_EQ(p->isVisible(), i < 16) << i;
        if (i >= 16) continue;
        // Widget positions are in logical pixels but the grab is in device pixels, so both corner
        // and size are scaled; at a ratio of 2, x = 50 becomes 100.
        const QRect r(p->mapTo(&w, QPoint()) * shot.devicePixelRatio(), p->size() * shot.devicePixelRatio());
        QSet<int> colours;
        // Every second pixel in both directions is enough for solid areas; the match is exact, so
        // blended edge pixels do not count.
        for (int y = r.top(); y < r.bottom(); y += 2)
            for (int x = r.left(); x < r.right(); x += 2) colours.insert(ole(shot.pixelColor(x, y)));
        EXPECT_TRUE(colours.contains(kFill)) << "tank " << i + 1;
        EXPECT_TRUE(colours.contains(kEmpty)) << "tank " << i + 1;
        EXPECT_TRUE(colours.contains(kBackground)) << "tank " << i + 1;
    }
    // Page 2: tanks 17 to 20.
    w.tankPictures->TanksSlider->setValue(2);
    QTest::qWait(200);
    EXPECT_TRUE(w.tankPictures->picTank[16]->isVisible());
    EXPECT_FALSE(w.tankPictures->picTank[0]->isVisible());
    EXPECT_TRUE(w.screen()->grabWindow(w.winId()).save(dir + "/sitewindow-20-tanks-page2.png"));
    Q_UNUSED(rgb);
}
