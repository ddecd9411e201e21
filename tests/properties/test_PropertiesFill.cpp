// The dialog filled from a real database: every control showing its row, the console and
// dispenser types fixed or offered by opener, and the values the fill cannot use.
#include "PropertiesControls.h"
#include "PropertiesFixture.h"
#include "PropertiesTables.h"
#include "StringTable.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>


// Each test stores a site row in the database, opens the dialog on it through the fixture and
// reads the controls back by object name. The first takes one richly filled row through the
// controls, the second repeats a short check over combinations of console type, set-up state and
// connection, and the third stores values that have no matching entry. The row must be in the
// database before open() runs, because the fill reads it there. The prompts collected by the
// fixture are shared state: an empty list shows that the fill raised no message box.
TEST_F(PropertiesTest, SiteSevenShowsEveryStoredValue)
{
    // The columns do not share one coding. [Units] and [Connection Type] count from one, so '2' is
    // row 1 and '1' is optMode_0; [COM Port], [Data Parity] and [Data Stop Bits] hold the
    // zero-based row; [Data Bits] holds the text itself. Flags are -1 for on.
    addSite(7, "North",
            "[Type] = '4', [DispType] = '0', [Language] = '11', [Units] = '2', [Security Enabled] = -1, [Security Code] = '42', "
            "[Connection Type] = '1', [COM Port] = '2', [Data Speed] = 19200, [Modem Speed] = 19200, [Data Bits] = '8', "
            "[Data Parity] = '2', [Data Stop Bits] = '1', [Dial Tone] = 0, [Data Dial Prefix] = '9', [Data Dial Number] = '5551234', "
            "[Modem Init] = 'ATZ', [TCPAddress] = '10.1.2.3', [TCPPort] = 10001, [StartupView] = 1, [Collect Inventory] = -1, "
            "[Collect Delivery] = -1, [QuickConnect] = -1, [Site Set Up Collected] = -1, [SiteETXEnabled] = 0");
    addTanks(7, 5);
    frmProperties &d = open(7);
    EXPECT_TRUE(d.windowTitle().startsWith("Ombrix [ Site Id 7 ][ North ]")) << d.windowTitle().toStdString();
    EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("[ ") + StringTable::text(946) + " ]"));
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), "North");
    // The stored '42' is padded with zeros to six digits.
    EXPECT_EQ(control<QLineEdit>("mskCode")->text(), "000042");
    EXPECT_EQ(control<QLineEdit>("mskCode")->echoMode(), QLineEdit::Password) << "the code is never echoed";
    EXPECT_TRUE(control<QCheckBox>("chkCode")->isChecked());
    // Language codes count from one, so '11' selects row 10.
    EXPECT_EQ(control<QComboBox>("cmbLanguage")->currentText(), StringTable::text(4722));
    EXPECT_EQ(control<QComboBox>("cmbUnits")->currentIndex(), 1);
    EXPECT_TRUE(control<QCheckBox>("chkQuickConnect")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkQuickConnect")->isEnabled()) << "set-up collected";
    EXPECT_TRUE(d.typeLocked());
    EXPECT_EQ(control<QLabel>("lblTankGaugeDisp")->text(), "JQX-M8");
    EXPECT_EQ(control<QLabel>("lblDispenserTypeDisp")->text(), "None");
    EXPECT_TRUE(control<QRadioButton>("optMode_0")->isChecked());
    // Row 2 of a list whose texts start at 1, hence "3" for a stored '2'.
    EXPECT_EQ(control<QComboBox>("cmbSerialCOM")->currentText(), "3");
    EXPECT_EQ(control<QComboBox>("cmbSerialBPS")->currentText(), "9600") << "the serial list ends at 9600";
    // The same stored 19200 fits here because the modem list goes on past 9600.
    EXPECT_EQ(control<QComboBox>("cmbModemBPS")->currentText(), "19200");
    EXPECT_EQ(control<QComboBox>("cmbSerialData")->currentText(), "8");
    EXPECT_EQ(control<QComboBox>("cmbSerialParity")->currentIndex(), 2);
    EXPECT_EQ(control<QComboBox>("cmbSerialStop")->currentText(), "2");
    // A stored [Dial Tone] of 0 selects the second button, not the first.
    EXPECT_TRUE(control<QRadioButton>("optTone_1")->isChecked());
    EXPECT_EQ(control<QLineEdit>("txtModemPrefix")->text(), "9");
    EXPECT_EQ(control<QLineEdit>("txtModemNumber")->text(), "5551234");
    EXPECT_EQ(control<QLineEdit>("txtModemInit")->text(), "ATZ");
    EXPECT_EQ(control<QLineEdit>("txtTCPAddress")->text(), "10.1.2.3");
    EXPECT_EQ(control<QLineEdit>("txtTCPPort")->text(), "10001");
    EXPECT_TRUE(control<QCheckBox>("chkInventory")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkDelivery")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkTankTest")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optStartupView_0")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("optStartupView_1")->isEnabled()) << "no dispenser";
    for (const char *name : {"cmbDETXCHar1", "cmbCETXCHar1"}) EXPECT_EQ(control<QComboBox>(name)->currentText(), "ctrl C");
    for (const char *name : {"cmbDETXCHar2", "cmbCETXCHar2"}) EXPECT_EQ(control<QComboBox>(name)->currentText(), "Null");
    // With [SiteETXEnabled] at 0 the end-of-text lists still show their entries but cannot be
    // changed.
    EXPECT_FALSE(control<QComboBox>("cmbDETXCHar1")->isEnabled());
    // Tanks 1..5 on the first inner page, the second empty.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(!control<QComboBox>(QStringLiteral("cmbStyle_%1").arg(i))->isHidden(), i < 5) << i;
    // Control names count from 0 and tanks from 1, so picFill_2 belongs to tank 3, whose fill
    // colour ends in 03.
    EXPECT_EQ(control<ColourBox>("picFill_2")->value(), 0x00FF03);
    EXPECT_EQ(control<QComboBox>("cmbStyle_1")->currentIndex(), 0) << "stored style 1: text only";
    // A text-only tank has no fill to colour, so its colour box goes away with that style.
    EXPECT_TRUE(control<ColourBox>("picFill_1")->isHidden());
    EXPECT_EQ(control<QTabWidget>("tabProperties")->currentIndex(), 0);
    // Filling the controls must not count as an edit, or an untouched dialog would already report
    // changes.
    EXPECT_FALSE(d.settingsChanged());
    EXPECT_FALSE(d.nameChanged());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_TRUE(env().prompts.isEmpty());
}

// A console type is fixed when the set-up was collected or the opener is connected, and is then
// shown as a label with both lists hidden. Otherwise both lists are offered, even if the site
// already has a known type.
TEST_F(PropertiesTest, ConsoleAndDispenserTypesByOpener)
{
    struct Case {
        const char *type, *disp;
        bool collected, connected;
        const char *gaugeText; // fixed text, or "" when the list is offered
        // An empty gaugeList together with an empty gaugeChoice marks a fixed type; an empty
        // gaugeList alone means that the full contents are not compared.
        QStringList gaugeList, dispList;
        const char *gaugeChoice, *dispChoice;
        bool quickConnect;
    };
    // This entry is built at run time, so it cannot stand in the gaugeText field of the table; the
    // "B" case leaves that field empty and the check below puts the text in.
    const QString m2 = PropertiesTables::JqxM2Entry();
    const Case cases[] = {
        {"B", "0", true, false, "", {}, {}, "", "", true},
        {"6", "0", false, true, "QV Series", {}, {}, "", "", false},
        {"Z", "0", false, false, "", {"None", "JQX-M8", "JQX-M1 / JQX-M5", m2, "Varrow", "QV Series", "NRV 5000", "NRV 9000", "Halvix", "Halvix1000"},
         {"Talvis 500", "Brenlo"}, "None", "Talvis 500", false},
        {"4", "0", false, false, "", {}, {"None", "Talvis 500", "Brenlo"}, "JQX-M8", "None", false},
    };
    int id = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        addSite(id, QStringLiteral("Site %1").arg(id), "[Type] = ?, [DispType] = ?, [Site Set Up Collected] = ?",
                {QString::fromLatin1(c.type), QString::fromLatin1(c.disp), c.collected ? -1 : 0});
        // The number moves on here, after the row was stored under it, so that each case has a
        // site of its own.
        open(id++, c.connected);
        const auto *gauge = control<QComboBox>("cmbTankGauge");
        const auto *disp = control<QComboBox>("cboDispenserType");
        // The "4" case gives no gauge list, so its length is checked instead: "None" and nine
        // models.
        if (QString::fromLatin1(c.gaugeChoice) == "JQX-M8") EXPECT_EQ(items(gauge).size(), 10);
        if (c.gaugeList.isEmpty() && QString::fromLatin1(c.gaugeChoice).isEmpty()) {
            EXPECT_TRUE(gauge->isHidden());
            const QString fixed = QString::fromLatin1(c.type) == "B" ? m2 : QString::fromLatin1(c.gaugeText);
            EXPECT_EQ(control<QLabel>("lblTankGaugeDisp")->text(), fixed);
            EXPECT_EQ(control<QLabel>("lblDispenserTypeDisp")->text(), "None");
            EXPECT_TRUE(disp->isHidden());
        } else {
            if (!c.gaugeList.isEmpty()) EXPECT_EQ(items(gauge), c.gaugeList);
            EXPECT_EQ(gauge->currentText(), QString::fromLatin1(c.gaugeChoice));
            // "None" is offered as a dispenser beside the known console "4", but not beside "Z",
            // where the first real dispenser is preselected.
            EXPECT_EQ(items(disp), c.dispList);
            EXPECT_EQ(disp->currentText(), QString::fromLatin1(c.dispChoice));
            EXPECT_TRUE(disp->isEnabled());
        }
        // Quick connect follows the collected flag: in this table it is enabled for "B" alone.
        EXPECT_EQ(control<QCheckBox>("chkQuickConnect")->isEnabled(), c.quickConnect);
        EXPECT_FALSE(dlg->settingsChanged());
        EXPECT_TRUE(env().prompts.isEmpty()) << "no box site: the web application is never asked";
        dlg.reset();
    }
}

TEST_F(PropertiesTest, ValuesTheFillCannotUseLeaveTheirControlUnselected)
{
    // Each value misses in its own way: 'xx', 'A' and 'z' are not numbers, units '9' and data bits
    // '9' have no entry, and 200 lies beyond the last character code, 127.
    addSite(9, "Odd", "[Type] = '4', [Language] = 'xx', [Units] = '9', [COM Port] = 'A', [Data Bits] = '9', [Data Stop Bits] = 'z', "
                      "[Security Enabled] = -1, [Security Code] = '12ab', [Connection Type] = '7', [Data Speed] = 110, [Modem Speed] = 110, "
                      "[SiteETXEnabled] = -1, [SiteETXDisplay1] = 200, [SiteETXDisplay2] = 4, [SiteETXComputer1] = 3, [SiteETXComputer2] = 10, "
                      "[Site Set Up Collected] = -1");
    open(9);
    for (const char *name : {"cmbLanguage", "cmbUnits", "cmbSerialCOM", "cmbSerialData", "cmbSerialStop", "cmbDETXCHar1"})
        EXPECT_EQ(control<QComboBox>(name)->currentIndex(), -1) << name;
    // Connection type '7' matches none of the three modes, so no button is checked.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(control<QRadioButton>(QStringLiteral("optMode_%1").arg(i))->isChecked());
    EXPECT_EQ(control<QLineEdit>("mskCode")->text(), "12ab") << "shown as stored";
    // Speeds are the exception to the rule in the test's name: 110 is in neither list and both
    // fall back to 9600.
    EXPECT_EQ(control<QComboBox>("cmbSerialBPS")->currentText(), "9600");
    EXPECT_EQ(control<QComboBox>("cmbModemBPS")->currentText(), "9600");
    // Control codes are shown by their letter: 4 is ctrl D and 10 is ctrl J. The unusable first
    // character does not stop the second from being filled.
    EXPECT_EQ(control<QComboBox>("cmbDETXCHar2")->currentText(), "ctrl D");
    EXPECT_EQ(control<QComboBox>("cmbCETXCHar2")->currentText(), "ctrl J");
    EXPECT_TRUE(control<QCheckBox>("chkbxSiteEtxEnabled")->isChecked());
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), "Odd") << "the rest filled";
}
