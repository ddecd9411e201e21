#pragma once
#include "IEEEConvert.h"
#include "TankValuesScreen.h"
#include <memory>

// TANK ALARM LIMITS: the product and water limits, delivery values and leak test alarms of each
// configured tank; refuses to open without one.
class frmTankLimits : public TankValuesScreen {
    Q_OBJECT
public:
    explicit frmTankLimits(SetupContext &context);
    bool holdsConverter() const { return m_convert != nullptr; }

protected:
    void Form_Unload() override;

private:
    std::unique_ptr<IEEEConvert> m_convert;
};
