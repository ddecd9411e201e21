#pragma once
#include "SetupScreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The password switch and code of the console's COMM 1 and COMM 2 ports.
class frmSystemSetupSecurity : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupSecurity(SetupContext &context);

    QCheckBox *chbxCOMM1PwdEnabled, *chbxCOMM2PwdEnabled;
    QLabel *lblComm1Password, *lblComm2Password;
    QLineEdit *txtComm1Pwd, *txtComm2Pwd;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    bool CheckEntries() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
    // The console's last answer in the batch was its unknown-command reply.
    bool SaveRefusedByConsole() const override;

private:
    void enablePort(int port);
};
