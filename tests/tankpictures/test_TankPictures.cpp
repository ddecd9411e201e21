#include "decoders/InventoryDecoders.h"
#include "OmbrixADODB.h"
#include "SiteSEtupADOR.h"
#include "TankPictureFixture.h"
#include "TankPicturesWidget.h"
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPalette>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <memory>

namespace {
// Colours as stored (red in the low byte) and as drawn.
constexpr qint32 kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlack = 0x000000, kBlue = 0xFF0000, kGreen = 0x008000;

class TankPictures : public TankPictureTest {
protected:
    std::unique_ptr<TankPicturesWidget> w;
    void SetUp() override
    {
        TankPictureTest::SetUp();
        w = std::make_unique<TankPicturesWidget>();
        w->setTwipsPerPixel(15, 15);
        w->show();
        // 15000 twips wide with the frame, 10500 high inside
        w->resize(1000 - (w->frameGeometry().width() - w->width()), 700);
    }
    void TearDown() override
    {
        w.reset();
        TankPictureTest::TearDown();
    }
    TankPicture *pic(int i) const { return w->picTank[std::size_t(i)]; }
    bool shown(int i) const { return !pic(i)->isHidden(); }

    // Tank t in the test colours.
    static void colours(int t)
    {
        auto &s = setup();
        const std::size_t i = std::size_t(t);
        s.TankColorBackground[i] = kWhite;
        s.TankColorFill[i] = kRed;
        s.TankColorLevel[i] = kBlack;
        s.TankColorEmpty[i] = kBlue;
        s.TankColorText[i] = kGreen;
    }
    static QColor c(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
    static int count(const QImage &img, const QRect &r, qint32 colour)
    {
        int n = 0;
        const QRgb want = c(colour).rgb();
        for (int y = qMax(0, r.top()); y <= qMin(img.height() - 1, r.bottom()); ++y)
            for (int x = qMax(0, r.left()); x <= qMin(img.width() - 1, r.right()); ++x)
                n += img.pixel(x, y) == want;
        return n;
    }
    // Pixels of text: any colour but the background and the three colours of the round tank.
    static int ink(const QImage &img, const QRect &r)
    {
        int n = 0;
        for (int y = qMax(0, r.top()); y <= qMin(img.height() - 1, r.bottom()); ++y)
            for (int x = qMax(0, r.left()); x <= qMin(img.width() - 1, r.right()); ++x) {
                const QRgb p = img.pixel(x, y);
                n += p != c(kWhite).rgb() && p != c(kRed).rgb() && p != c(kBlack).rgb() && p != c(kBlue).rgb();
            }
        return n;
    }
    static bool uniform(const QImage &img, const QColor &colour)
    {
        if (img.isNull()) return false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != colour.rgb()) return false;
        return true;
    }
};
}

TEST_F(TankPictures, GridsByTankCount)
{
    site(1);
    w->ArrangeTankPictures(); // the first arrangement measures from the designed place (2040, 120)
    EXPECT_EQ(pic(0)->twips(), QRect(1920, 200, 15000 - 2040 - 400, 10500 - 120));
    struct Case {
        int n, page, columns, rows, first, r, q;
    } const cases[] = {
        // available width 15000 - 2320 = 12680, height 10500 - 200 = 10300
        {1, 1, 1, 1, 0, 12680, 10300}, {2, 1, 2, 1, 0, 6340, 10300}, {3, 1, 2, 2, 0, 6340, 5150},
        {9, 1, 3, 3, 0, 4227, 3433},   {13, 1, 4, 4, 0, 3170, 2575}, {20, 1, 4, 4, 0, 3170, 2575},
        {20, 2, 4, 4, 16, 3170, 2575}, {32, 2, 4, 4, 16, 3170, 2575}, {13, 2, 4, 4, 0, 3170, 2575},
    };
    for (const Case &k : cases) {
        site(k.n);
        {
            const QSignalBlocker block(w->TanksSlider);
            w->TanksSlider->setValue(k.page);
        }
        w->ArrangeTankPictures();
        const int cells = k.columns * k.rows;
        for (int cell = 0; cell < cells; ++cell) {
            const int i = k.first + cell;
            const int col = cell % k.columns, row = cell / k.columns;
            EXPECT_TRUE(shown(i)) << k.n << " tanks, picture " << i;
            EXPECT_EQ(pic(i)->twips(), QRect(1920 + col * k.r, 200 + row * k.q, k.r, k.q)) << k.n << " tanks, picture " << i;
            if (col > 0) // no gap between neighbours
                EXPECT_EQ(pic(i)->geometry().left(), pic(i - 1)->geometry().right() + 1) << k.n << " " << i;
            if (row > 0)
                EXPECT_EQ(pic(i)->geometry().top(), pic(i - k.columns)->geometry().bottom() + 1) << k.n << " " << i;
        }
        if (k.n <= 16)
            for (int i = cells; i < 32; ++i)
                EXPECT_FALSE(shown(i)) << k.n << " tanks, picture " << i;
    }
    EXPECT_EQ(pic(0)->geometry(), QRect(128, 13, 211, 172)); // in pixels, edges rounded
    site(0);
    w->ArrangeTankPictures();
    for (int i = 0; i < 32; ++i)
        EXPECT_FALSE(shown(i)) << i;
    site(40);
    pic(5)->show();
    w->ArrangeTankPictures();
    EXPECT_FALSE(shown(5));
}

TEST_F(TankPictures, AreaMeasuresAndEmptyArea)
{
    auto *bar = new QStatusBar(w.get());
    bar->setObjectName(QStringLiteral("staVorn"));
    bar->setFixedHeight(20);
    bar->show();
    site(1);
    w->ArrangeTankPictures();
    w->ArrangeTankPictures();
    EXPECT_EQ(pic(0)->twips(), QRect(1920, 200, 12680, 10500 - 300 - 200));

    // 6681 twips across two columns: 3340.5 goes to the even neighbour.
    w->setWindowMetrics([] { return TankWindowMetrics{7200, 6681 + 2320, 0}; });
    site(2);
    w->ArrangeTankPictures();
    EXPECT_EQ(pic(1)->twips(), QRect(1920 + 3340, 200, 3340, 7000));

    // An empty area (a minimised window) moves, shows and hides nothing.
    QList<QRect> before;
    for (TankPicture *p : w->picTank)
        before << p->twips();
    site(9);
    w->setWindowMetrics([] { return TankWindowMetrics{0, 15000, 0}; });
    w->ArrangeTankPictures();
    w->setWindowMetrics(nullptr);
    w->setWindowState(Qt::WindowMinimized);
    w->ArrangeTankPictures();
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(pic(i)->twips(), before[i]) << i;
        EXPECT_EQ(shown(i), i < 2) << i;
    }
}

// As the site window hosts it: over the client area, under a status bar "staVorn".
TEST_F(TankPictures, HostedInAWindow)
{
    w.reset();
    QMainWindow window;
    auto *central = new QWidget(&window);
    window.setCentralWidget(central);
    auto *bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("staVorn"));
    window.setStatusBar(bar);
    auto *pictures = new TankPicturesWidget(central);
    pictures->setTwipsPerPixel(15, 15);
    window.show();
    window.resize(1000 - (window.frameGeometry().width() - window.width()), 700);
    pictures->setGeometry(central->rect());
    pictures->lower();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    site(2);
    tank(1, 1);
    pictures->ArrangeTankPictures();
    pictures->ArrangeTankPictures();
    pictures->DrawTanks();
    const int h = 10500 - bar->height() * 15 - 200;
    EXPECT_EQ(pictures->picTank[1]->twips(), QRect(1920 + 6340, 200, 6340, h));
    EXPECT_EQ(pictures->picTank[0]->mapTo(&window, QPoint()), QPoint(128, 13));
    EXPECT_FALSE(pictures->picTank[0]->image().isNull());
    EXPECT_EQ(pictures->FrameTanksPaging->mapTo(&window, QPoint()), QPoint(8, 344));
}

TEST_F(TankPictures, PagesAndTheSlider)
{
    site(20);
    for (int t = 17; t <= 20; ++t)
        tank(t, 1 + t % 2);
    w->ArrangeTankPictures();
    w->ShowTankPagingFrame();
    EXPECT_FALSE(w->FrameTanksPaging->isHidden());
    w->TanksSlider->setValue(2); // its position event arranges and paints
    EXPECT_EQ(w->FrameTanksPaging->title(), QStringLiteral("Tanks 17 To 20"));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(shown(i), i >= 16) << i;
    EXPECT_EQ(pic(16)->twips().topLeft(), QPoint(1920, 200));
    EXPECT_EQ(pic(31)->twips().topLeft(), QPoint(1920 + 3 * 3170, 200 + 3 * 2575));
    EXPECT_FALSE(pic(16)->image().isNull());
    EXPECT_FALSE(pic(31)->image().isNull()); // painted although above the tank count: a plain box

    // The count drops to 14 with page 2 showing: the next arrangement shows 1 to 16 again.
    site(14);
    w->ArrangeTankPictures();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(shown(i), i < 16) << i;
    w->ShowTankPagingFrame();
    EXPECT_TRUE(w->FrameTanksPaging->isHidden());
    w->TanksSlider->setValue(1);
    EXPECT_EQ(w->FrameTanksPaging->title(), QStringLiteral("Tanks 1 To 16"));
}

TEST_F(TankPictures, DrawTanksPaintsByActiveFlagAndStyle)
{
    site(3);
    tank(1, 1);
    tank(2, 7); // no such style
    colours(1);
    colours(2);
    colours(3);
    setup().TankColorBackground[3] = qint32(0x80000005u); // a system colour
    w->ArrangeTankPictures();
    w->hide();
    w->DrawTanks(); // nothing while the window is hidden
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(pic(i)->image().isNull()) << i;
    w->show();
    w->DrawTanks();
    EXPECT_GT(ink(pic(0)->image(), pic(0)->image().rect()), 0);
    EXPECT_TRUE(uniform(pic(1)->image(), c(kWhite)));
    EXPECT_TRUE(uniform(pic(2)->image(), QGuiApplication::palette().color(QPalette::Active, QPalette::Base))); // inactive
    EXPECT_TRUE(shown(3)); // the empty fourth cell is shown, never painted
    EXPECT_TRUE(pic(3)->image().isNull());

    // Above 32 tank positions the round tank shows without label or values; below 1 nothing is painted.
    site(40);
    tank(17, 2);
    colours(17);
    pic(16)->setGeometry(0, 0, 80, 60);
    {
        const QSignalBlocker block(w->TanksSlider);
        w->TanksSlider->setValue(2);
    }
    w->DrawTanks();
    EXPECT_GT(count(pic(16)->image(), pic(16)->image().rect(), kRed), 0);
    EXPECT_EQ(ink(pic(16)->image(), pic(16)->image().rect()), 0);
    site(-3);
    pic(16)->image() = QImage();
    w->DrawTanks();
    EXPECT_TRUE(pic(16)->image().isNull());
}

TEST_F(TankPictures, TextPanelLines)
{
    site(1);
    tank(1, 1);
    colours(1);
    pic(0)->setGeometry(0, 0, 300, 200);
    w->DrawTanks();
    const QImage &img = pic(0)->image();
    const int ls = QFontMetrics(w->pictureFont()).lineSpacing();
    auto band = [&](int from, int to) { return ink(img, QRect(0, from * ls, 300, (to - from) * ls)); };
    EXPECT_EQ(band(0, 3), 0); // three empty lines
    EXPECT_GT(band(3, 4), 0); // the label
    EXPECT_EQ(band(4, 6), 0); // two empty lines
    EXPECT_GT(band(6, 7), 0); // the volume
    // The label line is centred.
    int left = 300, right = -1;
    for (int y = 3 * ls; y < 4 * ls; ++y)
        for (int x = 0; x < 300; ++x)
            if (img.pixel(x, y) != c(kWhite).rgb()) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    EXPECT_NEAR((left + right) / 2.0, 150, 4);
}

// A picture 1200 x 900 twips at 15 twips per pixel: d = 42, the disc's box (5, 15) - (47, 57).
TEST_F(TankPictures, RoundTankLevel)
{
    struct Case {
        double capacity, volume, ullage;
        bool computerFormat;
        QList<int> levelRows; // rows of the level colour down the disc's middle
        qint32 upper, lower;  // the colours at rows 20 and 52
    } const cases[] = {
        {10000, 5000, 5000, false, {35, 36}, kBlue, kRed},   // levelY = 57 - 21 = 36
        {10000, 10000, 0, false, {15}, kRed, kRed},          // full: the line on the top edge
        {10000, 12000, 0, false, {}, kRed, kRed},
        {10000, 0, 10000, false, {56}, kBlue, kBlue},        // empty: the line on the bottom edge
        {0, 5000, 5000, false, {56}, kBlue, kBlue},          // capacity 0
        {-1, 3000, 7000, false, {43, 44}, kBlue, kRed},      // against ullage + volume: 30 %
        {-1, 3000, 7000, true, {}, kBlue, kBlue},            // a computer-format console: no fallback, empty
        {-1, -1, -1, false, {56}, kBlue, kBlue},             // nothing reported: empty, not half full
        {-1, 3000, -1, false, {56}, kBlue, kBlue},
        {1e-300, 5000, 5000, false, {}, kRed, kRed},         // far above the disc
        {10000, -1, -1, false, {56}, kBlue, kBlue},
    };
    for (const Case &k : cases) {
        site(2);
        tank(1, 2);
        colours(1);
        setup().TankCapacity[1] = k.capacity;
        live().Volume[1] = k.volume;
        live().Ullage[1] = k.ullage;
        CurrentSite().IsComputerFormat = k.computerFormat;
        pic(0)->setGeometry(0, 0, 80, 60);
        w->DrawTanks();
        const QImage &img = pic(0)->image();
        ASSERT_EQ(img.size(), QSize(80, 60));
        QList<int> rows;
        for (int y = 0; y < 60; ++y)
            if (img.pixel(26, y) == c(kBlack).rgb()) rows << y;
        EXPECT_EQ(rows, k.levelRows) << k.capacity << " " << k.volume << " " << k.ullage;
        EXPECT_EQ(img.pixel(26, 20), c(k.upper).rgb()) << k.capacity << " " << k.volume;
        EXPECT_EQ(img.pixel(26, 52), c(k.lower).rgb()) << k.capacity << " " << k.volume;
        // Outside the disc: the background.
        for (QPoint p : {QPoint(5, 15), QPoint(46, 56), QPoint(4, 36), QPoint(47, 36), QPoint(0, 30), QPoint(70, 30)})
            EXPECT_EQ(img.pixel(p), c(kWhite).rgb()) << p.x() << "," << p.y();
    }
    // The label strip above the disc holds the label, and nothing is drawn beside it.
    const QImage &img = pic(0)->image();
    EXPECT_GT(ink(img, QRect(5, 0, 42, 15)), 0);
    EXPECT_EQ(ink(img, QRect(47, 0, 33, 15)), 0);
    EXPECT_EQ(ink(img, QRect(0, 0, 5, 15)), 0);
}

TEST_F(TankPictures, RoundTankValueBlockPlace)
{
    const int ls = QFontMetrics(w->pictureFont()).lineSpacing();
    // One tank, 4500 x 3000 twips: d = 140; the block right of the disc, three lines down.
    site(1);
    tank(1, 2);
    colours(1);
    pic(0)->setGeometry(0, 0, 300, 200);
    w->DrawTanks();
    EXPECT_EQ(ink(pic(0)->image(), QRect(0, 15, 146, 185)), 0);
    EXPECT_EQ(ink(pic(0)->image(), QRect(146, 15, 154, 3 * ls)), 0);
    EXPECT_GT(ink(pic(0)->image(), QRect(146, 15 + 3 * ls, 154, ls)), 0);
    // Two and three tanks, 4500 x 6000 twips: d = 210; the block under the disc, at d + 15 and d + 16.
    for (int n : {2, 3}) {
        site(n);
        tank(1, 2);
        colours(1);
        pic(0)->setGeometry(0, 0, 300, 400);
        w->DrawTanks();
        const int top = n == 2 ? 225 : 226;
        EXPECT_EQ(ink(pic(0)->image(), QRect(0, 15, 300, top - 15)), 0) << n;
        EXPECT_GT(ink(pic(0)->image(), QRect(0, top, 300, ls)), 0) << n;
    }
}

TEST_F(TankPictures, MousePressReportsThePicture)
{
    site(3);
    w->ArrangeTankPictures();
    QSignalSpy spy(w.get(), &TankPicturesWidget::picTankMouseDown);
    QTest::mousePress(pic(2), Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(spy.at(0).at(3).toPoint(), QPoint(5, 6));
}

namespace {
class TankPicturesFromDatabase : public OmbrixTest {
protected:
    void resetProgramState() override { replies::ResetState(); }
};
}

// A site of nine tanks as the site record loads it, values as the inventory decoder keeps them.
TEST_F(TankPicturesFromDatabase, NineTankSite)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Remove]) VALUES (5, 'Depot', '3', 0)")));
    const qint32 fills[] = {0x3050C0, 0x30A040, 0x2080E0, 0xA06020, 0x4040C0, 0x808000, 0x3050C0, 0x30A040, 0x2080E0};
    for (int t = 1; t <= 9; ++t) {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], "
                                        "[Label], [Capacity], [Graphics Style], [Color - Fill], [Color - Level], "
                                        "[Color - Empty], [Color - Outline], [Color - Background], [Color - Text]) "
                                        "VALUES (5, ?, ?, ?, 20000, ?, ?, 0, 14737632, 0, ?, 0)"),
                         {t, t == 6 ? 1 : 2, QStringLiteral("Tank %1 %2").arg(t).arg(t % 2 ? "Unleaded" : "Diesel"),
                          t % 2 ? 2 : 1, fills[t - 1], qint32(0x8000000Fu)}));
        InventoryRecord r;
        r.TankNumber = t;
        r.Volume = 2000.0 * t;
        r.Ullage = 20000 - r.Volume;
        r.TCVolume = r.Volume * 0.995;
        r.Height = 10.0 * t + 0.25;
        r.WaterHeight = t == 3 ? 0.75 : 0;
        r.Temperature = t == 4 ? -2.5 : 12.5;
        decoders::tank::StoreLiveInventory(r);
    }
    CurrentSite() = SiteSEtupADOR::LoadSiteSetup(5);
    ASSERT_EQ(CurrentSite().TankCount, 9);

    TankPicturesWidget w;
    w.setTwipsPerPixel(15, 15);
    w.show();
    w.resize(1000 - (w.frameGeometry().width() - w.width()), 700);
    w.ArrangeTankPictures();
    w.ArrangeTankPictures();
    w.DrawTanks();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(!w.picTank[std::size_t(i)]->isHidden(), i < 9) << i;
    EXPECT_EQ(w.picTank[4]->twips(), QRect(1920 + 4227, 200 + 3433, 4227, 3433));
    const QImage &round = w.picTank[0]->image(); // tank 1, style 2, 10 % full
    const int d = 160; // the picture is 282 x 229 pixels
    ASSERT_EQ(w.picTank[0]->size(), QSize(282, 229));
    EXPECT_EQ(round.pixel(5 + d / 2, 15 + d - 3), QColor(0xC0, 0x50, 0x30).rgb());
    EXPECT_EQ(round.pixel(5 + d / 2, 15 + 3), QColor(0xE0, 0xE0, 0xE0).rgb());
    const QImage &inactive = w.picTank[5]->image();
    EXPECT_EQ(inactive.pixel(inactive.width() / 2, inactive.height() / 2),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb());

    // OMBRIX_TANKPICTURES_PNG=/tmp/x writes /tmp/x-style1.png and /tmp/x-style2.png to look at.
    if (const QString png = qEnvironmentVariable("OMBRIX_TANKPICTURES_PNG"); !png.isEmpty()) {
        for (int style : {1, 2}) {
            for (int t = 1; t <= 9; ++t)
                TankSetupArrays().TankGraphicsStyle[std::size_t(t)] = style;
            w.DrawTanks();
            w.grab().save(QStringLiteral("%1-style%2.png").arg(png).arg(style));
        }
    }
}
