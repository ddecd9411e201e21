/*
 * Edits the password switch and code of the two COMM ports. FillScreen shows the model's values,
 * and enablePort lets a code be typed only while its port's switch is on. On saving, CheckEntries
 * refuses unprintable codes and asks for confirmation, then BuildSaveBatch updates the model and
 * builds the commands. SaveRefusedByConsole reports the console's answer from the request engine's
 * state.
 */
#include "frmSystemSetupSecurity.h"
#include "ConsoleSetupModel.h"
#include "RequestEngine.h"
#include "SecurityRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace mb = modModelessMsgBox;
namespace ssc = SystemSetupControls;

frmSystemSetupSecurity::frmSystemSetupSecurity(SetupContext &context)
    : SetupScreen(context, 4949, "frmSystemSetupSecurity")
{
    chbxCOMM1PwdEnabled = ssc::checkBox(panel(), "chbxCOMM1PwdEnabled", 16, 24, 300);
    lblComm1Password = ssc::label(panel(), "lblComm1Password", 16, 64, 180);
    txtComm1Pwd = ssc::textBox(panel(), "txtComm1Pwd", 208, 64, 100);
    chbxCOMM2PwdEnabled = ssc::checkBox(panel(), "chbxCOMM2PwdEnabled", 16, 136, 300);
    lblComm2Password = ssc::label(panel(), "lblComm2Password", 16, 176, 180);
    txtComm2Pwd = ssc::textBox(panel(), "txtComm2Pwd", 208, 176, 100);
    for (QLineEdit *t : {txtComm1Pwd, txtComm2Pwd}) {
        t->setMaxLength(SecurityRules::kCodeLength);
        t->setEchoMode(QLineEdit::Password);
        watchChanges(t);
    }
    // clicked is emitted for the user's clicks but not for setChecked, so filling the screen does
    // not mark a change through this path.
    connect(chbxCOMM1PwdEnabled, &QCheckBox::clicked, this, [this] { enablePort(1); markChanged(); });
    connect(chbxCOMM2PwdEnabled, &QCheckBox::clicked, this, [this] { enablePort(2); markChanged(); });
}

bool frmSystemSetupSecurity::LoadScreen()
{
    chbxCOMM1PwdEnabled->setText(LoadResString(4950));
    lblComm1Password->setText(LoadResString(4951));
    chbxCOMM2PwdEnabled->setText(LoadResString(4952));
    lblComm2Password->setText(LoadResString(4953));
    return true;
}

void frmSystemSetupSecurity::enablePort(int port)
{
    // Disabling the box leaves its text in place, so switching a port off and on again brings back
    // the code typed before.
    const bool on = (port == 1 ? chbxCOMM1PwdEnabled : chbxCOMM2PwdEnabled)->isChecked();
    (port == 1 ? lblComm1Password : lblComm2Password)->setEnabled(on);
    (port == 1 ? txtComm1Pwd : txtComm2Pwd)->setEnabled(on);
}

void frmSystemSetupSecurity::FillScreen()
{
    const SecurityRules::Values v = SecurityRules::fromModel(m_context.model());
    chbxCOMM1PwdEnabled->setChecked(v.comm1.enabled);
    txtComm1Pwd->setText(v.comm1.code);
    chbxCOMM2PwdEnabled->setChecked(v.comm2.enabled);
    txtComm2Pwd->setText(v.comm2.code);
    // setChecked does not run the click handlers, so the labels and boxes are matched to the
    // switches here.
    enablePort(1);
    enablePort(2);
}

bool frmSystemSetupSecurity::CheckEntries()
{
    const SecurityRules::Values c{{chbxCOMM1PwdEnabled->isChecked(), txtComm1Pwd->text()},
                                  {chbxCOMM2PwdEnabled->isChecked(), txtComm2Pwd->text()}};
    // The result is the port number, 1 or 2, and it selects the label named in the message; 0
    // means both codes pass.
    if (const int bad = SecurityRules::firstUnprintable(c)) {
        mb::ModelessMsgBox(LoadResString(4968) + (bad == 1 ? lblComm1Password : lblComm2Password)->text(), 0,
                           QStringLiteral("Ombrix"));
        return false;
    }
    // 4 + 32 asks for Yes and No buttons with the question icon. Any answer but Yes stops the
    // save.
    return mb::ModelessMsgBox(LoadResString(5087), 4 + 32, LoadResString(850)) == mb::vbYes;
}

void frmSystemSetupSecurity::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    const SecurityRules::Values c{{chbxCOMM1PwdEnabled->isChecked(), txtComm1Pwd->text()},
                                  {chbxCOMM2PwdEnabled->isChecked(), txtComm2Pwd->text()}};
    // The model receives the form in which a switched-off port has no code, while the commands
    // below are built from the controls as they stand.
    SecurityRules::toModel(SecurityRules::saved(c), m_context.model());
    const QStringList batch = SecurityRules::saveBatch(c);
    // One set command per port comes first, then the inquiries.
    setCommands = batch.mid(0, 2);
    readBack = batch.mid(2);
}

bool frmSystemSetupSecurity::SaveRefusedByConsole() const { return m_context.engine().state().bUnknownCommand; }
