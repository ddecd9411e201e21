#pragma once
// A site in memory for the tank picture tests: the current site, its tank set-up arrays and the
// live values, as the site window's start-up leaves them (every value not yet reported: -1).
#include "ConsoleSetupModel.h"
#include "decoders/InventoryDecoders.h"
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"

class TankPictureTest : public OmbrixTest {
protected:
    TankPictureTest() { openDatabase = false; }
    void resetProgramState() override { replies::ResetState(); }

    static decoders::tank::LiveTankValueTable &live() { return decoders::tank::LiveTankValues(); }
    static TankSetupArrayTable &setup() { return TankSetupArrays(); }

    // n tank positions, every value absent, as the site window's start-up marks them.
    static void site(int n)
    {
        CurrentSite().TankCount = n;
        for (std::size_t t = 1; t <= 32; ++t) {
            auto &v = live();
            v.Volume[t] = v.Ullage[t] = v.TCVolume[t] = v.Height[t] = -1;
            v.WaterVolume[t] = v.WaterHeight[t] = v.Temperature[t] = -1;
            auto &s = setup();
            s.TankCapacity[t] = s.TankDiameter[t] = -1;
            s.TankMaxProduct[t] = s.TankHighProduct[t] = s.TankOverfillLimit[t] = -1;
            s.TankDeliveryLimit[t] = s.TankLowProduct[t] = -1;
            s.TankActiveFlag[t] = 1;
        }
    }

    // Tank t active in a style, with its label and everyday values.
    static void tank(int t, int style, const QString &label = QStringLiteral("  Unleaded  "))
    {
        const std::size_t i = std::size_t(t);
        auto &s = setup();
        s.TankActiveFlag[i] = 2;
        s.TankGraphicsStyle[i] = style;
        s.TankLabel[i] = label;
        auto &v = live();
        v.Volume[i] = 5000;
        v.Ullage[i] = 5000;
        v.TCVolume[i] = 4980;
        v.Height[i] = 45.5;
        v.Temperature[i] = 15.25;
    }

    static void limits(int t)
    {
        const std::size_t i = std::size_t(t);
        auto &s = setup();
        s.TankMaxProduct[i] = 9500;
        s.TankHighProduct[i] = 9000;
        s.TankOverfillLimit[i] = 9800;
        s.TankDeliveryLimit[i] = 2000;
        s.TankLowProduct[i] = 500;
        s.TankCapacity[i] = 10000;
        s.TankDiameter[i] = 96;
    }

    // Mass and density for tank t: a console of type "3" with version "5" and a density probe;
    // "5" is below "25B" as a version text.
    static void densityProbe(int t, int massDensity)
    {
        CurrentSite().EquipmentType = QStringLiteral("3");
        CurrentSite().SoftwareVersion = QStringLiteral("5");
        CurrentSite().MassDensity = massDensity;
        consoleSetupModel().charts.ProbeConfig[std::size_t(t)].ProbeId = QStringLiteral("D041");
        live().Mass[std::size_t(t)] = 3.25;
        live().Density[std::size_t(t)] = 0.75;
        live().TCDensity[std::size_t(t)] = 0.8;
    }
};
