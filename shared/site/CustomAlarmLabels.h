#pragma once
#include <QString>
#include <array>

// One custom alarm label of the console.
struct CustomAlarmLabel {
    int DeviceType = 0;   // the alarm category; 0 marks an empty element
    int AlarmType = 0;
    int DeviceNumber = 0; // 0 matches any device of the type
    int LED = 0;          // flags: -1 yes, 0 no
    int PRINTOUT = 0;
    int LCD = 0;
    int BEEP = 0;
    QString Text;         // up to 19 characters
};

inline constexpr int kCustomAlarmLabelCount = 320;
// Elements 1..320 used.
using CustomAlarmLabelTable = std::array<CustomAlarmLabel, kCustomAlarmLabelCount + 1>;

CustomAlarmLabelTable &CustomAlarmLabels();
// The character set of the site's texts (0 until SiteSEtupADOR::SetSiteCharset runs).
int &SiteCharset();
