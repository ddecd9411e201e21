// Edits through the controls: tanks and their example, equipment lists, link settings, key
// filters, page rules, help and closing.
#include "GeneralSettings.h"
#include "OleColor.h"
#include "PropertiesControls.h"
#include "PropertiesFixture.h"
#include "StringTable.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include "modModelessMsgBox.h"
#include "SiteSetupRecord.h"
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>


// The tank rows count from 0, so row 0 is tank 1. Twenty tanks go past the sixteenth row, where
// the default fills start over, and leave twelve of the 32 rows hidden.
TEST_F(PropertiesTest, RestoreDefaultsOnTwentyTanks)
{
    addSite(12, "Twenty", "[Type] = '4', [Site Set Up Collected] = -1");
    addTanks(12, 20);
    open(12);
    control<QTabWidget>("tabProperties")->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>("cmdRestoreDefaults"), Qt::LeftButton);
    auto fill = [this](int i) { return control<ColourBox>(QStringLiteral("picFill_%1").arg(i))->value(); };
    // Compared as unsigned, since these values have the top bit set and would be negative as
    // qint32.
    auto back = [this](int i) { return quint32(control<ColourBox>(QStringLiteral("picBack_%1").arg(i))->value()); };
    // Colours are OLE values with red in the lowest byte: 0xFFFF00 is full blue and green without
    // red, which is cyan.
    EXPECT_EQ(fill(0), 0xFFFF00);
    // The fills repeat every sixteen rows, so row 16 looks like row 0 and row 25 like row 9.
    EXPECT_EQ(fill(16), fill(0));
    EXPECT_EQ(fill(15), 0);
    EXPECT_EQ(control<ColourBox>("picLevel_15")->value(), 0x808080);
    EXPECT_EQ(back(0), 0x8000000Fu);
    EXPECT_EQ(back(15), 0x8000000Fu);
    // The background is what tells the two rounds apart: rows 0 to 15 have one, rows from 16 on
    // another.
    EXPECT_EQ(back(16), 0x8000000Bu);
    EXPECT_EQ(back(19), 0x8000000Bu);
    EXPECT_EQ(fill(25), 0x008080) << "hidden rows get their defaults too";
    for (int i = 0; i < 32; ++i) {
        auto *style = control<QComboBox>(QStringLiteral("cmbStyle_%1").arg(i));
        // isHidden() reports a widget's own hidden state, so the result does not depend on which
        // page is in front.
        EXPECT_EQ(!style->isHidden(), i < 20) << i;
        // The stored graphics style is one above the list index. Tank 2 was stored with style 1,
        // index 0, and the defaults bring it to index 1 like the rest.
        if (i < 20) EXPECT_EQ(style->currentIndex(), 1) << i;
    }
    EXPECT_FALSE(control<ColourBox>("picFill_1")->isHidden()) << "the text-only row shows its colours again";
    // Restoring defaults also clears the example, which would otherwise still show a tank in its
    // former colours.
    EXPECT_TRUE(control<QLabel>("picExample")->isHidden());
    EXPECT_TRUE(control<QLabel>("lblStyleTank")->text().isEmpty());
    EXPECT_TRUE(dlg->settingsChanged());
}

TEST_F(PropertiesTest, StylesColoursAndTheExample)
{
    addSite(13, "Tanks", "[Type] = '4', [Site Set Up Collected] = -1");
    addTanks(13, 3);
    open(13);
    control<QTabWidget>("tabProperties")->setCurrentIndex(1);
    auto *style = control<QComboBox>("cmbStyle_0");
    // Index 0 is text only: fill and empty colours mean nothing there and are hidden, while text
    // and background stay.
    style->setCurrentIndex(0);
    EXPECT_TRUE(control<ColourBox>("picFill_0")->isHidden());
    EXPECT_TRUE(control<ColourBox>("picEmpty_0")->isHidden());
    EXPECT_FALSE(control<ColourBox>("picText_0")->isHidden());
    EXPECT_FALSE(control<ColourBox>("picBack_0")->isHidden());
    style->setCurrentIndex(1);
    EXPECT_FALSE(control<ColourBox>("picFill_0")->isHidden());
    // 0x00FF01 is what addTanks stored for tank 1, so hiding the box did not lose its value.
    EXPECT_EQ(control<ColourBox>("picFill_0")->value(), 0x00FF01) << "colours unchanged";

    // A colour picked: the box and the example take it; a cancelled dialog changes nothing.
    opener.pick = 0x0000FF; // red
    QTest::mouseClick(control<ColourBox>("picFill_0"), Qt::LeftButton);
    EXPECT_EQ(control<ColourBox>("picFill_0")->value(), 0x0000FF);
    EXPECT_EQ(control<QLabel>("lblStyleTank")->text(), StringTable::text(906) + " #1");
    const QImage img = dlg->exampleImage();
    ASSERT_FALSE(img.isNull());
    // Image rows count downwards, so y = 140 lies in the lower, filled part and y = 40 in the
    // empty part above.
    EXPECT_EQ(img.pixelColor(80, 140), QColor(255, 0, 0)) << "the lower part of the circle shows the fill";
    EXPECT_EQ(img.pixelColor(80, 40), OleColor::toQColor(control<ColourBox>("picEmpty_0")->value())) << "the upper part is empty";
    opener.pickOk = false;
    QTest::mouseClick(control<ColourBox>("picLevel_0"), Qt::LeftButton);
    EXPECT_EQ(control<ColourBox>("picLevel_0")->value(), 0);
    // The colour dialog starts from the box's current value: the stored fill first, then the
    // level's 0. The cancelled call is recorded too, since the opener notes the colour before it
    // answers.
    EXPECT_EQ(opener.colourOffers.mid(0, 2), (QList<qint32>{0x00FF01, 0}));

    // Text only: the label, an empty line, then the values, in the text colour.
    opener.pickOk = true;
    opener.pick = 0xFFFFFF;
    QTest::mouseClick(control<ColourBox>("picText_0"), Qt::LeftButton);
    // Text only has no circle, so the example is redrawn as a panel of text lines. The top left
    // pixel serves as background below, which needs that corner to be free of text.
    style->setCurrentIndex(0);
    const QImage panel = dlg->exampleImage();
    // Bands of inked rows: the label, a gap of one empty line, then the value lines.
    const QColor bg = panel.pixelColor(0, 0);
    QList<QPair<int, int>> bands;
    for (int y = 0; y < panel.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < panel.width() && !ink; ++x) ink = panel.pixelColor(x, y) != bg;
        if (!ink) continue;
        // A row that touches the last band extends it; any other starts a new one. Ink in rows 3,
        // 4, 5 and 9 gives the bands 3 to 5 and 9 to 9.
        if (!bands.isEmpty() && bands.last().second >= y - 1) bands.last().second = y;
        else bands.append({y, y});
    }
    ASSERT_GE(bands.size(), 3);
    // Measured against the gap between two value lines and not in pixels, so the check holds for
    // any font size.
    EXPECT_GT(bands[1].first - bands[0].second, 2 * (bands[2].first - bands[1].second)) << "an empty second line";
    EXPECT_EQ(control<QLabel>("lblStyleStyle")->text(), StringTable::text(939));

    // The example survives leaving the graphics page, and is cleared on coming back.
    control<QTabWidget>("tabProperties")->setCurrentIndex(2);
    EXPECT_FALSE(control<QLabel>("lblStyleTank")->text().isEmpty());
    control<QTabWidget>("tabProperties")->setCurrentIndex(1);
    EXPECT_TRUE(control<QLabel>("lblStyleTank")->text().isEmpty());
}

TEST_F(PropertiesTest, TankGaugeChoiceReshapesTheDispenserList)
{
    addSite(14, "Gauge", "[Type] = '4', [DispType] = '0', [Collection Type Id] = 0");
    open(14);
    auto *gauge = control<QComboBox>("cmbTankGauge");
    auto *disp = control<QComboBox>("cboDispenserType");
    // A site needs some equipment: without a tank gauge the dispenser list loses its None entry,
    // and the start-up view can only be the dispenser's.
    gauge->setCurrentIndex(0); // None
    EXPECT_EQ(items(disp), (QStringList{"Talvis 500", "Brenlo"}));
    EXPECT_TRUE(disp->isEnabled());
    EXPECT_FALSE(control<QComboBox>("cmbUnits")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optStartupView_1")->isChecked()) << "only a dispenser";
    EXPECT_FALSE(control<QRadioButton>("optStartupView_0")->isEnabled());
    gauge->setCurrentIndex(1); // JQX-M8
    EXPECT_EQ(items(disp), (QStringList{"None", "Talvis 500", "Brenlo"}));
    EXPECT_TRUE(disp->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optStartupView_0")->isEnabled());
    // With both kinds of equipment possible, both views are open, and the dispenser view picked
    // before is not switched back.
    EXPECT_TRUE(control<QRadioButton>("optStartupView_1")->isEnabled()) << "both: the choice stands";
    // This gauge rules out a dispenser, so the list falls back to None and is locked, and the tank
    // view is forced.
    gauge->setCurrentIndex(5); // QV Series
    EXPECT_EQ(disp->currentText(), "None");
    EXPECT_FALSE(disp->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optStartupView_0")->isChecked());
    // The dispenser did change, but with collection type 0 there are no polls to queue anew.
    EXPECT_FALSE(dlg->rebuildQueue()) << "the edited site has no collection type";
}

TEST_F(PropertiesTest, DispenserChoiceRebuildsQueueByTheEditedSitesCollectionType)
{
    addSite(15, "Typed", "[Type] = '4', [DispType] = '0', [Collection Type Id] = 3");
    // The two sites disagree, 0 here against 3 in the row being edited, so a rebuild flag proves
    // that the dialog consults its own site. It is set before open, so the dialog meets the
    // difference from the start.
    CurrentSite().CollectionTypeId = 0; // the program's own site has none
    open(15);
    control<QComboBox>("cboDispenserType")->setCurrentIndex(1);
    EXPECT_TRUE(dlg->rebuildQueue());
}

TEST_F(PropertiesTest, LinkSettingsAndKeyFilters)
{
    addSite(16, "Link", "[Type] = '4', [DispType] = '0', [Connection Type] = '2', [Modem Speed] = 9600, [TCPPort] = 70000, "
                        "[Site Set Up Collected] = -1");
    open(16);
    auto *init = control<QLineEdit>("txtModemInit");
    // Modifier keys choose what a click writes: Shift and Alt give the default string with a
    // suffix, Alt alone the bare default, and Control opens a menu.
    QTest::mouseClick(init, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(init->text(), General::GetModemInitString() + "&N6");
    QTest::mouseClick(init, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(init->text(), General::GetModemInitString());
    // The suffix in the menu goes with the speed: after this choice the entry ends in &N0.
    control<QComboBox>("cmbModemBPS")->setCurrentIndex(10);
    QTest::mouseClick(init, Qt::LeftButton, Qt::ControlModifier);
    auto *lock = dlg->findChild<QAction *>("mnuModemInitPopup_Lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->text(), General::GetModemInitString() + "&N0");
    // An open popup menu grabs mouse and keyboard, so it is closed before the test goes on. The
    // action can be triggered without it.
    dlg->findChild<QMenu *>("mnuModemInitPopup")->hide();
    // Emptied first, so the text checked next can only come from the action.
    init->clear();
    lock->trigger();
    EXPECT_EQ(init->text(), General::GetModemInitString() + "&N0");

    control<QTabWidget>("tabProperties")->setCurrentIndex(2);
    control<QRadioButton>("optMode_2")->setChecked(true);
    auto *port = control<QLineEdit>("txtTCPPort");
    port->setFocus();
    // The stored port is above 65535 but is shown as it is; merely entering the field corrects
    // nothing.
    EXPECT_EQ(port->text(), "70000");
    port->setCursorPosition(5);
    // The key first cuts 70000 down to 65535, then deletes the last digit because the cursor
    // stands at the end, leaving 6553.
    QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(port->text(), "6553") << "the key corrects the text first, then deletes";
    QTest::keyClicks(port, "x");
    EXPECT_EQ(port->text(), "6553");
    // 65535 is the highest port, and typing up to it must work without a correction.
    QTest::keyClicks(port, "5");
    EXPECT_EQ(port->text(), "65535");
    auto *address = control<QLineEdit>("txtTCPAddress");
    address->clear();
    // The space is dropped and the characters after it are kept.
    QTest::keyClicks(address, "10 .0");
    EXPECT_EQ(address->text(), "10.0");
    auto *com = control<QComboBox>("cmbSerialCOM");
    const int before = com->currentIndex();
    QTest::keyClicks(com, "7");
    EXPECT_EQ(com->currentIndex(), before) << "typed keys choose nothing";

    // End-of-text characters off: control-C and none, greyed.
    auto *etx = control<QCheckBox>("chkbxSiteEtxEnabled");
    etx->setChecked(true);
    // The list is in character code order: row 65 is A, the character with code 65.
    control<QComboBox>("cmbDETXCHar1")->setCurrentIndex(65);
    EXPECT_EQ(control<QComboBox>("cmbDETXCHar1")->currentText(), "A");
    // Both directions are checked: one was just set to A and the other left alone, and the button
    // resets each.
    QTest::mouseClick(control<QPushButton>("btnRestoreDefaults"), Qt::LeftButton);
    EXPECT_FALSE(etx->isChecked());
    EXPECT_EQ(control<QComboBox>("cmbDETXCHar1")->currentText(), "ctrl C");
    EXPECT_EQ(control<QComboBox>("cmbCETXCHar2")->currentText(), "Null");
    EXPECT_FALSE(control<QComboBox>("cmbCETXCHar1")->isEnabled());
}

TEST_F(PropertiesTest, PageRulesHelpAndTheSecurityCode)
{
    addSite(17, "Pages", "[Type] = '4', [DispType] = '1', [Connection Type] = '1', [Security Enabled] = -1, [Site Set Up Collected] = 0");
    opener.connected = true;
    open(17, true);
    auto *tabs = control<QTabWidget>("tabProperties");
    auto *code = control<QLineEdit>("mskCode");
    EXPECT_TRUE(code->isEnabled());
    tabs->setCurrentIndex(2);
    // The code can be edited on the first page only, so leaving that page disables it.
    EXPECT_FALSE(code->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optMode_1")->isChecked()) << "a dispenser site has no serial mode";
    EXPECT_FALSE(control<QRadioButton>("optMode_0")->isEnabled());
    // While connected, the modem speed and init string are locked, but the number to dial can
    // still be changed. The same goes for TCP below: the port is locked and the address is not.
    EXPECT_FALSE(control<QComboBox>("cmbModemBPS")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("txtModemInit")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("txtModemNumber")->isEnabled());
    control<QRadioButton>("optMode_2")->setChecked(true);
    EXPECT_TRUE(control<QLineEdit>("txtTCPAddress")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>("txtTCPPort")->isEnabled());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(code->isEnabled());
    control<QCheckBox>("chkCode")->setChecked(false);
    EXPECT_FALSE(code->isEnabled());
    // Coming back to the first page enables the code field again, which must not override the
    // unticked box.
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(code->isEnabled()) << "only a ticked box enables the code again";

    const int contexts[5] = {74, 20, 74, 74, 76};
    for (int p = 0; p < 5; ++p) {
        tabs->setCurrentIndex(p);
        QTest::mouseClick(control<QPushButton>("cmdHelp"), Qt::LeftButton);
        // Each page adds one entry, so entry p belongs to page p. value() gives 0 for a missing
        // entry, so a click that does nothing fails the check without reading past the end.
        EXPECT_EQ(opener.helps.value(p), contexts[p]) << p;
    }
}

TEST_F(PropertiesTest, DataCollectionFramesFollowTheEquipment)
{
    addSite(18, "Frames", "[Type] = 'Z', [DispType] = '0', [Site Set Up Collected] = -1");
    open(18);
    control<QTabWidget>("tabProperties")->setCurrentIndex(3);
    EXPECT_FALSE(control<QGroupBox>("fraDialIn")->isEnabled()) << "no tank gauge";
    EXPECT_FALSE(control<QCheckBox>("chkInventory")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>("fraDispPayfrontInbound")->isEnabled()) << "no dispenser";
    // This frame goes by the collected set-up alone and stays enabled although the site has
    // neither kind of equipment.
    EXPECT_TRUE(control<QGroupBox>("fraAutomaticDataCollection")->isEnabled()) << "set-up collected";
}

TEST_F(PropertiesTest, ClosingAsksOnlyWhenChangedAndNoWritesNothing)
{
    addSite(19, "Close", "[Type] = '4', [Site Set Up Collected] = -1");
    open(19);
    dlg->close();
    EXPECT_TRUE(env().prompts.isEmpty()) << "nothing changed";
    EXPECT_EQ(opener.restored, 1);
    // open replaces the closed dialog and destroys it. The count of 2 at the end shows that this
    // does not restore the opener's window once more.
    open(19);
    QTest::keyClicks(control<QLineEdit>("txtName"), "X");
    EXPECT_TRUE(dlg->nameChanged());
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    dlg->close();
    // The whole list is compared, so exactly one question was asked.
    EXPECT_EQ(env().prompts, QStringList{StringTable::text(849)});
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 19").toString(), "Close");
    EXPECT_EQ(opener.restored, 2);
}

TEST_F(PropertiesTest, ARenameStillCountsAfterALaterActivation)
{
    addSite(21, "Rename", "[Type] = '4', [Site Set Up Collected] = -1");
    open(21);
    QTest::keyClicks(control<QLineEdit>("txtName"), "d");
    // Called directly, so the test needs no real window switch. The activation refreshes the
    // dialog but must not reload the name or lower the flags.
    dlg->Form_Activate(); // back from the schedule editor
    EXPECT_TRUE(dlg->nameChanged());
    EXPECT_TRUE(dlg->settingsChanged());
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), "Renamed");
}

TEST_F(PropertiesTest, KeyboardChainLeadsFromHelpToSaveToClose)
{
    addSite(22, "Chain", "[Type] = '4', [Security Enabled] = -1, [Site Set Up Collected] = -1");
    open(22);
    dlg->activateWindow();
    auto *code = control<QLineEdit>("mskCode");
    code->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([code] { return code->hasFocus(); }, 2000));
    EXPECT_TRUE(dlg->settingsChanged()) << "entering the code counts as an edit";
    EXPECT_EQ(code->nextInFocusChain(), control<QPushButton>("cmdHelp"));
    control<QPushButton>("cmdHelp")->setFocus();
    QTest::keyClick(control<QPushButton>("cmdHelp"), Qt::Key_Tab);
    EXPECT_TRUE(control<QPushButton>("cmdSave")->hasFocus());
    QTest::keyClick(control<QPushButton>("cmdSave"), Qt::Key_Tab);
    EXPECT_TRUE(control<QPushButton>("cmdClose")->hasFocus());
    // ClickFocus takes Close out of the Tab order, though a mouse click can still focus it.
    EXPECT_EQ(control<QPushButton>("cmdClose")->focusPolicy(), Qt::ClickFocus) << "Close leaves the chain";
}

// Esc closes as Close does: the question when changed, the opener's window restored once.
TEST_F(PropertiesTest, EscClosesThroughTheClosingQuestion)
{
    addSite(23, "Esc", "[Type] = '4', [Site Set Up Collected] = -1");
    open(23);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(env().prompts.isEmpty()) << "nothing changed";
    EXPECT_EQ(opener.restored, 1);
    open(23);
    QTest::keyClicks(control<QLineEdit>("txtName"), "X");
    // Yes saves before closing, so the typed letter ends up in the stored label.
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbYes); };
    // The key goes to the text field this time and not to the dialog, as it would while the user
    // is typing.
    QTest::keyClick(control<QLineEdit>("txtName"), Qt::Key_Escape);
    ASSERT_FALSE(env().prompts.isEmpty());
    // The first prompt is checked and not the last, as the save may raise others after the
    // question.
    EXPECT_EQ(env().prompts.first(), StringTable::text(849));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(scalar("SELECT [Label] FROM [Site Setup] WHERE [Site ID] = 23").toString(), "EscX");
    EXPECT_EQ(opener.restored, 2);
}

// A dialog closed before its first activation ran is not filled afterwards.
TEST_F(PropertiesTest, ADialogClosedBeforeItsFillStaysUnfilled)
{
    addSite(24, "Early", "[Type] = '4', [Site Set Up Collected] = -1");
    dlg = std::make_unique<frmProperties>(opener, &opener);
    dlg->nCurrentSiteId = 24;
    // Showing only schedules the fill. No events run between show and close, so the fill is still
    // pending when the dialog closes.
    dlg->show();
    dlg->close();
    EXPECT_EQ(opener.restored, 1);
    // Counted after the close, so that only later calls can change it.
    const int clears = opener.labelClears;
    // Runs the event loop long enough for a pending fill to fire if the close had not cancelled
    // it.
    QTest::qWait(50);
    EXPECT_FALSE(dlg->dialogFilled());
    EXPECT_EQ(opener.labelClears, clears) << "nothing called the opener after the close";
}
