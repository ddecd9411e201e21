// Computer-format routing: group character and function code to the decoder entry point.
#include "Routing.h"
#include "ConsoleSetupModel.h"
#include "decoders/AlarmStatusDecoders.h"
#include "decoders/DeliveryDecoders.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/JQXM1SetUpCommands.h"
#include "decoders/LineLeakDecoders.h"
#include "decoders/SensorDeviceDecoders.h"
#include "decoders/SystemSetupDecoders.h"
#include "decoders/TankChartDecoders.h"
#include "decoders/TankConfigDecoders.h"
#include "decoders/TankLeakTestDecoders.h"
#include "decoders/TankSetupDecoders.h"
#include "decoders/TankerLoadDecoders.h"
#include <array>

namespace parser::routing {
namespace {

using namespace decoders;

// Finds the decoder for a computer-format reply from its group character and function code. The
// entry list pairs the two with a plain function that asks notify first and then runs the decoder
// with the parts of the Call it needs. The first lookup spreads that list into a dense table, one
// row per group and one column per code, which is not changed afterwards. A lookup runs nothing:
// it hands back a function pointer, or null where no decoder is listed, and leaves building the
// Call and invoking it to the caller.
struct Entry {
    char group;
    // The two characters after the group read as one hexadecimal number: i111 is group '1', code
    // 0x11. Eight bits match the 256 columns of a table row, so an entry's code cannot run past
    // the row.
    quint8 code;
    // A bare function pointer, so an entry's lambda must not capture; whatever it needs at run
    // time has to come from the Call or from global state.
    Invoker invoke;
};

// k: the call. Each entry names its decoder as "module.Routine" for the observer.
#define R(g, c, mod, fn, ...) Entry{g, c, [](const Call &k) { if (notify(#mod "." #fn, k)) mod::fn(__VA_ARGS__); }}
// The arguments handed to R are pasted into the lambda's body, so they may name k and are
// evaluated at each call, after notify has agreed. That is why the '6' 0x3B entry sees the chart
// format in force when the reply is decoded, not the one at table construction. The observer's
// name is made from the same two tokens as the call, so renaming a decoder also changes the name
// the observer gets.
#define RE(g, c, mod, fn) R(g, c, mod, fn, k.reply, k.end)
// For decoders that take the display flag, which goes first in their parameter list.
#define RD(g, c, mod, fn) R(g, c, mod, fn, k.display, k.reply, k.end)
// Adds the function code for decoders shared by several codes: ParseTankLimits is listed under
// seven codes and needs k.code to tell which one it is reading.
#define RDC(g, c, mod, fn) R(g, c, mod, fn, k.display, k.reply, k.end, k.code)
#define REC(g, c, mod, fn) R(g, c, mod, fn, k.reply, k.end, k.code)
// The seven sensor entries share one decoder and one observer name, so the type is what tells them
// apart, both for notify and for the decoder. It must be a constant, since the lambda captures
// nothing: SENSOR('3', 0x15, 28) passes 28 to both. The other entries leave notify's sensorType at
// 0.
#define SENSOR(g, c, type) Entry{g, c, [](const Call &k) { if (notify("sensor.ParseSensorStatus", k, type)) sensor::ParseSensorStatus(k.reply, k.end, type); }}

// Two different replies arrive under group '5', code 0x01, and a table slot holds one function, so
// this one chooses by the command text in the reply.
void route501(const Call &k)
{
    // The search covers the whole reply and is case-sensitive, so an echo written "I50100" matches
    // neither test. In that case no decoder runs and the observer is not told of the call.
    if (k.reply.contains("i50100")) {
        if (notify("JQXM1SetUpCommands.ParseSystemDateTime", k)) JQXM1SetUpCommands::ParseSystemDateTime(k.reply, k.end);
    } else if (k.reply.contains("i5G100")) {
        if (notify("system.ParseContactLabels", k)) system::ParseContactLabels(k.reply, k.end);
    }
}

// Order matters only for a repeated group and code: the table is filled from top to bottom, so the
// later entry would silently replace the earlier one. A new entry's group character must also
// stand in kGroups, because the table constructor uses its row number without checking it.
const Entry kEntries[] = {
    // alarms and status
    RD('1', 0x01, system, ParseSystemStatus),
    RE('1', 0x11, system, ParsePriorityAlarmHistory),
    RE('1', 0x12, system, ParseNonPriorityAlarmHistory),
    RD('1', 0x13, system, ParseActiveAlarms),
    // tanks: inventory, deliveries, leak tests
    R('2', 0x01, tank, ParseInventoryReport, k.display, k.item, k.reply, k.end),
    RE('2', 0x02, delivery, ParseDeliveryReport),
    RE('2', 0x03, tank, ParseTankLeakTest203),
    R('2', 0x04, tank, ParseShiftInventoryReport, k.reply),
    RE('2', 0x05, tank, ParseTankStatusReport),
    RE('2', 0x07, tank, ParseTankLeakTest207),
    RE('2', 0x08, tank, ParseTankLeakTest208),
    RE('2', 0x0B, delivery, ParseAdjustedDeliveryReport),
    R('2', 0x14, tank, ParseMassDensityInventoryReport, k.display, k.item, k.reply, k.end),
    R('2', 0x34, tank, ParseMassDensityInventoryReport234, k.display, k.item, k.reply, k.end),
    RE('2', 0x15, delivery, ParseMassDensityDeliveryReport),
    RE('2', 0x35, delivery, ParseMassDensityDeliveryReport235),
    RE('2', 0x17, tank, ParseTankProfiles),
    RE('2', 0x19, tank, ParseChartFormatFlag),
    // sensors and line tests
    SENSOR('3', 0x01, 3), SENSOR('3', 0x06, 4), SENSOR('3', 0x11, 7), SENSOR('3', 0x15, 28),
    SENSOR('3', 0x41, 8), SENSOR('3', 0x46, 12), SENSOR('3', 0x4B, 13),
    RE('3', 0x19, modMiscParsing, ParseZorvSumpLeakTests),
    RE('3', 0x1B, device, ParseZorvSensorStatus),
    RE('3', 0x51, lineleak, ParseGEXDTestResults),
    RE('3', 0x73, lineleak, ParseLineTestResults373),
    RE('3', 0x74, lineleak, ParseLineTestResults374),
    RE('3', 0x83, lineleak, ParseQEXDTestResults),
    RE('3', 0x88, lineleak, ParseWQEXDTestResults),
    RE('3', 0x91, tank, ParseTankerLoadReport),
    RE('3', 0x92, tank, ParseTankerLoadReport392),
    // system set-up
    Entry{'5', 0x01, route501},
    R('5', 0x02, system, ParseShiftTimes, k.reply),
    R('5', 0x03, system, ParseHeaderLine, k.display, k.reply, k.end, k.item),
    RD('5', 0x05, system, ParseSystemUnits),
    RD('5', 0x17, system, ParseSystemUnits517),
    RE('5', 0x0F, system, ParseSystemType50F),
    RE('5', 0x21, system, ParseCommModuleConfiguration),
    RE('5', 0x22, system, ParseCommModuleLabels),
    RD('5', 0x31, system, ParseCommPortETX531),
    RD('5', 0x37, system, ParseDisplayETX),
    RD('5', 0x38, system, ParseComputerETX),
    RD('5', 0x45, system, ParseMassDensityFlag545),
    RD('5', 0x60, system, ParseMassDensityFlag),
    RE('5', 0xBF, modParseCustomLabels, ParseCustomAlarmLabels),
    RE('5', 0x0C, JQXM1SetUpCommands, ParsePrinter50C),
    RE('5', 0x0D, JQXM1SetUpCommands, ParseTemperature50D),
    RE('5', 0x0E, JQXM1SetUpCommands, ParseTemperature50E),
    RE('5', 0x11, JQXM1SetUpCommands, ParseAutoPrint511),
    RE('5', 0x12, JQXM1SetUpCommands, ParseAutoPrint512),
    RE('5', 0x14, JQXM1SetUpCommands, ParseEuroProtocol514),
    RE('5', 0x1A, JQXM1SetUpCommands, ParseDaylightSavingSwitch),
    RE('5', 0x1B, JQXM1SetUpCommands, ParseDaylightSaving),
    RE('5', 0x1F, JQXM1SetUpCommands, ParseEuroProtocol51F),
    RE('5', 0x23, JQXM1SetUpCommands, ParseAutoDialPhoneNumber),
    RE('5', 0x26, JQXM1SetUpCommands, ParseAutoDial526),
    RE('5', 0x27, JQXM1SetUpCommands, ParseAutoDial527),
    RE('5', 0x2C, JQXM1SetUpCommands, ParseAutoDialAlarms),
    RE('5', 0x36, JQXM1SetUpCommands, ParseSecurityCodes),
    RE('5', 0x44, JQXM1SetUpCommands, ParseAutoPrint544),
    RE('5', 0x5C, JQXM1SetUpCommands, ParseAlarmRelay),
    // tank set-up
    RD('6', 0x01, tank, ParseTankConfiguration),
    RD('6', 0x02, tank, ParseTankProductLabels),
    RE('6', 0x03, tank, ParseTankProductCodes),
    RDC('6', 0x04, tank, ParseTankLimits), RDC('6', 0x07, tank, ParseTankLimits),
    RDC('6', 0x21, tank, ParseTankLimits), RDC('6', 0x22, tank, ParseTankLimits),
    RDC('6', 0x23, tank, ParseTankLimits), RDC('6', 0x28, tank, ParseTankLimits),
    RDC('6', 0x29, tank, ParseTankLimits),
    R('6', 0x06, tank, ParseTankCharts, k.reply),
    RE('6', 0x09, tank, ParseThermalCoefficients),
    RE('6', 0x1E, tank, ParseEnteredDensities),
    RE('6', 0x08, tank, ParseTankSetup608),
    RE('6', 0x0C, tank, ParseTankSetup60C),
    RE('6', 0x0D, tank, ParseTankSetup60D),
    RE('6', 0x10, tank, ParseTankSetup610),
    RE('6', 0x15, tank, ParseTankSetup615),
    RE('6', 0x1A, tank, ParseTankSetup61A),
    RE('6', 0x24, tank, ParseTankSetup624),
    RE('6', 0x2A, tank, ParseTankSetup62A),
    RE('6', 0x2D, tank, ParseTankSetup62D),
    RE('6', 0x2F, tank, ParseTankSetup62F),
    RE('6', 0x36, tank, ParseTankSetup636),
    RE('6', 0x38, tank, ParseTankSetup638),
    RE('6', 0x11, tank, ParseTankTestSchedule),
    RE('6', 0x12, tank, ParseManifoldedTanks), RE('6', 0x1D, tank, ParseManifoldedTanks),
    RE('6', 0x0B, JQXM1SetUpCommands, ParseTankSetup60B),
    RE('6', 0x33, JQXM1SetUpCommands, ParseEuroProtocol633),
    R('6', 0x3B, tank, ParseFiftyPointCharts, k.reply, k.end, consoleSetupModel().charts.FiftyPointChartFormat),
    // devices
    RDC('7', 0x01, device, ParseDeviceConfiguration), RDC('7', 0x06, device, ParseDeviceConfiguration),
    RDC('7', 0x11, device, ParseDeviceConfiguration), RDC('7', 0x21, device, ParseDeviceConfiguration),
    RDC('7', 0x41, device, ParseDeviceConfiguration), RDC('7', 0x46, device, ParseDeviceConfiguration),
    RDC('7', 0x4B, device, ParseDeviceConfiguration), RDC('7', 0x51, device, ParseDeviceConfiguration),
    RDC('7', 0x81, device, ParseDeviceConfiguration), RDC('7', 0xA1, device, ParseDeviceConfiguration),
    RDC('7', 0x02, device, ParseDeviceLabels), RDC('7', 0x07, device, ParseDeviceLabels),
    RDC('7', 0x12, device, ParseDeviceLabels), RDC('7', 0x22, device, ParseDeviceLabels),
    RDC('7', 0x42, device, ParseDeviceLabels), RDC('7', 0x47, device, ParseDeviceLabels),
    RDC('7', 0x4C, device, ParseDeviceLabels), RDC('7', 0x60, device, ParseDeviceLabels),
    RDC('7', 0x82, device, ParseDeviceLabels), RDC('7', 0xA2, device, ParseDeviceLabels),
    RE('7', 0x2E, device, ParseZorvSensorLabels),
    RE('7', 0x2F, device, ParseZorvSensorConfiguration),
    REC('7', 0x52, lineleak, ParseLineShutdownRates), REC('7', 0x85, lineleak, ParseLineShutdownRates),
    REC('7', 0xA5, lineleak, ParseLineShutdownRates),
    REC('7', 0x57, lineleak, ParseLineShutdownCodes), REC('7', 0x84, lineleak, ParseLineShutdownCodes),
    REC('7', 0xA4, lineleak, ParseLineShutdownCodes),
    REC('7', 0x90, system, ParseHvbText790),
    REC('7', 0x92, system, ParseHvbText792),
    REC('7', 0x93, system, ParseShiftSetting793),
    RE('7', 0x95, JQXM1SetUpCommands, ParseDPXReport795),
    RE('7', 0x96, JQXM1SetUpCommands, ParseDPXReport796),
    RE('7', 0x97, JQXM1SetUpCommands, ParseDPXReport797),
    REC('7', 0x98, system, ParseDPXThreshold),
    REC('7', 0x99, system, ParseDPXOffset),
    // inputs, relays, ports
    RE('8', 0x01, device, ParseInputConfiguration),
    RE('8', 0x02, device, ParseInputLabels),
    RE('8', 0x06, device, ParseRelayConfiguration),
    RE('8', 0x07, device, ParseRelayLabels),
    RD('8', 0x71, system, ParseCommPortETX871),
    RE('8', 0x81, JQXM1SetUpCommands, ParseCommPort881),
    RE('8', 0x83, JQXM1SetUpCommands, ParseLanguage),
    RE('8', 0x84, JQXM1SetUpCommands, ParseCommPort884),
    RE('8', 0x85, JQXM1SetUpCommands, ParseModem885),
    RE('8', 0x86, JQXM1SetUpCommands, ParseAdvancedComm886),
    RE('8', 0x8A, JQXM1SetUpCommands, ParseCommType),
    RE('8', 0x8B, JQXM1SetUpCommands, ParsePrinter88B),
    RE('8', 0x8C, JQXM1SetUpCommands, ParseAdvancedComm88C),
    // identification
    RE('9', 0x02, system, ParseSystemRevision),
    RE('9', 0x05, system, ParseSystemFeatures905),
    RE('9', 0x07, system, ParseSoftwareVersion),
    // probes and diagnostics
    RE('A', 0x01, tank, ParseMassDensitySetup),
    RE('A', 0x02, tank, ParseTankDiagnosticsA02),
    RE('A', 0x12, tank, ParseTankDiagnosticsA12),
    RE('A', 0x30, tank, ParseTankDiagnosticsA30),
    RE('B', 0x35, device, ParseVantroSensorTypes),
    RE('B', 0x38, device, ParseVacSensorDiag),
    // reconciliation
    REC('C', 0x01, dpx, ParseDPXReportByCode), REC('C', 0x03, dpx, ParseDPXReportByCode),
    REC('C', 0x05, dpx, ParseDPXReportByCode), REC('C', 0x07, dpx, ParseDPXReportByCode),
    // lines, pumps, line pressure, hoses
    RE('L', 0x01, device, ParseLineConfiguration),
    RE('L', 0x02, device, ParseLineLabels),
    RE('L', 0x05, tank, ParseLineManifolds),
    RE('P', 0x01, device, ParsePumpConfiguration),
    RE('P', 0x02, device, ParsePumpLabels),
    RE('S', 0x51, device, ParseLinePressureConfiguration),
    RE('S', 0x53, device, ParseLinePressureLabels),
    RE('S', 0xA1, device, ParseLinePressureStatus),
    RE('V', 0x49, modParseISD, ParseHoseLabels),
    RE('V', 0x4A, modParseISD, ParseHoses),
    RE('X', 0xFF, tank, ParseTankChartXFF),
    RD('*', 0x01, system, ParseFeatureBits),
};

// A character's position here is its row in the table: '1' is row 0, 'A' row 9, '*' row 17. '4'
// has a row but no entries, so its lookups give null just as an unknown group does.
constexpr char kGroups[] = "123456789ABCLPSVX*";
// Leaves out the string's terminating zero: 19 bytes give 18 groups. Counting it would make byte 0
// a valid group.
constexpr int kGroupCount = sizeof(kGroups) - 1;

struct Table {
    // Indexed by the raw group byte, so any quint8 is a valid index. Holds the row number, or -1
    // for a byte that is no group.
    std::array<qint8, 256> groupIndex{};
    // The empty braces set each slot to null, which is how a code without an entry reads as "no
    // decoder".
    std::array<std::array<Invoker, 256>, kGroupCount> routes{};
    Table()
    {
        // Must come before the loop below: value initialisation leaves zeros, and 0 is the row of
        // group '1', so unknown characters would otherwise be routed as that group.
        groupIndex.fill(-1);
        for (int i = 0; i < kGroupCount; ++i) groupIndex[static_cast<quint8>(kGroups[i])] = qint8(i);
        // For example, the entry '6', 0x3B finds row 5 and stores its function in column 59.
        for (const Entry &e : kEntries) routes[groupIndex[static_cast<quint8>(e.group)]][e.code] = e.invoke;
    }
};

const Table &table()
{
    // Built on the first call and kept until the program ends. The language guarantees one
    // initialisation even when several threads arrive together, and since the table is const,
    // later lookups need no lock.
    static const Table t;
    return t;
}

} // namespace

// The group is matched exactly as given, so a lower-case 'a' does not find group 'A'.
Invoker computerRoute(quint8 group, qint16 code)
{
    // The code is signed and wider than a column number, so both ends are checked before it is
    // used as an index; -1 or 256 gives null.
    if (code < 0 || code > 255) return nullptr;
    const Table &t = table();
    const qint8 g = t.groupIndex[group];
    // The row must be tested before it is used, as -1 would index outside the table. The result
    // can still be null for a known group: '2' with 0x06 reaches row 1 but finds an empty slot.
    return g < 0 ? nullptr : t.routes[g][code];
}

}
