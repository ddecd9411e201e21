/*
 * Edits the protocol formats, the stick height offset and the leak test format through
 * EuroProtocolRules. LoadScreen supplies the texts and list entries, FillScreen moves the model's
 * values into the controls, and BuildSaveBatch reads the controls back into commands. The list
 * positions themselves are the values exchanged with the rules, so the order of the entries
 * matters.
 */
#include "frmSystemSetupEuroProto.h"
#include "EuroProtocolRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace ssc = SystemSetupControls;

frmSystemSetupEuroProto::frmSystemSetupEuroProto(SetupContext &context)
    : SetupScreen(context, 4954, "frmSystemSetupEuroProto")
{
    lblHProtocolFormat = ssc::label(panel(), "lblHProtocolFormat", 16, 24, 200);
    cmbHProtocolFormat = ssc::list(panel(), "cmbHProtocolFormat", 232, 24, 160);
    lblEuroProtocolFormat = ssc::label(panel(), "lblEuroProtocolFormat", 16, 80, 200);
    cmbEuroProtocolPrefix = ssc::list(panel(), "cmbEuroProtocolPrefix", 232, 80, 160);
    chkbxStickHeightOffset = ssc::checkBox(panel(), "chkbxStickHeightOffset", 16, 136, 300);
    lblLeakTestFormat = ssc::label(panel(), "lblLeakTestFormat", 16, 192, 200);
    cmbLeakTestFormat = ssc::list(panel(), "cmbLeakTestFormat", 232, 192, 160);
    for (QComboBox *list : {cmbHProtocolFormat, cmbEuroProtocolPrefix, cmbLeakTestFormat}) {
        watchChanges(list);
        swallowTypedKeys(list);
    }
    watchChanges(chkbxStickHeightOffset);
}

bool frmSystemSetupEuroProto::LoadScreen()
{
    lblHProtocolFormat->setText(LoadResString(4955));
    lblEuroProtocolFormat->setText(LoadResString(4956));
    chkbxStickHeightOffset->setText(LoadResString(4957));
    lblLeakTestFormat->setText(LoadResString(4981));
    const auto fillList = [](QComboBox *list, int first, int second) {
        // Clearing first keeps the list at two entries if the screen is loaded again.
        list->clear();
        list->addItems({LoadResString(first), LoadResString(second)});
    };
    // The lists need their entries before FillScreen runs, because a combo box cannot select a
    // position it does not have.
    fillList(cmbHProtocolFormat, 4958, 4959);
    fillList(cmbEuroProtocolPrefix, 4960, 4961);
    fillList(cmbLeakTestFormat, 4982, 4983);
    return true;
}

void frmSystemSetupEuroProto::FillScreen()
{
    EuroProtocolRules::Values v = EuroProtocolRules::fromModel(m_context.model());
    const EuroProtocolRules::Controls c = EuroProtocolRules::fill(v);
    // The values go back to the model after fill has worked on them, so whatever fill changes in v
    // is kept there too.
    EuroProtocolRules::toModel(v, m_context.model());
    chkbxStickHeightOffset->setChecked(c.stickHeightOffset);
    cmbHProtocolFormat->setCurrentIndex(c.hProtocolFormat);
    cmbEuroProtocolPrefix->setCurrentIndex(c.euroProtocolPrefix);
    cmbLeakTestFormat->setCurrentIndex(c.leakTestFormat);
}

void frmSystemSetupEuroProto::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    // The values are matched to the members of Controls by position, so this order must follow the
    // struct's declaration.
    const EuroProtocolRules::Controls c{cmbHProtocolFormat->currentIndex(), cmbEuroProtocolPrefix->currentIndex(),
                                        chkbxStickHeightOffset->isChecked(), cmbLeakTestFormat->currentIndex()};
    const QStringList batch = EuroProtocolRules::saveBatch(c);
    // The first four entries are taken as set commands and the rest as read-back inquiries; a
    // change to the number or order of entries in saveBatch must be matched here.
    setCommands = batch.mid(0, 4);
    readBack = batch.mid(4);
}
