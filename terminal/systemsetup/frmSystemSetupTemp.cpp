/*
 * Edits the reference temperature and the print switch for the compensated volume, and turns both
 * into console commands. FillScreen shows the model's values, CheckEntries validates the typed
 * text and keeps the number in m_reference, and BuildSaveBatch puts that number into the model and
 * the commands. CheckEntries therefore has to succeed before BuildSaveBatch runs, or the save
 * would use 0 or an earlier entry.
 */
#include "frmSystemSetupTemp.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "SoftVer.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "TemperatureRules.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ssc = SystemSetupControls;

frmSystemSetupTemp::frmSystemSetupTemp(SetupContext &context) : SetupScreen(context, 4963, "frmSystemSetupTemp")
{
    lblTCRef = ssc::label(panel(), "lblTCRef", 16, 40, 180);
    lblTCRef->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTCRef = ssc::textBox(panel(), "txtTCRef", 208, 40, 100);
    txtTCRef->setAlignment(Qt::AlignRight);
    lblTCRefUnits = ssc::label(panel(), "lblTCRefUnits", 316, 40, 60);
    chkbxPrintTCVolume = ssc::checkBox(panel(), "chkbxPrintTCVolume", 16, 112, 300);
    watchChanges(txtTCRef);
    watchChanges(chkbxPrintTCVolume);
}

bool frmSystemSetupTemp::LoadScreen()
{
    lblTCRef->setText(LoadResString(4964));
    chkbxPrintTCVolume->setText(LoadResString(4965));
    const qint16 units = m_context.model().units.UnitsCode;
    // The units table's text; empty without a row (the range is then the Fahrenheit one).
    lblTCRefUnits->setText(UnitsOfMeasure::GetTemperatureUnit(units));
    return true;
}

void frmSystemSetupTemp::FillScreen()
{
    const JQXM1Members &m = m_context.model().jqxm1;
    txtTCRef->setText(TemperatureRules::fillText(m.TCReferenceTemperature, QLocale::system()));
    chkbxPrintTCVolume->setChecked(m.PrintTCVolume != 0);
}

bool frmSystemSetupTemp::CheckEntries()
{
    // The allowed range depends on the units text, so LoadScreen must have filled the units label
    // before an entry is checked.
    const TemperatureRules::Check c = TemperatureRules::check(txtTCRef->text(), lblTCRefUnits->text(), QLocale::system());
    // A refused entry leaves m_reference and the model as they were.
    if (!c.ok) {
        modModelessMsgBox::ModelessMsgBox(c.message, 0, QStringLiteral("Error"));
        return false;
    }
    m_reference = c.value;
    return true;
}

void frmSystemSetupTemp::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    JQXM1Members &m = m_context.model().jqxm1;
    m.PrintTCVolume = chkbxPrintTCVolume->isChecked() ? 1 : 0;
    m.TCReferenceTemperature = m_reference;
    const QStringList batch = TemperatureRules::saveBatch(m.PrintTCVolume, m_reference);
    // The first two strings of the batch are the set commands, and whatever follows them is read
    // back.
    setCommands = batch.mid(0, 2);
    readBack = batch.mid(2);
}
