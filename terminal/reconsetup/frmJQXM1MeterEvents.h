#pragma once
#include "SetupScreen.h"
#include <array>

class QLabel;

// The last five meter events the console reports, one a row.
class frmJQXM1MeterEvents : public SetupScreen {
    Q_OBJECT
public:
    explicit frmJQXM1MeterEvents(SetupContext &context);

    // Element 0 of each column is its head, 1..5 the rows.
    std::array<QLabel *, 6> lblTime{}, lblStatus{}, lblFuelPos{}, lblMeter{}, lblDispenser{}, lblVolume{};

protected:
    bool LoadScreen() override;
    void FillScreen() override;
};
