// The site properties dialog opened from the site window's "Properties" button, on a real
// database: the flags its save raises for the window and the window shown again on closing.
#include "PropertiesControls.h"
#include "PropertiesWindowPart.h"
#include "SiteSetupRecord.h"
#include "SiteWindowFixture.h"
#include "TankWindowsFactory.h"
#include "TerminalWindows.h"
#include "frmProperties.h"
#include "frmTankGraphics.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST_F(SiteWindowTest, PropertiesFromTheSiteWindowReloadRecaptionAndRedraw)
{
    addSite("1");
    // Declared before site, which is built on it, so that it is destroyed after the window. It
    // also owns the part that properties points to.
    TerminalWindows parts;
    parts.add(std::make_unique<TankWindowsFactory>());
    PropertiesWindowPart *properties = parts.add(std::make_unique<PropertiesWindowPart>());
    frmTankGraphics site(parts, fakeLinkFactory(&link));
    parts.setSiteWindow(&site);
    ASSERT_TRUE(site.Form_Load({"17"}));
    // With the timer stopped, the window ticks only where the test calls tick(). Otherwise the
    // wait below, which runs the event loop, could let a tick clear the flags before they are
    // checked.
    site.tmrOneSecond.stop();
    SiteWindowState &state = site.logic().state();

    // click() does nothing on a disabled button.
    site.cmdProperties->setEnabled(true);
    site.cmdProperties->click();
    frmProperties *dlg = properties->dialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->dialogFilled(); }, 20000));
    EXPECT_EQ(dlg->nCurrentSiteId, 17);
    EXPECT_TRUE(dlg->bConnectedNow());
    EXPECT_EQ(dlg->property("Tag").toString(), "TankGraphics");
    EXPECT_TRUE(dlg->typeLocked()) << "fixed texts from the site window";
    EXPECT_FALSE(site.isVisible());
    EXPECT_TRUE(state.bChildWindowUp());

    dlg->findChild<QLineEdit *>("txtName")->setText("Alpha North");
    dlg->findChild<ColourBox *>("picBack_0")->setValue(0x00ABCDEF);
    dlg->findChild<QPushButton *>("cmdSave")->click();
    // Saving raises both flags at once, but the redraw is reported only after the dialog closes.
    EXPECT_TRUE(state.bReloadSite);
    EXPECT_TRUE(state.bSiteRecordChanged());
    EXPECT_FALSE(parts.tankGraphicsChanged()) << "not while the dialog is open";
    dlg->close();
    // The part has let go of the dialog, so dlg must not be used from here on.
    EXPECT_EQ(properties->dialog(), nullptr);
    EXPECT_TRUE(site.isVisible());
    EXPECT_FALSE(state.bChildWindowUp());
    // Reading the redraw flag clears it, hence true and then false.
    EXPECT_TRUE(parts.tankGraphicsChanged());
    EXPECT_FALSE(parts.tankGraphicsChanged()) << "one redraw";

    // One tick uses up both flags and brings the saved name into the current site and the title.
    site.logic().tick();
    EXPECT_FALSE(state.bReloadSite);
    EXPECT_FALSE(state.bSiteRecordChanged());
    EXPECT_EQ(CurrentSite().Label, "Alpha North");
    EXPECT_TRUE(site.windowTitle().contains("Alpha North")) << site.windowTitle().toStdString();
}
