// The communications page, the end-of-text characters and the security code.
#include "GeneralSettings.h"
#include "PropertiesTables.h"
#include "cmbDialsel.h"
#include "frmProperties.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>

// Modes 0, 1 and 2 are serial, modem and TCP; any other value changes nothing. A dispenser narrows
// the choice: in mode 1 the dial number fields stay open, while modem speed, data format, switch,
// init text and tone are disabled.
void frmProperties::EnableModeControls(int mode)
{
    if (mode < 0 || mode > 2) return;
    const bool dispenser = HasDispenser();
    const bool serial = mode == 0, modem = mode == 1, tcp = mode == 2;
    auto set = [](std::initializer_list<QWidget *> group, bool on) { for (QWidget *w : group) w->setEnabled(on); };
    set({cmbSerialCOM, cmbSerialBPS, lblSerialCOM, lblSerialBPS}, serial);
    set({cmbSerialData, cmbSerialParity, cmbSerialStop, lblSerialData, lblSerialParity, lblSerialStop}, serial || (modem && !dispenser));
    ctlDialsel->Enabled(modem);
    set({cmbModemBPS, lblModemBPS}, modem && !dispenser);
    set({txtModemPrefix, txtModemNumber, txtModemSuffix, lblModemPrefix, lblModemNumber, lblModemSuffix}, modem);
    set({txtModemSwitch, txtModemInit, lblModemSwitch, lblModemInit, optTone[0], optTone[1]}, modem && !dispenser);
    set({txtTCPAddress, lblTCPAddress}, tcp);
    set({txtTCPPort, lblTCPPort}, tcp && !dispenser);
}

// Adds codes 0 to 127 in order, so row and code are the same number. Other methods select by code
// and depend on this.
void frmProperties::FillEtxLists()
{
    const struct { QComboBox *box; int code; } lists[] = {{cmbDETXCHar1, EditSite.SiteETXDisplay1}, {cmbDETXCHar2, EditSite.SiteETXDisplay2},
                                                         {cmbCETXCHar1, EditSite.SiteETXComputer1}, {cmbCETXCHar2, EditSite.SiteETXComputer2}};
    for (const auto &l : lists) {
        l.box->clear();
        for (int code = 0; code < 128; ++code) l.box->addItem(PropertiesTables::EtxEntryText(code));
        // A stored code without an entry leaves the list unselected; the save keeps it then.
        l.box->setCurrentIndex(l.code >= 0 && l.code < 128 ? l.code : -1);
    }
}

void frmProperties::EtxEnabledClicked(bool checked)
{
    for (QComboBox *c : {cmbDETXCHar1, cmbDETXCHar2, cmbCETXCHar1, cmbCETXCHar2}) c->setEnabled(checked);
    // Switching off returns both pairs to codes 3 and 0, so the lists show the defaults while
    // disabled.
    if (!checked) {
        cmbDETXCHar1->setCurrentIndex(3);
        cmbCETXCHar1->setCurrentIndex(3);
        cmbDETXCHar2->setCurrentIndex(0);
        cmbCETXCHar2->setCurrentIndex(0);
    }
    changed();
}

void frmProperties::CodeClicked(bool checked)
{
    mskCode->setEnabled(checked);
    // Help follows the last control that can take the focus: the code field when it is enabled,
    // otherwise the check box.
    PlaceHelpAfter(checked ? static_cast<QWidget *>(mskCode) : chkCode);
    changed();
}

// Modifiers must match exactly: Alt writes the init string, Shift+Alt adds the speed lock command
// for the selected modem speed, Ctrl offers both in a menu. A plain click changes nothing.
void frmProperties::ModemInitPressed(Qt::KeyboardModifiers modifiers, const QPoint &at)
{
    const QString init = General::GetModemInitString();
    const QString lock = PropertiesTables::SpeedLockCommand(cmbModemBPS->currentIndex());
    if (modifiers == Qt::AltModifier) {
        txtModemInit->setText(init);
    } else if (modifiers == (Qt::ShiftModifier | Qt::AltModifier)) {
        txtModemInit->setText(init + lock);
    } else if (modifiers == Qt::ControlModifier) {
        mnuModemInitPopup_String->setText(init);
        mnuModemInitPopup_Lock->setText(init + lock);
        mnuModemInitPopup->popup(txtModemInit->mapToGlobal(at));
    }
}

// Both controls follow the check box. The edit counts once the form is ready, so filling the
// dialog leaves no mark.
void frmProperties::TimeoutClicked(QCheckBox *box, QSpinBox *ud, QLabel *label)
{
    ud->setEnabled(box->isChecked());
    label->setEnabled(box->isChecked());
    changedWhenReady();
}

// Key filters; true when the key is discarded.
bool frmProperties::filterKey(QObject *watched, int keyAscii)
{
    if (watched == txtTCPPort) {
        QString text = txtTCPPort->text();
        const int kept = PropertiesTables::FilterPortKey(keyAscii, text);
        // Written back only when the filter altered the text, since setText moves the cursor to
        // the end.
        if (text != txtTCPPort->text()) txtTCPPort->setText(text);
        return kept == 0;
    }
    // Discards the space character, which has no place in an address.
    if (watched == txtTCPAddress) return keyAscii == 32;
    // Printable keys, Backspace and Delete are dropped, so the type list cannot be typed into;
    // eventFilter does not send arrow keys here.
    if (watched == cmbType) return true;
    // Codes from 32 up are discarded, which includes Delete (127) but lets Backspace (8) through.
    for (int i = 0; i < 32; ++i)
        if (watched == cmbStyle[i]) return keyAscii >= 32;
    const bool marks = watched == cmbSerialCOM || watched == cmbSerialData || watched == cmbSerialParity || watched == cmbSerialStop;
    const bool list = marks || watched == cmbSerialBPS || watched == cmbModemBPS || watched == cmbDETXCHar1
                      || watched == cmbDETXCHar2 || watched == cmbCETXCHar1 || watched == cmbCETXCHar2;
    if (!list) return false;
    // These four lists count the key press as an edit even though the key itself is dropped.
    if (marks) changed();
    return true;
}

// QApplication::alert does nothing while this window is the active one, so the flash shows when
// the operator is working elsewhere.
void frmProperties::OneSecondTick()
{
    // The title bar flashes while the console reports lit or sounding alarms.
    if (!m_opener.NoActiveAlarms()) QApplication::alert(this, 500);
}
