#pragma once
#include "model/JQXM1Members.h"
#include "model/LiveMembers.h"
#include "model/SystemMembers.h"
#include "model/TankMembers.h"
#include <QString>

// The program's in-memory copy of what the console has told about its set-up and state. Decoders
// fill it; windows read it; it writes nothing to the database. A member keeps its last decoded
// value for the life of the program: opening another site does not clear it, except the
// collection-start reset below.
struct ConsoleSetupModel {
    IdentificationMembers identification;
    FeatureMembers features;
    UnitsMembers units;
    ShiftTextMembers shifts;
    PortDiscoveryMembers ports;
    LiveAlarmMembers liveAlarms;
    LiveTankMembers liveTanks;
    TankLimitMembers tankLimits;
    TankSetupValueMembers tankSetup;
    ChartProbeMembers charts;
    JQXM1Members jqxm1;

    // At the start of the set-up collection of a site whose set-up was never collected: clears the
    // revision texts, takes the units from the site's Units text, language 1, date format 1,
    // 12-hour times, raises bReloadSiteSetup when the site's language is not 1, and zeroes the
    // model-M2 active tank count. Every other member keeps its value.
    void collectionStartReset(const QString &siteUnits, const QString &siteLanguage);
};

// The program's one model.
ConsoleSetupModel &consoleSetupModel();
