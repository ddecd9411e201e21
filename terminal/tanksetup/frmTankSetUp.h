#pragma once
#include "IEEEConvert.h"
#include "TankValuesScreen.h"
#include <memory>

// TANK SETUP: label, size, profile, coefficients, tilt, float, fixed label, meter data and
// manifolds of each configured tank.
class frmTankSetUp : public TankValuesScreen {
    Q_OBJECT
public:
    explicit frmTankSetUp(SetupContext &context);
    bool holdsConverter() const { return m_convert != nullptr; }

protected:
    void Form_Unload() override;

private:
    std::unique_ptr<IEEEConvert> m_convert;
};
