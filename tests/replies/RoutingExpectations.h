/*
 * Holds two fixed tables that pair a reply code with the name of the decoder that must handle it,
 * one for the codes starting with "i" and one for the Model-M2 echoes. Decoders are given as text
 * and not as function pointers, so the header needs none of their declarations and a comparison
 * goes by name. Each table is built on the first call of its function and then handed out by
 * reference, so the two can be asked for in any order. When a code moves to another decoder, its
 * row here has to move with it.
 */
#pragma once
#include <QByteArray>
#include <vector>

// The routing the dispatchers must give: reply code ("i" + group + two hex digits) to decoder,
// with the sensor type where the decoder takes one.
struct ExpectedRoute {
    // Points at a string literal, so it stays valid for the whole run and may be kept. Compare the
    // text and not the pointers: == on two const char pointers compares addresses. Letters are
    // upper case after the "i", as in "i20B", and the group is not always a digit, as "iL01",
    // "iXFF" and "i*01" show.
    const char *code;
    // Written as module, dot, function, and matched as a whole, so the spelling has to agree with
    // the name the dispatcher side gives. It is no key: seven codes, from "i604" to "i629", lead
    // to tank.ParseTankLimits.
    const char *decoder;
    // Rows that leave it out get 0, which here means that the decoder takes no sensor type. The
    // seven rows of sensor.ParseSensorStatus each set their own, and it is all that tells their
    // routes apart: "i301" expects 3 and "i315" expects 28, with the same decoder name. A check of
    // the name alone would miss two of them being swapped.
    int sensorType = 0;
};

// Being inline, the function can be included by several source files without clashing definitions,
// and its static table is one object shared by them all. Codes appear once each but are not
// sorted, for instance "i234" stands before "i215", so a lookup has to scan the rows and not
// search by halves.
inline const std::vector<ExpectedRoute> &expectedComputerRoutes()
{
    // The decoder cannot be worked out from the group or from neighbouring codes, which is why
    // each code has a row of its own. "i315" goes to the sensor status decoder, but "i319" goes to
    // modMiscParsing and "i31B" to device. "i795" to "i797" belong to JQXM1SetUpCommands, while
    // "i798" and "i799" go to system. For the line shutdown replies, "i784" and "i7A4" are codes
    // and "i785" and "i7A5" are rates, so one digit changes the decoder.
    static const std::vector<ExpectedRoute> routes = {
        {"i101", "system.ParseSystemStatus"}, {"i111", "system.ParsePriorityAlarmHistory"},
        {"i112", "system.ParseNonPriorityAlarmHistory"}, {"i113", "system.ParseActiveAlarms"},
        {"i201", "tank.ParseInventoryReport"}, {"i202", "delivery.ParseDeliveryReport"},
        {"i203", "tank.ParseTankLeakTest203"}, {"i204", "tank.ParseShiftInventoryReport"},
        {"i205", "tank.ParseTankStatusReport"}, {"i207", "tank.ParseTankLeakTest207"},
        {"i208", "tank.ParseTankLeakTest208"}, {"i20B", "delivery.ParseAdjustedDeliveryReport"},
        {"i214", "tank.ParseMassDensityInventoryReport"}, {"i234", "tank.ParseMassDensityInventoryReport234"},
        {"i215", "delivery.ParseMassDensityDeliveryReport"}, {"i235", "delivery.ParseMassDensityDeliveryReport235"},
        {"i217", "tank.ParseTankProfiles"}, {"i219", "tank.ParseChartFormatFlag"},
        {"i301", "sensor.ParseSensorStatus", 3}, {"i306", "sensor.ParseSensorStatus", 4},
        {"i311", "sensor.ParseSensorStatus", 7}, {"i315", "sensor.ParseSensorStatus", 28},
        {"i341", "sensor.ParseSensorStatus", 8}, {"i346", "sensor.ParseSensorStatus", 12},
        {"i34B", "sensor.ParseSensorStatus", 13},
        {"i319", "modMiscParsing.ParseZorvSumpLeakTests"}, {"i31B", "device.ParseZorvSensorStatus"},
        {"i351", "lineleak.ParseGEXDTestResults"}, {"i373", "lineleak.ParseLineTestResults373"},
        {"i374", "lineleak.ParseLineTestResults374"}, {"i383", "lineleak.ParseQEXDTestResults"},
        {"i388", "lineleak.ParseWQEXDTestResults"},
        {"i391", "tank.ParseTankerLoadReport"}, {"i392", "tank.ParseTankerLoadReport392"},
        {"i502", "system.ParseShiftTimes"}, {"i503", "system.ParseHeaderLine"},
        {"i505", "system.ParseSystemUnits"}, {"i517", "system.ParseSystemUnits517"},
        {"i50F", "system.ParseSystemType50F"},
        {"i521", "system.ParseCommModuleConfiguration"}, {"i522", "system.ParseCommModuleLabels"},
        {"i531", "system.ParseCommPortETX531"}, {"i537", "system.ParseDisplayETX"},
        {"i538", "system.ParseComputerETX"},
        {"i545", "system.ParseMassDensityFlag545"}, {"i560", "system.ParseMassDensityFlag"},
        {"i5BF", "modParseCustomLabels.ParseCustomAlarmLabels"},
        {"i50C", "JQXM1SetUpCommands.ParsePrinter50C"}, {"i50D", "JQXM1SetUpCommands.ParseTemperature50D"},
        {"i50E", "JQXM1SetUpCommands.ParseTemperature50E"}, {"i511", "JQXM1SetUpCommands.ParseAutoPrint511"},
        {"i512", "JQXM1SetUpCommands.ParseAutoPrint512"}, {"i514", "JQXM1SetUpCommands.ParseEuroProtocol514"},
        {"i51A", "JQXM1SetUpCommands.ParseDaylightSavingSwitch"}, {"i51B", "JQXM1SetUpCommands.ParseDaylightSaving"},
        {"i51F", "JQXM1SetUpCommands.ParseEuroProtocol51F"}, {"i523", "JQXM1SetUpCommands.ParseAutoDialPhoneNumber"},
        {"i526", "JQXM1SetUpCommands.ParseAutoDial526"}, {"i527", "JQXM1SetUpCommands.ParseAutoDial527"},
        {"i52C", "JQXM1SetUpCommands.ParseAutoDialAlarms"}, {"i536", "JQXM1SetUpCommands.ParseSecurityCodes"},
        {"i544", "JQXM1SetUpCommands.ParseAutoPrint544"}, {"i55C", "JQXM1SetUpCommands.ParseAlarmRelay"},
        {"i601", "tank.ParseTankConfiguration"}, {"i602", "tank.ParseTankProductLabels"},
        {"i603", "tank.ParseTankProductCodes"},
        {"i604", "tank.ParseTankLimits"}, {"i607", "tank.ParseTankLimits"}, {"i621", "tank.ParseTankLimits"},
        {"i622", "tank.ParseTankLimits"}, {"i623", "tank.ParseTankLimits"}, {"i628", "tank.ParseTankLimits"},
        {"i629", "tank.ParseTankLimits"},
        {"i606", "tank.ParseTankCharts"}, {"i609", "tank.ParseThermalCoefficients"},
        {"i61E", "tank.ParseEnteredDensities"},
        {"i608", "tank.ParseTankSetup608"}, {"i60C", "tank.ParseTankSetup60C"}, {"i60D", "tank.ParseTankSetup60D"},
        {"i610", "tank.ParseTankSetup610"}, {"i615", "tank.ParseTankSetup615"}, {"i61A", "tank.ParseTankSetup61A"},
        {"i624", "tank.ParseTankSetup624"}, {"i62A", "tank.ParseTankSetup62A"}, {"i62D", "tank.ParseTankSetup62D"},
        {"i62F", "tank.ParseTankSetup62F"}, {"i636", "tank.ParseTankSetup636"}, {"i638", "tank.ParseTankSetup638"},
        {"i611", "tank.ParseTankTestSchedule"}, {"i612", "tank.ParseManifoldedTanks"},
        {"i61D", "tank.ParseManifoldedTanks"},
        {"i60B", "JQXM1SetUpCommands.ParseTankSetup60B"}, {"i633", "JQXM1SetUpCommands.ParseEuroProtocol633"},
        {"i63B", "tank.ParseFiftyPointCharts"},
        {"i701", "device.ParseDeviceConfiguration"}, {"i706", "device.ParseDeviceConfiguration"},
        {"i711", "device.ParseDeviceConfiguration"}, {"i721", "device.ParseDeviceConfiguration"},
        {"i741", "device.ParseDeviceConfiguration"}, {"i746", "device.ParseDeviceConfiguration"},
        {"i74B", "device.ParseDeviceConfiguration"}, {"i751", "device.ParseDeviceConfiguration"},
        {"i781", "device.ParseDeviceConfiguration"}, {"i7A1", "device.ParseDeviceConfiguration"},
        {"i702", "device.ParseDeviceLabels"}, {"i707", "device.ParseDeviceLabels"},
        {"i712", "device.ParseDeviceLabels"}, {"i722", "device.ParseDeviceLabels"},
        {"i742", "device.ParseDeviceLabels"}, {"i747", "device.ParseDeviceLabels"},
        {"i74C", "device.ParseDeviceLabels"}, {"i760", "device.ParseDeviceLabels"},
        {"i782", "device.ParseDeviceLabels"}, {"i7A2", "device.ParseDeviceLabels"},
        {"i72E", "device.ParseZorvSensorLabels"}, {"i72F", "device.ParseZorvSensorConfiguration"},
        {"i752", "lineleak.ParseLineShutdownRates"}, {"i785", "lineleak.ParseLineShutdownRates"},
        {"i7A5", "lineleak.ParseLineShutdownRates"},
        {"i757", "lineleak.ParseLineShutdownCodes"}, {"i784", "lineleak.ParseLineShutdownCodes"},
        {"i7A4", "lineleak.ParseLineShutdownCodes"},
        {"i790", "system.ParseHvbText790"}, {"i792", "system.ParseHvbText792"},
        {"i793", "system.ParseShiftSetting793"},
        {"i795", "JQXM1SetUpCommands.ParseDPXReport795"}, {"i796", "JQXM1SetUpCommands.ParseDPXReport796"},
        {"i797", "JQXM1SetUpCommands.ParseDPXReport797"},
        {"i798", "system.ParseDPXThreshold"}, {"i799", "system.ParseDPXOffset"},
        {"i801", "device.ParseInputConfiguration"}, {"i802", "device.ParseInputLabels"},
        {"i806", "device.ParseRelayConfiguration"}, {"i807", "device.ParseRelayLabels"},
        {"i871", "system.ParseCommPortETX871"},
        {"i881", "JQXM1SetUpCommands.ParseCommPort881"}, {"i883", "JQXM1SetUpCommands.ParseLanguage"},
        {"i884", "JQXM1SetUpCommands.ParseCommPort884"}, {"i885", "JQXM1SetUpCommands.ParseModem885"},
        {"i886", "JQXM1SetUpCommands.ParseAdvancedComm886"}, {"i88A", "JQXM1SetUpCommands.ParseCommType"},
        {"i88B", "JQXM1SetUpCommands.ParsePrinter88B"}, {"i88C", "JQXM1SetUpCommands.ParseAdvancedComm88C"},
        {"i902", "system.ParseSystemRevision"}, {"i905", "system.ParseSystemFeatures905"},
        {"i907", "system.ParseSoftwareVersion"},
        {"iA01", "tank.ParseMassDensitySetup"}, {"iA02", "tank.ParseTankDiagnosticsA02"},
        {"iA12", "tank.ParseTankDiagnosticsA12"}, {"iA30", "tank.ParseTankDiagnosticsA30"},
        {"iB35", "device.ParseVantroSensorTypes"}, {"iB38", "device.ParseVacSensorDiag"},
        {"iC01", "dpx.ParseDPXReportByCode"}, {"iC03", "dpx.ParseDPXReportByCode"},
        {"iC05", "dpx.ParseDPXReportByCode"}, {"iC07", "dpx.ParseDPXReportByCode"},
        {"iL01", "device.ParseLineConfiguration"}, {"iL02", "device.ParseLineLabels"},
        {"iL05", "tank.ParseLineManifolds"},
        {"iP01", "device.ParsePumpConfiguration"}, {"iP02", "device.ParsePumpLabels"},
        {"iS51", "device.ParseLinePressureConfiguration"}, {"iS53", "device.ParseLinePressureLabels"},
        {"iSA1", "device.ParseLinePressureStatus"},
        {"iV49", "modParseISD.ParseHoseLabels"}, {"iV4A", "modParseISD.ParseHoses"},
        {"iXFF", "tank.ParseTankChartXFF"}, {"i*01", "system.ParseFeatureBits"},
    };
    // The table lives until the program ends, so callers can hold the reference and need no copy.
    return routes;
}

// Model-M2 echoes and their decoders.
inline const std::vector<ExpectedRoute> &expectedM2Routes()
{
    // These keys are three characters without the leading "i", so none can be mistaken for a key
    // of the other table. The last character is mostly 0, but "A31" to "A38" differ only there,
    // and all eight lead to the one tank set-up decoder; a dispatcher that looked at the first two
    // characters alone could not tell them from "A30", which is the header. No row sets a sensor
    // type, not even the sensor reply "AD0", so the field is 0 throughout.
    static const std::vector<ExpectedRoute> routes = {
        {"1A0", "system.ParseM2SystemStatus"}, {"1E0", "system.ParseM2Alarms"},
        {"140", "system.ParseM2AlarmHistory"}, {"1G0", "system.ParseM2SensorAlarmHistory"},
        {"100", "tank.ParseM2InventoryReport"}, {"150", "delivery.ParseM2DeliveryReport"},
        {"A80", "system.ParseM2Identification"}, {"A30", "system.ParseM2Header"},
        {"A31", "tank.ParseM2TankSetup"}, {"A32", "tank.ParseM2TankSetup"}, {"A33", "tank.ParseM2TankSetup"},
        {"A34", "tank.ParseM2TankSetup"}, {"A35", "tank.ParseM2TankSetup"}, {"A36", "tank.ParseM2TankSetup"},
        {"A37", "tank.ParseM2TankSetup"}, {"A38", "tank.ParseM2TankSetup"},
        {"AD0", "device.ParseM2Sensors"},
    };
    return routes;
}
