#pragma once
#include "SetupScreen.h"

class QComboBox;
class QLabel;

// The console's alarm relay trigger: none, overfill or all alarms.
class frmSetUpAlarmRelay : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSetUpAlarmRelay(SetupContext &context);

    QLabel *lblAlarmRelay = nullptr;
    QComboBox *cmbAlarmRelay = nullptr;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
};
