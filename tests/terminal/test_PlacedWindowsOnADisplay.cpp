// The terminal program's fixed windows on a real X server with a window manager: where they open,
// that they keep still, and that a person cannot move them (title-bar drag, the window menu).
#include "PropertiesWindowPart.h"
#include "RealDisplay.h"
#include "SiteSetupRecord.h"
#include "TankPicture.h"
#include "TankPicturesWidget.h"
#include "TerminalProgramParts.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "WindowPlacement.h"
#include "frmProperties.h"
#include "frmTankDetail.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
// A shown top-level window of that name.
QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible() && RealDisplay::shown(w)) return w;
    return nullptr;
}

// Counts the moves of a window.
class MoveCount : public QObject {
public:
    explicit MoveCount(QWidget *w) { w->installEventFilter(this); }
    int moves = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move) ++moves;
        return false;
    }
};
}

class PlacedWindowsOnADisplay : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
        startSite("3");
        openProgram(parts, window, windows);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(window.get()); }));
        siteFrame = RealDisplay::placed(window.get());
        screen = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override
    {
        window.reset();
        parts.reset();
        TerminalRoadTest::TearDown();
    }
    // Clicks the site window's button and waits for the window of that name.
    QWidget *open(QPushButton *button, const char *name)
    {
        if (!button->isEnabled()) {
            ADD_FAILURE() << button->objectName().toStdString() << " is off";
            return nullptr;
        }
        EXPECT_TRUE(RealDisplay::click(button));
        QWidget *w = nullptr;
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return (w = shownWindow(name)) != nullptr; }, 20000))
            << RealDisplay::screenshot(QStringLiteral("not-opened-") + QLatin1String(name)).toStdString();
        return w;
    }

    TerminalWindows windows;
    std::unique_ptr<TerminalProgramParts> parts;
    std::unique_ptr<frmTankGraphics> window;
    QRect siteFrame, screen;
};

// The site window dragged partly past the right edge of the screen, then Console: the front panel
// opens once at the site window's top, whole on the screen against its right edge, and keeps
// still (watched for 5 s); neither a title-bar drag nor the window menu's Move moves it.
TEST_F(PlacedWindowsOnADisplay, TheFrontPanelBesideTheScreenEdgeIsPlacedOnceAndKeepsStill)
{
    const QPoint title = RealDisplay::titleBar(window.get());
    const int past = screen.right() - siteFrame.right() + 120;
    ASSERT_TRUE(RealDisplay::drag(title, title + QPoint(past, 0), [&] { return RealDisplay::frame(window.get()).right() > screen.right(); }))
        << RealDisplay::rectText(RealDisplay::frame(window.get())).toStdString();
    ASSERT_TRUE(RealDisplay::windowManagerDone());
    const QRect dragged = RealDisplay::frame(window.get());
    EXPECT_GT(dragged.right(), screen.right()); // the program leaves a window the user moved where it is
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("site-window-past-the-right-edge")).isEmpty());
    ASSERT_TRUE(window->cmdConsole->isEnabled());
    if (screen.contains(window->cmdConsole->rect().translated(window->cmdConsole->mapToGlobal(QPoint(0, 0)))))
        EXPECT_TRUE(RealDisplay::click(window->cmdConsole));
    else
        window->cmdConsole->click();
    QWidget *panel = nullptr;
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return (panel = shownWindow("frmConsole")) != nullptr; }, 20000));
    const QRect first = RealDisplay::placed(panel);
    EXPECT_TRUE(screen.contains(first)) << RealDisplay::rectText(first).toStdString();
    EXPECT_EQ(first.topLeft(), QPoint(screen.right() + 1 - first.width(), dragged.top())) << RealDisplay::rectText(first).toStdString();
    // 5 s without a move.
    MoveCount count(panel);
    QList<QRect> seen{first};
    RealDisplay::waitUntil([&] {
        if (const QRect now = RealDisplay::frame(panel); now != seen.last()) seen << now;
        return false;
    }, 5000);
    EXPECT_EQ(seen.size(), 1) << RealDisplay::rectText(seen.last()).toStdString();
    EXPECT_EQ(count.moves, 0);
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("front-panel-beside-the-screen-edge")).isEmpty());
    RealDisplay::expectFixed(panel, true, QStringLiteral("front-panel-dragged"));
    // The window menu (Alt+Space), its Move (M) and three steps right: the panel stays.
    EXPECT_TRUE(RealDisplay::click(panel->findChild<QWidget *>(QStringLiteral("lblLine1"))));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(panel, true); }, 20000));
    EXPECT_TRUE(RealDisplay::key(QStringLiteral("alt+space")));
    RealDisplay::sync();
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("front-panel-window-menu")).isEmpty());
    for (const char *k : {"m", "Right", "Right", "Right"}) EXPECT_TRUE(RealDisplay::key(QLatin1String(k)));
    // A keyboard move would have moved the frame at each step; none came.
    EXPECT_FALSE(RealDisplay::waitUntil([&] { return RealDisplay::frame(panel) != first; }, 2000))
        << RealDisplay::rectText(RealDisplay::frame(panel)).toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RealDisplay::key(QStringLiteral("Escape")));
    EXPECT_TRUE(RealDisplay::windowManagerDone());
    EXPECT_EQ(RealDisplay::frame(panel), first) << RealDisplay::rectText(RealDisplay::frame(panel)).toStdString();
    panel->close();
}

// The raw terminal, the console reports window, the report window and the properties dialog,
// each opened by its button: none moves under a title-bar drag.
TEST_F(PlacedWindowsOnADisplay, FixedWindowsKeepTheirPlaceUnderATitleBarDrag)
{
    struct Case {
        QPushButton *button;
        const char *name;
        bool minimise;
    };
    for (const Case &c : {Case{window->cmdTerminal, "frmTerminal", true}, Case{window->cmdConsoleRpt, "frmJqxReports", true},
                          Case{window->cmdDbRpt, "frmReports", true}}) {
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return window->isVisible() && RealDisplay::shown(window.get()); }, 20000));
        QWidget *w = open(c.button, c.name);
        if (!w) continue;
        RealDisplay::expectFixed(w, c.minimise, QStringLiteral("fixed-") + QLatin1String(c.name));
        w->close();
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return !w->isVisible(); }));
    }
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return window->isVisible() && RealDisplay::shown(window.get()); }, 20000));
    EXPECT_TRUE(RealDisplay::click(window->cmdProperties));
    QPointer<frmProperties> dialog;
    ASSERT_TRUE(RealDisplay::waitUntil([&] {
        dialog = parts->properties->dialog();
        return dialog && dialog->dialogFilled() && RealDisplay::shown(dialog);
    }, 20000));
    RealDisplay::expectFixed(dialog, true, QStringLiteral("fixed-frmProperties"));
    EXPECT_TRUE(RealDisplay::click(dialog->cmdClose));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return !dialog || !dialog->isVisible(); }, 20000));
}

// A tank's detail window opens with its frame at the site window's corner, offers neither
// minimising nor moving, and stays under a title-bar drag.
TEST_F(PlacedWindowsOnADisplay, TheTankDetailWindowOpensAtTheSiteWindowsCornerAndStays)
{
    TankPicture *tank = window->tankPictures->picTank[0];
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return tank->isVisible(); }, 20000));
    QRect at;
    bool done = false;
    RealDisplay::when([&] { return qobject_cast<frmTankDetail *>(QApplication::activeModalWidget()) != nullptr; }, [&] {
        auto *detail = qobject_cast<frmTankDetail *>(QApplication::activeModalWidget());
        at = RealDisplay::placed(detail);
        RealDisplay::expectFixed(detail, false, QStringLiteral("tank-detail-at-the-corner"));
        EXPECT_TRUE(RealDisplay::click(detail->cmdClose));
        done = true;
    }, 20000);
    EXPECT_TRUE(RealDisplay::click(tank));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return done && !QApplication::activeModalWidget(); }, 60000));
    EXPECT_EQ(at.topLeft(), siteFrame.topLeft()) << RealDisplay::rectText(at).toStdString() << " site "
                                                 << RealDisplay::rectText(siteFrame).toStdString();
}
