// The graphics page (tank colours, styles, example) and the equipment lists of the general page.
#include "OleColor.h"
#include "PropertiesControls.h"
#include "PropertiesTables.h"
#include "StringTable.h"
#include "StyleExample.h"
#include "TankSetupArrays.h"
#include "frmProperties.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// Ignores case and surrounding blanks, so " none " counts as well.
bool isNone(const QString &text) { return text.trimmed().toUpper() == QLatin1String("NONE"); }
bool chosen(const QString &text) { return !text.isEmpty() && !isNone(text); }
// Copies just the background and text colours. TankGaugeClicked uses it to give a list the look of
// txtName when it is usable and of cmbLanguage when it is not.
void takeColours(QWidget *target, const QWidget *from)
{
    QPalette pal = target->palette();
    pal.setColor(QPalette::Base, from->palette().color(QPalette::Base));
    pal.setColor(QPalette::Text, from->palette().color(QPalette::Text));
    target->setPalette(pal);
}
}

// Lays out the 32 tank rows. With bLoad the styles and colours come from the stored arrays;
// without it only the shown rows have their style list refilled, which leaves them with no style,
// so the caller has to choose one afterwards, as SetDefaultTankColors does.
void frmProperties::ShowTankRows(bool bLoad)
{
    // These arrays are indexed by tank number from 1, hence the i + 1 below.
    const auto &t = TankSetupArrays();
    for (int i = 0; i < 32; ++i) {
        QWidget *row[7] = {lblTank[i], picFill[i], picEmpty[i], picLevel[i], picText[i], picBack[i], cmbStyle[i]};
        const bool shown = i < EditSite.TankCount;
        // At load every row takes its tank's look, shown or not: the save writes back the rows of
        // every tank that has one, and a hidden row keeps what it had.
        const QSignalBlocker quiet(cmbStyle[i]);
        if (bLoad || shown) {
            cmbStyle[i]->clear();
            cmbStyle[i]->addItems({StringTable::text(939), StringTable::text(940)});
            cmbStyle[i]->setCurrentIndex(-1);
        }
        if (bLoad) {
            const int style = t.TankGraphicsStyle[i + 1];
            // Stored styles 1 and 2 become list index 0 and 1; another number leaves the list
            // without a choice.
            cmbStyle[i]->setCurrentIndex(style == 1 || style == 2 ? style - 1 : -1);
            picFill[i]->setValue(t.TankColorFill[i + 1]);
            picEmpty[i]->setValue(t.TankColorEmpty[i + 1]);
            picLevel[i]->setValue(t.TankColorLevel[i + 1]);
            picText[i]->setValue(t.TankColorText[i + 1]);
            picBack[i]->setValue(t.TankColorBackground[i + 1]);
            if (shown)
                picExample->setVisible(true);
        }
        if (!shown) {
            for (QWidget *w : row) w->setVisible(false);
            continue;
        }
        // Shows the whole row first; the loop below then hides the three colours a text panel has
        // no use for. In the other order they would reappear.
        for (QWidget *w : row) w->setVisible(true);
        // The text panel shows no fill, empty or level colours.
        const bool textOnly = cmbStyle[i]->currentIndex() == 0;
        for (QWidget *w : {static_cast<QWidget *>(picFill[i]), static_cast<QWidget *>(picEmpty[i]), static_cast<QWidget *>(picLevel[i])})
            w->setVisible(!textOnly);
    }
}

// Adjusts a row's colour boxes to its style. A row without a choice is set to the round tank; that
// changes the index and so brings control back here, which is why the first pass returns at once.
void frmProperties::StyleChosen(int row)
{
    if (cmbStyle[row]->currentIndex() < 0) {
        cmbStyle[row]->setCurrentIndex(1); // its change handling does the rest
        return;
    }
    const bool roundTank = cmbStyle[row]->currentIndex() == 1;
    picFill[row]->setVisible(roundTank);
    picEmpty[row]->setVisible(roundTank);
    picLevel[row]->setVisible(roundTank);
    lblTank[row]->setVisible(true);
    picText[row]->setVisible(true);
    picBack[row]->setVisible(true);
    // The example is drawn only while the graphics page is in front.
    if (tabProperties->currentIndex() == 1) DrawStyleExample(row + 1);
    changed();
}

// Row counts from 0 and box should be one of that row's boxes, since the example is redrawn from
// the row. It is drawn before the prompt too, so the tank in question is visible while a colour is
// picked.
void frmProperties::PickColour(int row, ColourBox *box)
{
    DrawStyleExample(row + 1);
    qint32 picked = box->value();
    if (m_prompts->PickColour(box->value(), picked)) {
        box->setValue(picked);
        DrawStyleExample(row + 1);
    }
    changed();
}

void frmProperties::DrawStyleExample(int nTank)
{
    // Tank numbers run from 1 to 32; another value would index past the control arrays.
    if (nTank < 1 || nTank > 32) return;
    const int i = nTank - 1;
    lblStyleTank->setText(StringTable::text(906) + QStringLiteral(" #") + QString::number(nTank));
    lblStyleStyle->setText(cmbStyle[i]->currentText());
    picExample->setVisible(true);
    const StyleExample::Colours c{picFill[i]->value(), picEmpty[i]->value(), picLevel[i]->value(), picText[i]->value(), picBack[i]->value()};
    // The drawn image is kept in m_example, and the label gets a pixmap made from it.
    m_example = StyleExample::Draw(picExample->size(), picExample->font(), cmbStyle[i]->currentIndex(), nTank, c);
    picExample->setPixmap(QPixmap::fromImage(m_example));
}

void frmProperties::ClearExample()
{
    lblStyleTank->clear();
    lblStyleStyle->clear();
    picExample->hide();
}

// Resets the colours of all 32 tanks, hidden ones included, but the style only of the rows in use.
void frmProperties::SetDefaultTankColors()
{
    for (int i = 0; i < 32; ++i) {
        const auto d = PropertiesTables::DefaultTankColours(i + 1);
        picFill[i]->setValue(d.fill);
        picEmpty[i]->setValue(d.empty);
        picLevel[i]->setValue(d.level);
        picText[i]->setValue(d.text);
        picBack[i]->setValue(d.back);
    }
    picExample->hide();
    // Leaves the style of each shown row at -1 without signals. Choosing index 1 below is then a
    // real change even for a row that was a round tank before, so its change signal is sent.
    ShowTankRows(false);
    for (int i = 0; i < 32; ++i)
        if (i < EditSite.TankCount) cmbStyle[i]->setCurrentIndex(1);
}

// The type may stand in the list or, when it is fixed, in the label, so either one is enough. An
// empty text and "None" count as no dispenser.
bool frmProperties::HasDispenser() const
{
    return chosen(cboDispenserType->currentText()) || chosen(lblDispenserTypeDisp->text());
}

bool frmProperties::HasTankGauge() const
{
    return chosen(cmbTankGauge->currentText()) || chosen(lblTankGaugeDisp->text());
}

// Brings units, dispenser list and start-up view in line with the chosen gauge. The position d is
// 0 for the first real type and -1 for the entry ahead of it: with base 1, list index 0 gives -1.
void frmProperties::TankGaugeClicked()
{
    changed();
    const int d = cmbTankGauge->currentIndex() - nGaugeListBase;
    if (d == 1) cmbUnits->setCurrentIndex(0);
    cmbUnits->setEnabled(d != -1);
    takeColours(cmbUnits, d == -1 ? static_cast<QWidget *>(cmbLanguage) : txtName);
    // A locked dispenser type must not be altered through its list, so only the start-up options
    // are refreshed.
    if (bDispTypeLocked) {
        UpdateStartupViewOptions();
        return;
    }
    bool enable = true;
    if (d == -1) {
        // A site without a tank gauge must have a dispenser.
        takeColours(cboDispenserType, txtName);
        while (cboDispenserType->count() > 0 && cboDispenserType->itemText(0).toUpper().contains(QLatin1String("NONE")))
            cboDispenserType->removeItem(0);
        // With the "None" entry gone the types start at index 0. A type at index 3 with base 1 is
        // now at index 2 with base 0, position 2 both times; checkEntries relies on this.
        nDispListBase = 0;
        if (cboDispenserType->currentIndex() < 0 && cboDispenserType->count() > 0) cboDispenserType->setCurrentIndex(0);
    } else {
        const bool mayHaveDispensers = d == 0;
        takeColours(cboDispenserType, mayHaveDispensers ? txtName : static_cast<QWidget *>(cmbLanguage));
        // Inserts "None" only if it is not already on top, so repeated clicks do not pile up
        // entries, and sets the base to 1 to match.
        if (cboDispenserType->count() == 0 || !cboDispenserType->itemText(0).toUpper().contains(QLatin1String("NONE"))) {
            cboDispenserType->insertItem(0, QStringLiteral("None"));
            nDispListBase = 1;
        }
        // Only the gauge at position 0 may go with dispensers; for the others the list is put on
        // "None" and disabled.
        if (!mayHaveDispensers) cboDispenserType->setCurrentIndex(0);
        enable = mayHaveDispensers;
    }
    DispenserTypeClicked();
    cboDispenserType->setEnabled(enable);
    UpdateStartupViewOptions();
}

// Also called directly by TankGaugeClicked. The flag set here is used up by SaveSiteProperties.
void frmProperties::DispenserTypeClicked()
{
    changed();
    // The edited site's collection type decides whether its queue rows are rebuilt.
    if (EditSite.CollectionTypeId != 0) bRebuildQueue = true;
    UpdateStartupViewOptions();
}

// With only one kind of equipment its view is selected, as the other cannot be chosen. With
// neither, both buttons are disabled and their checks stay.
void frmProperties::UpdateStartupViewOptions()
{
    const bool gauge = HasTankGauge(), dispenser = HasDispenser();
    optStartupView[0]->setEnabled(gauge);
    if (gauge && !dispenser) optStartupView[0]->setChecked(true);
    optStartupView[1]->setEnabled(dispenser);
    if (dispenser && !gauge) optStartupView[1]->setChecked(true);
    // Lets pending repaints happen now, while clicks and keys wait, so that no user action can
    // re-enter the handlers.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmProperties::ShowDispenserControls(bool bVisible)
{
    lblDispenserType->setVisible(bVisible);
    fraDispPayfrontInbound->setVisible(bVisible);
    fraStartupView->setVisible(bVisible);
    // Only one of the two is touched: the label when connected or once the set-up was collected,
    // otherwise the list.
    if (bConnectedNow() || EditSite.SiteSetUpCollected) lblDispenserTypeDisp->setVisible(bVisible);
    else cboDispenserType->setVisible(bVisible);
}
