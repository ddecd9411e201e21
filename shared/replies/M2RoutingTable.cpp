// Model-M2 routing: the three-character echo to the decoder entry point.
#include "Routing.h"
#include "decoders/AlarmStatusDecoders.h"
#include "decoders/DeliveryDecoders.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/M2TankSetupDecoder.h"
#include "decoders/SensorDeviceDecoders.h"
#include "decoders/SystemSetupDecoders.h"

namespace parser::routing {
namespace {

using namespace decoders;

// Builds a lambda that captures nothing and runs one decoder. The text handed to notify is made
// from the macro arguments, such as "system.ParseM2Alarms", so renaming a decoder also changes the
// name an observer sees. When notify answers false the decoder is not run.
#define M2(mod, fn, ...) [](const Call &k) { if (notify(#mod "." #fn, k)) mod::fn(__VA_ARGS__); }

const Invoker kSystemStatus = M2(system, ParseM2SystemStatus, k.display, k.reply, k.end);
const Invoker kAlarms = M2(system, ParseM2Alarms, k.display, k.reply, k.end);
const Invoker kAlarmHistory = M2(system, ParseM2AlarmHistory, k.display, k.reply, k.end);
const Invoker kSensorAlarmHistory = M2(system, ParseM2SensorAlarmHistory, k.display, k.reply, k.end);
const Invoker kInventory = M2(tank, ParseM2InventoryReport, k.display, k.item, k.reply, k.end, k.units);
const Invoker kDelivery = M2(delivery, ParseM2DeliveryReport, k.reply, k.end, k.units);
const Invoker kIdentification = M2(system, ParseM2Identification, k.reply, k.end);
const Invoker kHeader = M2(system, ParseM2Header, k.display, k.reply, k.end, k.item);
const Invoker kTankSetup = M2(tank, ParseM2TankSetup, k.display, k.reply, k.end, k.item, k.units);
const Invoker kSensors = M2(device, ParseM2Sensors, k.display, k.reply, k.end);

} // namespace

// The arguments are the three echo characters in order, and nullptr tells the caller that no
// decoder takes the reply. Echo "1A0" gives kSystemStatus, while "1A1" gives nullptr because
// family '1' needs a final '0'.
Invoker m2Route(char family, char c1, char c2)
{
    switch (family) {
    case '1':
        if (c2 != '0') return nullptr;
        switch (c1) {
        case 'A': return kSystemStatus;
        case 'E': return kAlarms;
        case '4': return kAlarmHistory;
        case 'G': return kSensorAlarmHistory;
        case '0': return kInventory;
        case '5': return kDelivery;
        default: return nullptr; // "110" and the rest: no decoder
        }
    case 'A':
        if (c1 == '8' && c2 == '0') return kIdentification;
        if (c1 == 'D' && c2 == '0') return kSensors;
        if (c1 == '3') {
            if (c2 == '0') return kHeader;
            // One decoder serves "A31" to "A38"; "A30" was taken as the header just above, and
            // "A39" falls through to nullptr.
            if (c2 >= '1' && c2 <= '8') return kTankSetup;
        }
        return nullptr;
    default:
        return nullptr; // "003" and the rest: no decoder
    }
}

}
