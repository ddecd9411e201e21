/*
 * Edits the display language, the units and the serial output language. The language lists depend
 * on the console type, so FillScreen asks LanguageRules for positions that suit the type, and
 * saving goes back from the chosen text to the language value. BuildSaveBatch also remembers the
 * language it sends, which SavedMessage later compares with the model.
 */
#include "frmSystemSetupLangugage.h"
#include "ConsoleSetupModel.h"
#include "LanguageRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include <QComboBox>
#include <QLabel>

namespace ssc = SystemSetupControls;

frmSystemSetupLangugage::frmSystemSetupLangugage(SetupContext &context)
    : SetupScreen(context, 4858, "frmSystemSetupLangugage")
{
    lblSystemLanguage = ssc::label(panel(), "lblSystemLanguage", 16, 32, 180);
    lblUnits = ssc::label(panel(), "lblUnits", 16, 96, 180);
    lblSerialLanguage = ssc::label(panel(), "lblSerialLanguage", 16, 160, 180);
    cmbbxSystemLanguage = ssc::list(panel(), "cmbbxSystemLanguage", 208, 32, 180);
    cmbbxSystemUnits = ssc::list(panel(), "cmbbxSystemUnits", 208, 96, 180);
    cmbbxSystemSerialLanguage = ssc::list(panel(), "cmbbxSystemSerialLanguage", 208, 160, 180);
    for (QComboBox *list : {cmbbxSystemLanguage, cmbbxSystemUnits, cmbbxSystemSerialLanguage}) {
        watchChanges(list);
        swallowTypedKeys(list);
    }
}

bool frmSystemSetupLangugage::LoadScreen()
{
    lblSystemLanguage->setText(LoadResString(4859));
    lblUnits->setText(LoadResString(4860));
    lblSerialLanguage->setText(LoadResString(4861));
    // FillScreen works out its positions with the same console type; lists built for another type
    // could put a different language at a position.
    const bool typeC = m_context.bConsoleTypeC();
    const auto fillList = [](QComboBox *list, const QList<int> &texts) {
        list->clear();
        for (int t : texts) list->addItem(LoadResString(t));
    };
    fillList(cmbbxSystemLanguage, LanguageRules::systemLanguageTexts(typeC));
    fillList(cmbbxSystemUnits, LanguageRules::unitsTexts());
    fillList(cmbbxSystemSerialLanguage, LanguageRules::serialLanguageTexts(typeC));
    return true;
}

void frmSystemSetupLangugage::FillScreen()
{
    ConsoleSetupModel &m = m_context.model();
    LanguageRules::Values v = LanguageRules::fromModel(m);
    const LanguageRules::Positions p = LanguageRules::fill(v, m_context.bConsoleTypeC());
    // Any change fill makes to the values is written back, so the model agrees with what the lists
    // show.
    LanguageRules::toModel(v, m);
    cmbbxSystemLanguage->setCurrentIndex(p.system);
    cmbbxSystemUnits->setCurrentIndex(p.units);
    cmbbxSystemSerialLanguage->setCurrentIndex(p.serial);
}

void frmSystemSetupLangugage::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    ConsoleSetupModel &m = m_context.model();
    LanguageRules::Values v = LanguageRules::fromModel(m);
    // The text identifies the language because its position can differ between console types. The
    // model's present value is passed along with it.
    v.systemLanguage = LanguageRules::systemLanguageOfText(cmbbxSystemLanguage->currentText(), v.systemLanguage);
    v.serialLanguage = LanguageRules::serialLanguageOfText(cmbbxSystemSerialLanguage->currentText(), v.serialLanguage);
    // The units are stored from 1 while list positions start at 0, so the first entry is saved as
    // 1.
    v.systemUnits = qint16(cmbbxSystemUnits->currentIndex() + 1);
    LanguageRules::toModel(v, m);
    // Kept apart from the model, whose language may have changed by the time SavedMessage runs.
    m_sentLanguage = v.systemLanguage;
    const QStringList batch = LanguageRules::saveBatch(v);
    // The first two entries of the batch are the set commands; everything after them is read-back.
    setCommands = batch.mid(0, 2);
    readBack = batch.mid(2);
}

int frmSystemSetupLangugage::SavedMessage()
{
    // Meaningful only after BuildSaveBatch, since the sent language is 0 until then.
    return LanguageRules::doneMessage(m_sentLanguage, LanguageRules::fromModel(m_context.model()).systemLanguage);
}
