// Saving the dialog back: the checks, the site's row, the tank looks, the queue rows, the flags
// for the opener and the web application's registration.
#include "ConsoleSetupModel.h"
#include "PropertiesControls.h"
#include "PropertiesSave.h"
#include "PropertiesTables.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "VornRegistration.h"
#include "cmbDialsel.h"
#include "frmProperties.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Pairs the wait cursor with a scope, so each return in SaveSiteProperties gives the previous
// cursor back. Qt stacks override cursors, which is why one set must be matched by one restore.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// A ticked box is stored as -1, not 1, so readers of these columns should compare with 0 rather
// than with 1.
int yesNo(const QCheckBox *box) { return box->isChecked() ? -1 : 0; }
// An empty text becomes a single space; the three dial columns in siteColumns are therefore not
// written empty.
QString orBlank(const QString &text) { return text.isEmpty() ? QStringLiteral(" ") : text; }
}

// The name handed on is the text now in the name box, not site.Label. SaveSiteProperties calls
// this last, after the row is written.
void frmProperties::UpdateOrDeleteSiteFromVorn(const SiteSetupRecord &site)
{
    VornRegistration::UpdateOrDeleteSiteFromVorn(m_fetcher, site, txtName->text());
}

bool frmProperties::HasMACAddr(qint32 siteId, const SiteSetupRecord &site)
{
    return VornRegistration::HasMACAddr(m_fetcher, siteId, site);
}

// Validates the controls and copies the checked choices into EditSite, which siteColumns reads
// afterwards, so it has to run first. False means a message was shown and nothing has been written
// to the site's row.
bool frmProperties::checkEntries()
{
    const QString name = txtName->text().left(60).toUpper().trimmed();
    EditSite.Label = name;
    if (name.isEmpty()) {
        modModelessMsgBox::ModelessMsgBox(StringTable::text(4736), 0, StringTable::text(1006));
        return false;
    }
    // The lookup runs only for a real rename: going from "Main St" to " MAIN ST" gives the same
    // upper-case name, so the database is not asked.
    if (bNameChanged && name != strOldLabel.trimmed().toUpper() && SiteSEtupADOR::IsSiteLabelInUse(name, nCurrentSiteId)) {
        modModelessMsgBox::ModelessMsgBox(StringTable::text(4672), 0, StringTable::text(1006));
        return false;
    }
    // A list left without a choice keeps the stored value.
    if (!bTypeLocked && cmbTankGauge->currentIndex() >= 0) {
        // The list may begin with entries that are no console type; nGaugeListBase is subtracted
        // to get the position among the types. With base 1, list index 3 is position 2.
        const QString code = PropertiesTables::ConsoleTypeForPosition(cmbTankGauge->currentIndex() - nGaugeListBase);
        if (!code.isEmpty()) EditSite.EquipmentType = code;
    }
    if (!bDispTypeLocked && cboDispenserType->currentIndex() >= 0) {
        const QString code = PropertiesTables::DispenserTypeForPosition(cboDispenserType->currentIndex() - nDispListBase);
        // An empty code means the position has no type of its own, and the stored type then stays.
        // Code "0" is a valid choice but clears IsKelmoSite, which later steers the queue rebuild.
        if (!code.isEmpty()) {
            EditSite.DispType = code;
            EditSite.IsKelmoSite = code != QLatin1String("0");
        }
    }
    // Units are stored as text counting from 1: the first list entry is "1".
    if (cmbUnits->currentIndex() >= 0) EditSite.Units = QString::number(cmbUnits->currentIndex() + 1);
    bool ok = false;
    const int units = EditSite.Units.trimmed().toInt(&ok);
    // The program-wide unit code changes only when the units text is a number; otherwise the model
    // keeps its former value.
    if (ok) consoleSetupModel().units.UnitsCode = qint16(units);
    // The port matters only for the third connection mode. A blank box is read as "0", which fails
    // the range test, so the mode cannot be saved without a port from 1 to 65535.
    if (optMode[2]->isChecked()) {
        const QString text = txtTCPPort->text().isEmpty() ? QStringLiteral("0") : txtTCPPort->text();
        const int port = text.toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            modModelessMsgBox::ModelessMsgBox(StringTable::text(6017), 0, QStringLiteral("Ombrix"));
            // The page must be brought to the front before its port box can usefully take the
            // focus.
            tabProperties->setCurrentIndex(2);
            txtTCPPort->setFocus();
            return false;
        }
    }
    return true;
}

// Builds the column and value pairs for WriteSiteRow from the controls and from EditSite, updating
// some EditSite fields on the way. Several values are list positions with an offset: data bits are
// index plus 7, so index 1 is stored as "8", while the serial COM port is the bare index, so the
// first entry is "0".
QList<PropertiesSave::Column> frmProperties::siteColumns()
{
    QList<PropertiesSave::Column> c;
    auto set = [&c](const char *name, const QVariant &value) { c.append({QString::fromLatin1(name), value}); };
    // A list without a choice keeps what is stored.
    auto row = [](const QComboBox *box, const QVariant &value, const QVariant &stored) { return box->currentIndex() >= 0 ? value : stored; };
    // Both the first entry (0) and no choice (-1) are stored as collection type 0.
    const int type = cmbType->currentIndex();
    set("Collection Type Id", type > 0 ? anCollectionTypeIds.value(type) : 0);
    if (bNameChanged) {
        const QString trimmed = txtName->text().trimmed();
        if (trimmed != txtName->text()) {
            // Putting the trimmed text back must not count as a user's edit, so the box's signals
            // are held off while it is set.
            const QSignalBlocker quiet(txtName);
            txtName->setText(trimmed);
        }
        // Replaces the upper-case form left by checkEntries with the text as it stands in the box,
        // cut to 60 characters. The opener and the window caption then get this spelling.
        EditSite.Label = trimmed.left(60);
        set("Label", EditSite.Label);
    }
    // A locked type is left out of the list altogether instead of being written with its old
    // value.
    if (!bTypeLocked) set("Type", EditSite.EquipmentType);
    if (!bDispTypeLocked) set("DispType", EditSite.DispType);
    set("Security Enabled", yesNo(chkCode));
    set("QuickConnect", yesNo(chkQuickConnect));
    set("Security Code", mskCode->text().left(6));
    set("Units", EditSite.Units);
    // Buttons 0 to 2 become connection types "1" to "3"; with none checked the stored type
    // remains.
    for (int i = 0; i < 3; ++i)
        if (optMode[i]->isChecked()) EditSite.ConnectionType = QString::number(i + 1);
    set("Connection Type", EditSite.ConnectionType);
    set("COM Port", row(cmbSerialCOM, QString::number(cmbSerialCOM->currentIndex()), EditSite.COMPort));
    set("Data Speed", row(cmbSerialBPS, PropertiesTables::ListIndexToSpeed(cmbSerialBPS->currentIndex()).toInt(), EditSite.DataSpeed));
    // Without a selected modem its port, name and speed are left out together. The port is stored
    // counting from 0: a modem on port 3 is stored as "2", and a port text that is not a number
    // keeps the stored one.
    if (!ctlDialsel->SelectedModemName().isEmpty()) {
        bool ok = false;
        const int port = ctlDialsel->SelectedModemCommPort().toInt(&ok);
        set("Modem COM Port", ok ? QString::number(port - 1) : EditSite.ModemCOMPort);
        set("Modem Name", ctlDialsel->SelectedModemName());
        set("Modem Speed", row(cmbModemBPS, PropertiesTables::ListIndexToSpeed(cmbModemBPS->currentIndex()).toInt(), EditSite.ModemSpeed));
    }
    set("Data Bits", row(cmbSerialData, QString::number(cmbSerialData->currentIndex() + 7), EditSite.DataBits));
    set("Data Parity", row(cmbSerialParity, cmbSerialParity->currentIndex(), EditSite.DataParity));
    set("Data Stop Bits", row(cmbSerialStop, QString::number(cmbSerialStop->currentIndex()), EditSite.DataStopBits));
    // The cut texts also go into EditSite, because that record is passed on to the registration
    // after the save.
    EditSite.DataDialPrefix = orBlank(txtModemPrefix->text().left(24));
    EditSite.DataDialNumber = orBlank(txtModemNumber->text().left(40));
    EditSite.DataDialPostfix = orBlank(txtModemSuffix->text().left(24));
    set("Data Dial Prefix", EditSite.DataDialPrefix);
    set("Data Dial Number", EditSite.DataDialNumber);
    set("Data Dial Postfix", EditSite.DataDialPostfix);
    set("Data Dial Switch", txtModemSwitch->text().left(40));
    set("Modem Init", txtModemInit->text().left(255).trimmed());
    set("Inactivity Timeout", chkModemInactivity->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    set("Inactivity Time Limit", udModemInactivity->value());
    set("Session Timeout", chkModemSession->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    set("Session Time Limit", udModemSession->value());
    set("Dial Tone", EditSite.DialTone);
    EditSite.TCPAddress = txtTCPAddress->text();
    set("TCPAddress", EditSite.TCPAddress);
    set("TCPPort", txtTCPPort->text().toInt());
    // Each box is stored under its own column as -1 or 0, so a new collection kind needs just one
    // more pair here.
    const struct { const char *column; QCheckBox *box; } kinds[] = {
        {"Collect Adjusted Delivery", chkAdjustedDelivery}, {"Collect Alarm History", chkAlarmHistory},
        {"Collect DPX", chkDPX}, {"Collect Compliance", chkCompliance}, {"Collect Delivery", chkDelivery},
        {"Collect Inventory", chkInventory}, {"Collect Line Leak Test", chkLineLeakTest},
        {"Collect Sensor Test", chkSensors}, {"Collect Tanker Load", chkTankerLoad}, {"Collect Tank Setup", chkTankSetup},
        {"Collect Tank Test", chkTankTest}, {"Collect Zorv Sump Test", chkZorvSump},
        {"Collect DC Alarm History", chkDCAlarmHistory}, {"Collect DC Regulatory", chkDCRegulatory},
        {"Collect DC Flow", chkDCFlow}};
    for (const auto &k : kinds) set(k.column, yesNo(k.box));
    set("StartupView", optStartupView[0]->isChecked() ? 1 : optStartupView[1]->isChecked() ? 2 : EditSite.StartupView);
    set("SiteETXEnabled", yesNo(chkbxSiteEtxEnabled));
    // The stored number travels with each list as its fallback when nothing is selected.
    const struct { const char *column; QComboBox *box; int stored; } etx[] = {
        {"SiteETXComputer1", cmbCETXCHar1, EditSite.SiteETXComputer1}, {"SiteETXComputer2", cmbCETXCHar2, EditSite.SiteETXComputer2},
        {"SiteETXDisplay1", cmbDETXCHar1, EditSite.SiteETXDisplay1}, {"SiteETXDisplay2", cmbDETXCHar2, EditSite.SiteETXDisplay2}};
    for (const auto &e : etx) set(e.column, row(e.box, e.box->currentIndex(), e.stored));
    return c;
}

// Runs the save in a fixed order: checks, site row, tank looks, queue, flags, opener,
// registration. False comes back if a save is already running, a check fails or the site row
// cannot be written; the steps behind that point are then skipped.
bool frmProperties::SaveSiteProperties()
{
    if (m_busy) return false; // one save at a time
    const BusyScope running(m_busy);
    BusyCursor busy;
    if (!checkEntries()) return false;
    bSettingsChanged = false;
    const bool rename = bNameChanged;
    if (!PropertiesSave::WriteSiteRow(nCurrentSiteId, siteColumns())) {
        bSettingsChanged = true; // nothing was written: the edits are still unsaved
        return false;
    }
    // The opener hears of a new label only after the row holding it has been stored.
    if (rename) m_opener.SiteLabelChanged(EditSite.Label);
    PropertiesSave::TankLooks looks;
    // Tanks count from 1 and the control arrays from 0, so tank 32 uses element 31.
    for (int n = 1; n <= 32; ++n) {
        // List index 0 is style 1 and index 1 is style 2. No choice (-1) gives 0, which is
        // replaced by 2, the same round tank StyleChosen falls back to.
        const int style = cmbStyle[n - 1]->currentIndex() + 1;
        looks[n] = {picFill[n - 1]->value(), picEmpty[n - 1]->value(), picLevel[n - 1]->value(), picText[n - 1]->value(),
                    picBack[n - 1]->value(), style == 0 ? 2 : style};
    }
    if (PropertiesSave::WriteTankLooks(nCurrentSiteId, looks)) bTankGraphicsChanged = true;
    // The rebuild runs only if it is wanted, and the flag is cleared only when it succeeds, so a
    // failed rebuild stays pending for the next save of this dialog.
    if (PropertiesSave::QueueRebuildWanted(nCurrentSiteId, bRebuildQueue, EditSite.SiteSetUpCollected != 0, EditSite.IsKelmoSite)
        && PropertiesSave::RebuildSiteQueue(nCurrentSiteId, EditSite.CollectionTypeId, EditSite.EquipmentType,
                                            EditSite.IsKelmoSite, EditSite.SiteSetUpCollected != 0))
        bRebuildQueue = false;
    setWindowTitle(PropertiesTables::Caption(EditSite.SiteID, EditSite.Label));
    bNameChanged = false;
    bSettingsChanged = false;
    m_opener.SiteSettingsSaved();
    UpdateOrDeleteSiteFromVorn(EditSite);
    return true;
}
