// Page switching and its rules, help, the keyboard chain and the dialog's event filter.
#include "PropertiesTables.h"
#include "SiteSEtupADOR.h"
#include "frmProperties.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

void frmProperties::TabChanged(int page)
{
    SetHelpContext();
    // m_lastPage still holds the page being left here, so it must be updated after this test. The
    // style texts and the example survive a move away from page 1 and are cleared on the next
    // change.
    if (m_lastPage != 1) {
        lblStyleTank->clear();
        lblStyleStyle->clear();
        picExample->hide();
    }
    m_lastPage = page;
    ApplyTabRules();
}

// Reads the current page from the tab control, so it can also be called without a page change.
// bFormReady is off meanwhile, so selections made by the rules are not taken for edits, and then
// gets its old value back.
void frmProperties::ApplyTabRules()
{
    const bool ready = bFormReady;
    bFormReady = false;
    switch (tabProperties->currentIndex()) {
    case 0:
        if (chkCode->isChecked()) mskCode->setEnabled(true);
        UpdateStartupViewOptions();
        break;
    case 1:
        tabGraphics->show();
        // The code field is disabled on this page and the next; page 0 enables it again when its
        // box is checked.
        mskCode->setEnabled(false);
        break;
    case 2:
        mskCode->setEnabled(false);
        if (HasDispenser()) {
            optMode[0]->setEnabled(false);
            // Mode 0 is not available with a dispenser, so a site set to it moves to mode 1. This
            // precedes the loop below, which then enables the controls of the final mode.
            if (optMode[0]->isChecked()) optMode[1]->setChecked(true);
        } else {
            optMode[0]->setEnabled(true);
            optMode[1]->setEnabled(true);
        }
        for (int i = 0; i < 3; ++i)
            if (optMode[i]->isChecked()) {
                EnableModeControls(i);
                break;
            }
        break;
    case 3: {
        // Must come first: it enables the contents of all three frames, and the table below then
        // switches off those that do not apply.
        ApplyEquipmentTypeRules();
        const struct { QGroupBox *frame; bool on; } frames[] = {
            {fraDispPayfrontInbound, HasDispenser()}, {fraDialIn, HasTankGauge()},
            {fraAutomaticDataCollection, HasDispenser() || EditSite.SiteSetUpCollected != 0}};
        for (const auto &f : frames) {
            f.frame->setEnabled(f.on);
            // The children are disabled one by one as well. Qt keeps such a state when the parent
            // is enabled again, which is why ApplyEquipmentTypeRules enables them explicitly.
            if (!f.on) EnableContainer(f.frame, false);
        }
        // Enabling the frame's contents may have enabled both buttons, so they are set again from
        // the selection; row 0 is no type to edit or remove.
        if (cmbType->isEnabled()) {
            const bool pick = cmbType->currentIndex() > 0;
            cmdEditCurrentType->setEnabled(pick);
            cmdRemoveCurrentType->setEnabled(pick);
        }
        break;
    }
    default:
        break;
    }
    bFormReady = ready;
}

void frmProperties::SetHelpContext()
{
    m_helpContext = PropertiesTables::HelpContextForPage(tabProperties->currentIndex());
    tabProperties->setProperty("HelpContextID", m_helpContext);
    cmdHelp->setProperty("HelpContextID", m_helpContext);
}

void frmProperties::HelpClicked()
{
    // Refreshed at the click, so the help shown belongs to the page now open.
    SetHelpContext();
    m_prompts->ShowHelp(m_helpContext);
}

// Puts Help next in the Tab order after the given control. The focus policy is restored first,
// because focusArrived takes Help out of the Tab chain once it has had the focus.
void frmProperties::PlaceHelpAfter(QWidget *control)
{
    cmdHelp->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(control, cmdHelp);
    nHelpTabIndex++;
}

// Builds the end of the Tab chain as the focus moves: last usable control, Help, Save, Close. Each
// button readies its successor, then limits itself to mouse clicks, so Tab does not return to it
// until it is placed again.
void frmProperties::focusArrived(QWidget *control)
{
    if (control == chkCode) {
        if (!mskCode->isEnabled()) PlaceHelpAfter(chkCode);
    } else if (control == mskCode) {
        PlaceHelpAfter(mskCode);
        changed(); // entering the code counts as an edit
    } else if (control == chkModemSession) {
        if (chkModemSession->isEnabled()) PlaceHelpAfter(chkModemSession);
    } else if (control == cmbSerialStop) {
        // The stop bits are the last field of the serial group, so Help follows them in serial
        // mode.
        if (optMode[0]->isChecked()) PlaceHelpAfter(cmbSerialStop);
    } else if (control == cmdCreateNewType) {
        if (!cmdRemoveCurrentType->isEnabled()) PlaceHelpAfter(cmdCreateNewType);
    } else if (control == cmdRemoveCurrentType || control == cmdRestoreDefaults) {
        PlaceHelpAfter(control);
    } else if (control == cmdHelp) {
        cmdSave->setFocusPolicy(Qt::StrongFocus);
        QWidget::setTabOrder(cmdHelp, cmdSave);
        cmdHelp->setFocusPolicy(Qt::ClickFocus);
    } else if (control == cmdSave) {
        cmdClose->setFocusPolicy(Qt::StrongFocus);
        QWidget::setTabOrder(cmdSave, cmdClose);
        cmdSave->setFocusPolicy(Qt::ClickFocus);
    } else if (control == cmdClose) {
        cmdClose->setFocusPolicy(Qt::ClickFocus);
    } else {
        for (int i = 0; i < 32; ++i)
            if (control == cmbStyle[i]) StyleChosen(i);
    }
}

// Direct children are enough: Qt disables nested widgets along with their parent.
void frmProperties::EnableContainer(QWidget *frame, bool enabled)
{
    for (QWidget *w : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) w->setEnabled(enabled);
}

void frmProperties::ApplyFontCharset()
{
    // Qt fonts carry every script: only the program's character set is chosen again.
    SiteSEtupADOR::SetSiteCharset();
}

// Swallows an event in one case, a key that filterKey discards; all others go on to QDialog and
// the control.
bool frmProperties::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto *w = qobject_cast<QWidget *>(watched)) focusArrived(w);
        break;
    case QEvent::FocusOut:
        // On leaving the field, any text other than "1" or "2" falls back to the first row.
        if (watched == cmbSerialStop && cmbSerialStop->currentText() != QLatin1String("1")
            && cmbSerialStop->currentText() != QLatin1String("2"))
            cmbSerialStop->setCurrentIndex(0);
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        // Stays 0 for keys without a printable character, such as Tab, Enter and the arrows, and
        // these skip the filter so that keyboard navigation works.
        int ascii = 0;
        if (k->key() == Qt::Key_Backspace) ascii = 8;
        else if (k->key() == Qt::Key_Delete) ascii = 127;
        else if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32) ascii = k->text().at(0).unicode();
        if (ascii != 0 && filterKey(watched, ascii)) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == txtModemInit) {
            auto *m = static_cast<QMouseEvent *>(event);
            // The position is relative to the field, as ModemInitPressed expects when it maps it
            // to the screen for the menu.
            if (m->button() == Qt::LeftButton) ModemInitPressed(m->modifiers(), m->position().toPoint());
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
