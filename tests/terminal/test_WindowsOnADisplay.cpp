// The terminal program's windows on a real X server with a window manager and the real message
// boxes: the density window's box answered by a key while the window runs modally.
#include "NativeLinks.h"
#include "RealDisplay.h"
#include "SiteSetupRecord.h"
#include "TankChartsFactory.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "frmDensity.h"
#include "frmModelessMsgbox.h"
#include "frmTankGraphics.h"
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
