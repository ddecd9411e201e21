// Filling the dialog: the fixed lists, every control from the site record, the console and
// dispenser types, and the rules that depend on the console type.
#include "PropertiesTables.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "cmbDialsel.h"
#include "frmProperties.h"
#include "PropertiesControls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Selects a row when it exists, else leaves the list unselected.
void selectRow(QComboBox *box, int row) { box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1); }

// Blank or non-numeric text gives 0 with ok false, so callers must test ok before they use the
// result.
int number(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}

// A number counts as true when it is not zero, other text when it spells "true" in any case: "-1"
// and " TRUE " are true, "0" and an empty text are false.
bool readsTrue(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n != 0 : t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}
}

// Row positions carry meaning here: FillLink and FillFromSiteRecord turn stored values into row
// numbers, so reordering a list changes what a stored value selects.
void frmProperties::FillFixedLists()
{
    // The order is the row order that the stored language code is mapped to, not ascending text
    // numbers; do not sort it.
    static const int languages[] = {2001, 4712, 4713, 4714, 4715, 4716, 4717, 4718, 4719, 4721, 4722, 4720, 4724, 4723, 4867};
    cmbLanguage->clear();
    for (int n : languages) cmbLanguage->addItem(StringTable::text(n));
    cmbUnits->clear();
    cmbUnits->addItems({StringTable::text(1046), StringTable::text(1047), StringTable::text(1048)});
    cmbSerialCOM->clear();
    for (int i = 1; i <= 16; ++i) cmbSerialCOM->addItem(QString::number(i));
    cmbSerialBPS->clear();
    // The last rows, 4 here and 10 for the modem, are the same limits FillLink passes to
    // SpeedToListIndex; change them together.
    for (int i = 0; i <= 4; ++i) cmbSerialBPS->addItem(PropertiesTables::ListIndexToSpeed(i));
    cmbModemBPS->clear();
    for (int i = 0; i <= 10; ++i) cmbModemBPS->addItem(PropertiesTables::ListIndexToSpeed(i));
    cmbSerialData->clear();
    cmbSerialData->addItems({QStringLiteral("7"), QStringLiteral("8")});
    cmbSerialParity->clear();
    // FillLink relies on this order: row 0 for parity off, 1 for odd, 2 for the other parity.
    cmbSerialParity->addItems({StringTable::text(1014), StringTable::text(941), StringTable::text(942)});
    cmbSerialStop->clear();
    cmbSerialStop->addItems({QStringLiteral("1"), QStringLiteral("2")});
    cmbType->clear();
    cmbType->addItem(StringTable::text(938));
    cmbType->setCurrentIndex(0);
}

// The order matters: the record is loaded first because the later steps read EditSite, and the
// end-of-text lists must have their rows before ApplyEquipmentTypeRules selects rows 3 and 0 in
// them.
void frmProperties::FillDialog()
{
    FillFromSiteRecord();
    FillEtxLists();
    ApplyEquipmentTypeRules();
    FillCollectionTypeList();
    bFormReady = true;
    ApplyFontCharset();
    setWindowTitle(PropertiesTables::Caption(EditSite.SiteID, EditSite.Label));
    strOldLabel = EditSite.Label;
    txtName->setText(EditSite.Label);
}

// Loads the record and sets the controls from it. The two lock flags must be settled before
// FillConsoleType and FillDispenserType, which choose between a fixed label and a list by them.
void frmProperties::FillFromSiteRecord()
{
    EditSite = SiteSEtupADOR::LoadSiteSetup(nCurrentSiteId);
    mskCode->setText(PropertiesTables::SecurityCodeText(EditSite.SecurityCode));
    chkCode->setChecked(EditSite.SecurityEnabled != 0);
    mskCode->setEnabled(EditSite.SecurityEnabled != 0);
    selectRow(cmbLanguage, PropertiesTables::CodeRow(EditSite.Language));
    chkQuickConnect->setChecked(EditSite.QuickConnect);

    // Both types start open to choice. Collected setup data or a live connection fixes both; a
    // known MAC address fixes the dispenser type, and the console type as well when it is "Z".
    bTypeLocked = bDispTypeLocked = false;
    nGaugeListBase = nDispListBase = 0;
    if (EditSite.SiteSetUpCollected != 0) {
        bTypeLocked = bDispTypeLocked = true;
        chkQuickConnect->setEnabled(true);
    } else {
        chkQuickConnect->setEnabled(false);
        if (bConnectedNow()) {
            bTypeLocked = bDispTypeLocked = true;
        } else if (HasMACAddr(nCurrentSiteId, EditSite)) {
            bDispTypeLocked = true;
            bTypeLocked = EditSite.EquipmentType == QLatin1String("Z");
        }
    }
    FillConsoleType();
    FillDispenserType();
    UpdateStartupViewOptions();
    // A stored 2 picks the second option; any other value falls back to the first.
    optStartupView[EditSite.StartupView == 2 ? 1 : 0]->setChecked(true);
    selectRow(cmbUnits, PropertiesTables::CodeRow(EditSite.Units));
    cmbUnits->setEnabled(true);
    cmbUnits->setPalette(txtName->palette());
    FillLink();
    // Drops an edit mark that handlers may have set while the controls above were being filled.
    bSettingsChanged = false;
    // The first button stands for a nonzero DialTone, so the index is the reverse of the flag.
    optTone[EditSite.DialTone != 0 ? 0 : 1]->setChecked(true);
    cmbType->setCurrentIndex(0);
    txtModemNumber->setText(EditSite.DataDialNumber);
    txtModemPrefix->setText(EditSite.DataDialPrefix);
    txtModemSuffix->setText(EditSite.DataDialPostfix);
    txtModemSwitch->setText(EditSite.DataDialSwitch);
    txtModemInit->setText(EditSite.ModemInit);
    txtTCPAddress->setText(EditSite.TCPAddress);
    txtTCPPort->setText(QString::number(EditSite.TCPPort));
    // Pairs each stored flag with its check box, so a further collection kind needs just one more
    // row here.
    const struct { int flag; QCheckBox *box; } kinds[] = {
        {EditSite.CollectAdjustedDelivery, chkAdjustedDelivery}, {EditSite.CollectAlarmHistory, chkAlarmHistory},
        {EditSite.CollectDPX, chkDPX}, {EditSite.CollectCompliance, chkCompliance}, {EditSite.CollectDelivery, chkDelivery},
        {EditSite.CollectInventory, chkInventory}, {EditSite.CollectLineLeakTest, chkLineLeakTest},
        {EditSite.CollectSensorTest, chkSensors}, {EditSite.CollectTankerLoad, chkTankerLoad},
        {EditSite.CollectTankSetup, chkTankSetup}, {EditSite.CollectTankTest, chkTankTest},
        {EditSite.CollectZorvSumpTest, chkZorvSump}, {EditSite.CollectDCAlarmHistory, chkDCAlarmHistory},
        {EditSite.CollectDCRegulatory, chkDCRegulatory}, {EditSite.CollectDCFlow, chkDCFlow}};
    for (const auto &k : kinds) k.box->setChecked(k.flag != 0);
    if (nCurrentSiteId > 1) ShowTankRows(true);
    bTankGraphicsChanged = false;
    FillCollectionTypeList();
}

// Shows the console type as a label when it is locked, otherwise as a list. In the locked case the
// list is hidden but its old contents stay.
void frmProperties::FillConsoleType()
{
    if (bTypeLocked) {
        lblTankGaugeDisp->setText(PropertiesTables::ConsoleTypeFixedText(EditSite.EquipmentType));
        lblTankGaugeDisp->setVisible(true);
        lblTankGaugeDisp->setEnabled(true);
        cmbTankGauge->setVisible(false);
        return;
    }
    {
        // The handler must not see a half-built list, so signals stay off until all rows are in.
        const QSignalBlocker quiet(cmbTankGauge);
        cmbTankGauge->clear();
        cmbTankGauge->addItem(QStringLiteral("None"));
        // The "None" row pushes the models down by one; ConsoleTypeRow needs this offset to find
        // the right row.
        nGaugeListBase = 1;
        cmbTankGauge->addItems(PropertiesTables::TankGaugeModels(!bDispTypeLocked));
        // Qt selects row 0 when the first item enters an empty list. Clearing that makes the
        // selection at the end a real change, so its signal goes out even for row 0.
        cmbTankGauge->setCurrentIndex(-1);
    }
    lblTankGaugeDisp->clear();
    lblTankGaugeDisp->setVisible(false);
    cmbTankGauge->setVisible(true);
    cmbTankGauge->setEnabled(true);
    cmbTankGauge->raise();
    selectRow(cmbTankGauge, PropertiesTables::ConsoleTypeRow(EditSite.EquipmentType, nGaugeListBase));
}

// Works like FillConsoleType, but does not clear the list first: the rows may already be there, so
// each one is added after a check that it is missing.
void frmProperties::FillDispenserType()
{
    if (bDispTypeLocked) {
        const QString text = PropertiesTables::DispenserTypeText(EditSite.DispType);
        // With no text for the stored type, the label keeps what it showed before.
        if (!text.isEmpty()) lblDispenserTypeDisp->setText(text);
        lblDispenserTypeDisp->setVisible(true);
        lblDispenserTypeDisp->setEnabled(true);
        cboDispenserType->setVisible(false);
        return;
    }
    lblDispenserTypeDisp->clear();
    lblDispenserTypeDisp->setVisible(false);
    // "None" is offered where a tank gauge exists, and the check of the first row keeps it from
    // being inserted twice.
    if (HasTankGauge() && (cboDispenserType->count() == 0 || cboDispenserType->itemText(0).trimmed().toUpper() != QLatin1String("NONE"))) {
        cboDispenserType->insertItem(0, QStringLiteral("None"));
        nDispListBase = 1;
    }
    // The gauge list's handling may have built the list already: the two types once.
    for (const QString &t : {QStringLiteral("Talvis 500"), QStringLiteral("Brenlo")})
        if (cboDispenserType->findText(t) < 0) cboDispenserType->addItem(t);
    // The offset allows for the "None" row: with it, types "1" and "2" are rows 1 and 2; without
    // it, rows 0 and 1. Any other type selects row 0.
    const int row = EditSite.DispType == QLatin1String("1") ? nDispListBase : EditSite.DispType == QLatin1String("2") ? nDispListBase + 1 : 0;
    selectRow(cboDispenserType, row);
    cboDispenserType->setVisible(true);
    cboDispenserType->setEnabled(true);
    cboDispenserType->raise();
}

// Sets the connection controls from the record. Stored numbers arrive as text, and one that cannot
// be read or has no row leaves its list unselected instead of showing a wrong value.
void frmProperties::FillLink()
{
    // Types "1" to "3" are modes 0 to 2, the numbering EnableModeControls uses; another value
    // leaves the buttons as they were.
    if (EditSite.ConnectionType == QLatin1String("1")) optMode[0]->setChecked(true);
    else if (EditSite.ConnectionType == QLatin1String("2")) optMode[1]->setChecked(true);
    else if (EditSite.ConnectionType == QLatin1String("3")) optMode[2]->setChecked(true);
    bool ok = false;
    // The stored number is used directly as a zero-based row, so "2" selects the entry shown as 3.
    int row = number(EditSite.COMPort, &ok);
    selectRow(cmbSerialCOM, ok ? row : -1);
    const int modem = ctlDialsel->IndexOf(EditSite.ModemName);
    // A modem name that is not in the list falls back to the first entry.
    ctlDialsel->ListIndex(modem == -1 ? 0 : modem);
    for (int i = 1; i <= 32; ++i) ctlDialsel->ComPortAddItem(StringTable::text(922) + QString::number(i));
    ctlDialsel->SelectedModemCommPort(EditSite.ModemCOMPort);
    cmbSerialBPS->setCurrentIndex(PropertiesTables::SpeedToListIndex(EditSite.DataSpeed, 4));
    cmbModemBPS->setCurrentIndex(PropertiesTables::SpeedToListIndex(EditSite.ModemSpeed, 10));
    row = number(EditSite.DataBits, &ok);
    // Data bits start at 7: "7" becomes row 0, "8" row 1, and "6" gives -1, which selects nothing.
    selectRow(cmbSerialData, ok ? row - 7 : -1);
    cmbSerialParity->setCurrentIndex(!EditSite.ParityEnabled ? 0 : EditSite.ParityOdd ? 1 : 2);
    row = number(EditSite.DataStopBits, &ok);
    selectRow(cmbSerialStop, ok ? row : -1);
    const struct { QCheckBox *box; QSpinBox *ud; QLabel *label; bool on; int limit; } timeouts[] = {
        {chkModemInactivity, udModemInactivity, lblModemInactivity, readsTrue(EditSite.InactivityTimeout), EditSite.InactivityTimeLimit},
        {chkModemSession, udModemSession, lblModemSession, readsTrue(EditSite.SessionTimeout), EditSite.SessionTimeLimit}};
    for (const auto &t : timeouts) {
        t.box->setChecked(t.on);
        t.ud->setValue(t.limit);
        t.ud->setEnabled(t.on);
        t.label->setEnabled(t.on);
        // Read back from the spin box, which holds the limit within its own range, and padded to
        // two digits: 5 shows as "05".
        t.label->setText(QStringLiteral("%1").arg(t.ud->value(), 2, 10, QLatin1Char('0')));
    }
}

// Disables the end-of-text controls and blanks the text of the editable lists; the selected rows
// are not changed by this.
void frmProperties::SwitchEtxOff()
{
    for (QWidget *w : std::initializer_list<QWidget *>{chkbxSiteEtxEnabled, ETXDisplayFrame, ETXComputerFrame, lblDETXChar1, lblDETXChar2,
                                                       lblCETXChar1, lblCETXChar2, btnRestoreDefaults, LabelETxWarning})
        w->setEnabled(false);
    for (QComboBox *c : {cmbDETXCHar1, cmbDETXCHar2, cmbCETXCHar1, cmbCETXCHar2}) {
        c->setEnabled(false);
        c->setEditText(QString());
    }
}

// Starts by enabling everything in the three frames and then takes away what the console type
// rules out, so repeated calls do not pile up old restrictions. Later blocks override earlier
// ones, so their order matters.
void frmProperties::ApplyEquipmentTypeRules()
{
    for (QWidget *f : {fraDialIn, fraDispPayfrontInbound, fraAutomaticDataCollection}) EnableContainer(f, true);
    // An empty list gives an empty name, which matches none of the model rules below.
    const QString gauge = cmbTankGauge->count() > 0 ? cmbTankGauge->currentText() : QString();
    const QString m2 = PropertiesTables::JqxM2Entry();
    if (gauge == QLatin1String("JQX-M1 / JQX-M5")) SwitchEtxOff();
    if (gauge == m2) {
        chkAdjustedDelivery->setEnabled(false);
        chkDPX->setEnabled(false);
    } else if (gauge == QLatin1String("JQX-M8")) {
        chkAdjustedDelivery->setEnabled(true);
        chkDPX->setEnabled(true);
        chkTankerLoad->setEnabled(false);
    }
    if (!EditSite.IsComputerFormat) {
        const QString &type = EditSite.EquipmentType;
        if (type == QLatin1String("6") || type == QLatin1String("5")) chkAdjustedDelivery->setEnabled(false);
        if (type == QLatin1String("5")) chkDPX->setEnabled(false);
        for (QCheckBox *c : {chkLineLeakTest, chkSensors, chkTankerLoad, chkZorvSump}) c->setEnabled(false);
        SwitchEtxOff();
    }
    // The old value is kept because the method runs both while the dialog is being filled and
    // later, on a page change.
    const bool ready = bFormReady;
    bFormReady = false; // the rule's own selections are no edit
    if (EditSite.SiteETXEnabled) {
        for (QComboBox *c : {cmbDETXCHar1, cmbDETXCHar2, cmbCETXCHar1, cmbCETXCHar2}) c->setEnabled(true);
        // Blocked so that setting the box from the record does not run its click handling.
        const QSignalBlocker quiet(chkbxSiteEtxEnabled);
        chkbxSiteEtxEnabled->setChecked(true);
    } else {
        const QSignalBlocker quiet(chkbxSiteEtxEnabled);
        chkbxSiteEtxEnabled->setChecked(false);
        for (QComboBox *c : {cmbDETXCHar1, cmbDETXCHar2, cmbCETXCHar1, cmbCETXCHar2}) c->setEnabled(false);
        // Row numbers equal character codes in these lists, so this selects code 3 followed by
        // code 0, as EtxEnabledClicked does.
        cmbDETXCHar1->setCurrentIndex(3);
        cmbDETXCHar2->setCurrentIndex(0);
        cmbCETXCHar1->setCurrentIndex(3);
        cmbCETXCHar2->setCurrentIndex(0);
    }
    bFormReady = ready;
    // Comes last so that it wins: chkSensors, disabled above for a site without computer format,
    // is enabled again here. The kinds ruled out are also unchecked, not just greyed.
    if (gauge == m2) {
        for (QCheckBox *c : {chkAdjustedDelivery, chkDPX, chkCompliance, chkLineLeakTest, chkTankTest, chkTankerLoad, chkZorvSump}) {
            c->setEnabled(false);
            c->setChecked(false);
        }
        for (QCheckBox *c : {chkAlarmHistory, chkDelivery, chkInventory, chkSensors, chkTankSetup}) c->setEnabled(true);
    }
}
