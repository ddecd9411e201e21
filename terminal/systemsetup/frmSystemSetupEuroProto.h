#pragma once
#include "SetupScreen.h"

class QCheckBox;
class QComboBox;
class QLabel;

// H-protocol format, euro protocol prefix, stick height offset and leak test report format.
class frmSystemSetupEuroProto : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupEuroProto(SetupContext &context);

    QLabel *lblHProtocolFormat, *lblEuroProtocolFormat, *lblLeakTestFormat;
    QComboBox *cmbHProtocolFormat, *cmbEuroProtocolPrefix, *cmbLeakTestFormat;
    QCheckBox *chkbxStickHeightOffset;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
};
