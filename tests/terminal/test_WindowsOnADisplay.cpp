// The terminal program's windows on a real X server with a window manager and the real message
// boxes: the density window's box answered by a key while the window runs modally; the properties
// dialog's save while the web application stalls; tanks without a capacity.
#include "NativeLinks.h"
#include "RealDisplay.h"
#include "SiteSetupRecord.h"
#include "TankChartsFactory.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "frmDensity.h"
#include "frmModelessMsgbox.h"
#include "frmTankGraphics.h"
#include "OleColor.h"
#include "PropertiesWindowPart.h"
#include "StalledSave.h"
#include "TankPicture.h"
#include "TankPicturesWidget.h"
#include "TankSetupArrays.h"
#include "TerminalProgramParts.h"
#include "frmTankDetail.h"
#include "SetupWindow.h"
#include "ConsoleFixtures.h"
#include "SystemSetupRoadFixture.h"
#include "frmJQXM1MeterMap.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QTableWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

class TerminalWindowsOnADisplay : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
        startSite("1");
        charts = windows.add(std::make_unique<TankChartsFactory>());
        ASSERT_TRUE(openSiteWindow(window, windows));
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(window.get()); }));
    }
    void TearDown() override
    {
        window.reset();
        TerminalRoadTest::TearDown();
    }

    TerminalWindows windows;
    TankChartsFactory *charts = nullptr;
    std::unique_ptr<frmTankGraphics> window;
};

// A density that is no number: the box over the modal density window takes Enter, and the window
// goes on with the focus in the density box; its Close then ends it.
TEST_F(TerminalWindowsOnADisplay, TheDensityWindowsBoxTakesAKeyAndTheWindowGoesOn)
{
    CurrentSite().TankCount = 2;
    QStringList prompts;
    bool wentOn = false;
    frmDensity *density = nullptr;
    RealDisplay::when([&] { return (density = qobject_cast<frmDensity *>(QApplication::activeModalWidget())) && RealDisplay::shown(density); }, [&] {
        density->txtDensity->setText(QStringLiteral("0,74x"));
        RealDisplay::answerBox([&](frmModelessMsgbox *box) {
            prompts << box->Prompt;
            EXPECT_TRUE(RealDisplay::key(QStringLiteral("Return")));
        }, QStringLiteral("density-box"));
        EXPECT_TRUE(RealDisplay::click(density->cmdSet));
        RealDisplay::when([&] { return prompts.size() == 1 && frmModelessMsgbox::openBoxes().isEmpty(); }, [&] {
            wentOn = QApplication::activeModalWidget() == density && density->isEnabled();
            RealDisplay::when([&] { return density->txtDensity->hasFocus(); }, [&] { EXPECT_TRUE(RealDisplay::click(density->cmdClose)); });
        });
    });
    charts->openDensity(window.get()); // runs while the window is open
    EXPECT_EQ(prompts, QStringList{QStringLiteral("The density must be a number.")});
    EXPECT_TRUE(wentOn);
}

// The terminal program's windows as its main wires them, over a site whose link is up.
class TerminalProgramOnADisplay : public TerminalRoadTest {
protected:
    void SetUp() override
    {
        TerminalRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
    }
    void TearDown() override
    {
        window.reset();
        parts.reset();
        TerminalRoadTest::TearDown();
    }
    // The program's parts, its site window loaded and its set-up collected, on the screen.
    void openSite()
    {
        openProgram(parts, window, windows);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(window.get()); }));
    }
    // Pixels of an OLE colour in an image.
    static int count(const QImage &image, qint32 ole)
    {
        const QRgb want = OleColor::toQColor(ole).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == want;
        return n;
    }

    TerminalWindows windows;
    std::unique_ptr<TerminalProgramParts> parts;
    std::unique_ptr<frmTankGraphics> window;
};

// Save while the web application takes the request and never answers: Esc, Close, a second Save
// and the window manager's close do nothing meanwhile; the failed request's box follows, the
// dialog is still there, and Close then works and shows the site window again.
TEST_F(TerminalProgramOnADisplay, ClosingDuringAStalledWebRequestWaitsForItsEnd)
{
    StalledWebApplication web;
    ASSERT_TRUE(web.listen());
    startSite("3");
    openSite();
    ASSERT_TRUE(window->cmdProperties->isEnabled());
    EXPECT_TRUE(RealDisplay::click(window->cmdProperties));
    QPointer<frmProperties> dialog;
    ASSERT_TRUE(RealDisplay::waitUntil([&] {
        dialog = parts->properties->dialog();
        return dialog && dialog->dialogFilled() && dialog->isEnabled() && RealDisplay::shown(dialog, true);
    }));
    expectTheSaveWaited(closeDuringStalledSave(dialog, web, QStringLiteral("terminal-properties")));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return window->isVisible(); }));
}

// A computer-format console (type "1") that sends no capacity: tank 1 keeps the 10000 of its site
// record and shows its 1000 at the bottom; tank 2, stored without a capacity, shows an empty tank,
// in the site window and in the tank detail window, and the second open of the program shows the
// same.
TEST_F(TerminalProgramOnADisplay, ATankWithoutCapacityOnAComputerFormatConsoleIsEmpty)
{
    startSite("3");
    const qint32 fill = 0x0000FF, empty = 0xFF0000, level = 0, back = 0xFFFFFF;
    ASSERT_TRUE(exec("UPDATE [Tank Setup Information] SET [Graphics Style] = 2, [Color - Fill] = ?, [Color - Empty] = ?,"
                     " [Color - Level] = ?, [Color - Text] = ?, [Color - Background] = ?,"
                     " [Capacity] = CASE [Tank Number] WHEN 1 THEN 10000 ELSE -1 END WHERE [Site ID] = ?",
                     {fill, empty, level, level, back, kSite}));
    for (const char *open : {"first", "second"}) {
        SCOPED_TRACE(open);
        openSite();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CurrentSite().IsComputerFormat);
        EXPECT_EQ(TankSetupArrays().TankCapacity[1], 10000);
        EXPECT_EQ(TankSetupArrays().TankCapacity[2], -1);
        TankPicture *one = window->tankPictures->picTank[0], *two = window->tankPictures->picTank[1];
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return one->isVisible() && two->isVisible() && count(one->image(), fill) > 0; }))
            << RealDisplay::screenshot(QStringLiteral("tanks-not-drawn")).toStdString();
        EXPECT_EQ(count(two->image(), fill), 0);
        EXPECT_GT(count(two->image(), empty), 0);
        EXPECT_GT(count(one->image(), empty), count(one->image(), fill)); // 10 % full
        EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("tanks-without-capacity-") + QLatin1String(open)).isEmpty());
        // The detail window of tank 2: the empty circle.
        int detailFill = -1, detailEmpty = -1;
        RealDisplay::when([&] { return qobject_cast<frmTankDetail *>(QApplication::activeModalWidget()) != nullptr; }, [&] {
            auto *detail = qobject_cast<frmTankDetail *>(QApplication::activeModalWidget());
            RealDisplay::when([detail] { return RealDisplay::shown(detail); }, [&, detail] {
                detailFill = count(detail->picTank->image(), fill);
                detailEmpty = count(detail->picTank->image(), empty);
                RealDisplay::screenshot(QStringLiteral("tank-detail-without-capacity-") + QLatin1String(open));
                EXPECT_TRUE(RealDisplay::click(detail->cmdClose));
            });
        });
        EXPECT_TRUE(RealDisplay::click(two));
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return detailEmpty >= 0 && !QApplication::activeModalWidget(); }, 20000));
        EXPECT_EQ(detailFill, 0);
        EXPECT_GT(detailEmpty, 0);
        window.reset();
        parts.reset();
        windows = TerminalWindows();
    }
}

namespace {
SetupWindow *shownSetupWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SetupWindow *>(w); s && s->isVisible()) return s;
    return nullptr;
}
}

// The site window at a stored placement whose bottom lies below the screen (as a larger screen
// left it) opens whole on the screen, frame included, each time; the database report window opens
// on the screen too.
TEST_F(TerminalProgramOnADisplay, TheSiteWindowAndTheReportWindowLieOnTheScreen)
{
    startSite("3");
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Left] = 586, [Top] = 349, [Width] = 694, [Height] = 566 WHERE [Site ID] = ?", {kSite}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *open : {"first", "second"}) {
        SCOPED_TRACE(open);
        openSite();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return screen.contains(RealDisplay::frame(window.get())); }))
            << RealDisplay::rectText(RealDisplay::frame(window.get())).toStdString();
        EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("site-window-on-the-screen-%1-%2").arg(RealDisplay::screenText(), QLatin1String(open))).isEmpty());
        window.reset();
        parts.reset();
        windows = TerminalWindows();
    }
    openSite();
    ASSERT_TRUE(window->cmdDbRpt->isEnabled());
    EXPECT_TRUE(RealDisplay::click(window->cmdDbRpt));
    QWidget *reports = nullptr;
    ASSERT_TRUE(RealDisplay::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmReports") && w->isVisible()) reports = w;
        return reports && RealDisplay::shown(reports);
    })) << RealDisplay::screenshot(QStringLiteral("report-window-not-opened")).toStdString();
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return screen.contains(RealDisplay::frame(reports)); }))
        << RealDisplay::rectText(RealDisplay::frame(reports)).toStdString();
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("report-window-on-the-screen-") + RealDisplay::screenText()).isEmpty());
    reports->close();
}

// The setup menus and screens over the console simulator, worked through the X server, their
// boxes answered by the fixture.
class SetupScreensOnADisplay : public SystemSetupRoadTest {
protected:
    void SetUp() override
    {
        SystemSetupRoadTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (!RealDisplay::up()) {
            if (RealDisplay::absent()) GTEST_SKIP() << RealDisplay::why().toStdString();
            FAIL() << RealDisplay::why().toStdString();
        }
    }
    bool clickCell(frmJQXM1MeterMap *w, int row, int col)
    {
        return RealDisplay::clickAt(w->grdMeterMap->viewport(), w->grdMeterMap->visualRect(w->grdMeterMap->model()->index(row, col)).center());
    }
};

// The meter map of a type "C" console: a new row entered cell by cell with clicks (the tank chosen
// from the list's popup), the next one by keys, then SAVE: one set command for each row.
TEST_F(SetupScreensOnADisplay, MeterMapRowsEnteredByClicksAndByKeysAreSaved)
{
    namespace rb = ReplyBuilder;
    reply("i61500", "011021");
    const QList<QByteArray> head{"METER MAP", "FP  M  TANK", "----------"};
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "I7B100", rb::display("I7B100", head + QList<QByteArray>{"3 1 1 1 2", ""}), 1));
    start(QStringLiteral("C"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(openMenus());
    press(QStringLiteral("cmdRecon"));
    press(QStringLiteral("cmdMeterMap"));
    auto *w = qobject_cast<frmJQXM1MeterMap *>(shown());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(w, true); }));
    const auto typed = [&](QWidget *editor, const QString &keys) {
        if (!RealDisplay::waitUntil([&] { return editor->isVisible() && editor->hasFocus(); })) return false;
        for (const QString &k : keys.split(QLatin1Char(' '))) if (!RealDisplay::key(k)) return false;
        RealDisplay::sync();
        return true;
    };
    // Row 2 by clicks: fueling position 2, meter 1, tank 2 from the list.
    ASSERT_TRUE(clickCell(w, 1, 0));
    ASSERT_TRUE(typed(w->txtMeterMapInput, QStringLiteral("2")));
    ASSERT_TRUE(clickCell(w, 1, 1));
    ASSERT_TRUE(typed(w->txtMeterMapInput, QStringLiteral("1")));
    ASSERT_TRUE(clickCell(w, 1, 2));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return w->cboTank->isVisible() && w->cboTank->hasFocus(); }));
    ASSERT_TRUE(RealDisplay::click(w->cboTank));
    QAbstractItemView *list = w->cboTank->view();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return list->isVisible() && RealDisplay::shown(list->window()); }));
    const int two = w->cboTank->findText(QStringLiteral("2"));
    ASSERT_GE(two, 0);
    ASSERT_TRUE(RealDisplay::clickAt(list->viewport(), list->visualRect(list->model()->index(two, 0)).center()));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return !list->isVisible() && w->cboTank->currentText() == QLatin1String("2"); }));
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("meter-map-tank-chosen")).isEmpty());
    // Row 3 by keys after a click into it: 3, Right, 4, Right, the list's Down.
    ASSERT_TRUE(clickCell(w, 2, 0));
    ASSERT_TRUE(typed(w->txtMeterMapInput, QStringLiteral("3 Right 4 Right")));
    ASSERT_TRUE(typed(w->cboTank, QStringLiteral("Down")));
    EXPECT_EQ(w->cboTank->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("meter-map-rows-entered")).isEmpty());
    const int from = int(recorded().size());
    ASSERT_TRUE(RealDisplay::click(w->cmdSave));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return recordedFrom(from).contains(QStringLiteral("I7B100")); }, 20000))
        << recordedFrom(from).join(' ').toStdString();
    EXPECT_EQ(recordedFrom(from), QStringList({"S7B100 3 1 1 1 2", "S7B100 3 1 2 1 2", "S7B100 3 1 3 4 1", "I7B100"}));
}

// The setup menus keep their place when shown again: the system menu after each BACK of the
// temperature screen it read and opened, the main menu after the system menu's BACK; every one
// whole on the screen.
TEST_F(SetupScreensOnADisplay, SetupMenusShownAgainKeepTheirPlace)
{
    start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(window->cmdConsole->isEnabled());
    EXPECT_TRUE(RealDisplay::click(window->cmdConsole));
    SetupWindow *menu = nullptr;
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return (menu = shownSetupWindow()) && RealDisplay::shown(menu); }))
        << RealDisplay::screenshot(QStringLiteral("setup-menu-not-opened")).toStdString();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = RealDisplay::placed(menu);
    EXPECT_TRUE(screen.contains(first)) << RealDisplay::rectText(first).toStdString();
    auto *systemButton = menu->findChild<QPushButton *>(QStringLiteral("cmdSystemSetUp"));
    ASSERT_NE(systemButton, nullptr);
    EXPECT_TRUE(RealDisplay::click(systemButton));
    SetupWindow *system = nullptr;
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return (system = shownSetupWindow()) && system != menu && RealDisplay::shown(system); }));
    const QRect systemFirst = RealDisplay::placed(system);
    EXPECT_TRUE(screen.contains(systemFirst)) << RealDisplay::rectText(systemFirst).toStdString();
    // The temperature screen read and opened, then BACK: the system menu where it was, each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(RealDisplay::click(system->findChild<QPushButton *>(QStringLiteral("cmdTemp"))));
        SetupWindow *screenWindow = nullptr;
        ASSERT_TRUE(RealDisplay::waitUntil([&] {
            return (screenWindow = shownSetupWindow()) && screenWindow != system && RealDisplay::shown(screenWindow);
        }, 20000)) << RealDisplay::screenshot(QStringLiteral("setup-screen-not-opened")).toStdString();
        EXPECT_TRUE(screen.contains(RealDisplay::frame(screenWindow))) << RealDisplay::rectText(RealDisplay::frame(screenWindow)).toStdString();
        EXPECT_TRUE(RealDisplay::click(screenWindow->findChild<QPushButton *>(QStringLiteral("cmdBack"))));
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return shownSetupWindow() == system && RealDisplay::shown(system); }));
        EXPECT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::frame(system) == systemFirst; }, 20000))
            << RealDisplay::rectText(RealDisplay::frame(system)).toStdString() << " first " << RealDisplay::rectText(systemFirst).toStdString();
    }
    // And the main menu after the system menu's BACK.
    EXPECT_TRUE(RealDisplay::click(system->findChild<QPushButton *>(QStringLiteral("cmdBack"))));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return shownSetupWindow() == menu && RealDisplay::shown(menu); }));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::frame(menu) == first; }, 20000))
        << RealDisplay::rectText(RealDisplay::frame(menu)).toStdString() << " first " << RealDisplay::rectText(first).toStdString();
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("setup-menu-shown-again")).isEmpty());
    menu->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
}

