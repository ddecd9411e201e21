#pragma once

// Console device kinds; the code is also the category of the alarms the device raises.
namespace DeviceType {
enum Code : int {
    Tank = 2,
    LiquidSensor = 3,
    VaporSensor = 4,
    Input = 5,
    GEXDLine = 6,
    GroundwaterSensor = 7,
    TwoWireSensor = 8,
    Relay = 11,
    ThreeWireSensor = 12,
    UniversalSensor = 13,
    Product = 20,
    QEXDLine = 21,
    WQEXDLine = 26,
    VantroSensor = 28,
    Hose = 31,
    ZorvSensor = 59,
    LinePressureSensor = 63,
    Unkeyed64 = 64,
    Pump = 65,
    Line = 66,
    CommModule = 73,
    Contact = 75,
    Numbered98 = 98,
    Communication = 99
};
}

namespace jqxhdr {
// The small slot number that groups device kinds: the second index of the keyed caches, and the
// device code of line leak and sensor capture lines. 0 for every kind without a slot.
int GetDeviceTypeSlot(int deviceType);
}
