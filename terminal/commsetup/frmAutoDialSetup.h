#pragma once
#include "SetupScreen.h"

class QLabel;
class QLineEdit;
class QSpinBox;

// The number the console dials out on, its retries and the minutes between them, for the port
// nAutoDialPort. Both spinners wrap around at their bounds.
class frmAutoDialSetup : public SetupScreen {
    Q_OBJECT
public:
    explicit frmAutoDialSetup(SetupContext &context);

    QLabel *lblPhoneNumber = nullptr, *lblRetries = nullptr, *lblNumRetries = nullptr;
    QLabel *lblRetryDelay = nullptr, *lblRetryDelayVal = nullptr, *lblRetryDelayUnits = nullptr;
    QLineEdit *txtPhoneNumber = nullptr;
    QSpinBox *udRetries = nullptr, *udRetryDelay = nullptr;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    bool CheckEntries() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
};
