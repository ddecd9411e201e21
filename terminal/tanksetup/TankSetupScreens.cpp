/*
 * Defines two show-only tank screens by the arguments they hand to TankValuesScreen, which does
 * the selecting and showing for both. The registration function adds one factory for each screen
 * name, and a factory builds a new screen for the context it is given.
 */
#include "SetupScreens.h"
#include "TankSetupText.h"
#include "frmSetupTankTest.h"
#include "frmTankLimits.h"
#include "frmTankSetUp.h"

frmTankSetUp::frmTankSetUp(SetupContext &context)
    : TankValuesScreen(context, 5031, "frmTankSetUp", &TankSetupText::SetUpLines, 32, false),
      m_convert(std::make_unique<IEEEConvert>())
{
}

void frmTankSetUp::Form_Unload()
{
    m_convert.reset();
    TankValuesScreen::Form_Unload();
}

// The last argument is true here, so this screen refuses to open without a configured tank, while
// the set-up screen opens with an empty selector.
frmTankLimits::frmTankLimits(SetupContext &context)
    : TankValuesScreen(context, 5032, "frmTankLimits", &TankSetupText::LimitLines, 32, true),
      m_convert(std::make_unique<IEEEConvert>())
{
}

void frmTankLimits::Form_Unload()
{
    m_convert.reset();
    TankValuesScreen::Form_Unload();
}

// The screens of the tank setup menu.
void registerTankSetupScreens(SetupScreens &screens)
{
    screens.add(QStringLiteral("frmTankSetUp"), [](SetupContext &c) { return new frmTankSetUp(c); });
    screens.add(QStringLiteral("frmTankLimits"), [](SetupContext &c) { return new frmTankLimits(c); });
    screens.add(QStringLiteral("frmSetupTankTest"), [](SetupContext &c) { return new frmSetupTankTest(c); });
}
