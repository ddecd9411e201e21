#pragma once
#include "SetupScreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The reference temperature of the temperature compensation and the print switch of the
// compensated volume.
class frmSystemSetupTemp : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupTemp(SetupContext &context);

    QLabel *lblTCRef, *lblTCRefUnits;
    QLineEdit *txtTCRef;
    QCheckBox *chkbxPrintTCVolume;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    bool CheckEntries() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    double m_reference = 0; // the checked entry
};
