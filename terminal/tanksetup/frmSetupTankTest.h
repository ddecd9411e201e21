#pragma once
#include "TankValuesScreen.h"

// TANK TEST SETUP: quick mode and the leak test schedule of each configured tank of 1 to 6;
// refuses to open without one.
class frmSetupTankTest : public TankValuesScreen {
    Q_OBJECT
public:
    explicit frmSetupTankTest(SetupContext &context);
};
