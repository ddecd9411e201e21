#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// What the console tells about itself (identification, features, units, shifts, port discovery).
struct IdentificationMembers {
    QString ConsoleRevisionText1; // i902 (A80: the model text)
    QString ConsoleRevisionText2; // i902
    bool M2VersionGroupFlag = false; // model-M2 version begins with 0, 1, 5 or 6; never cleared
    // bNotJqxConsole lives in the decoding context (parser::context()).
};

struct FeatureMembers {
    bool HasVarianceAnalysis = false; // i*01
    bool HasFuelManagement = false;   // i*01
};

struct UnitsMembers {
    qint16 UnitsCode = 0;                    // i505, i517
    qint16 LanguageCode = 0;                 // i505, i517
    std::array<qint16, 2> LanguageAndUnits{}; // i517: language, units
    qint16 SystemDateTimeFormat = 0;         // i50F: 3 to 6
    bool bTime24Hour = false;                // i50F code 4, 5 or 6
    bool bReloadSiteSetup = false;           // a units reply changed the language
};

struct ShiftTime {
    bool Enabled = false;
    QString Time; // the four digits as sent, or "D"
};

struct ShiftTextMembers {
    std::array<ShiftTime, 9> ShiftTimeSettings{}; // i502, entries 1 to 8
    QString DpxShiftSetting;                      // i793, 4 characters
    QString HvbText790;
    QString HvbText792;
};

struct PortDiscoveryMembers {
    std::array<qint32, 33> PortModes{}; // i531, entries 1 to 32
    qint32 DiscoveredPort = 0;          // i871
};
