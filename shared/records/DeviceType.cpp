/*
 * Types used in different set-up tables can share a slot: sensor type 4 and line type 21 both give
 * 2, so a slot alone names no type.
 */
#include "DeviceType.h"

namespace jqxhdr {
int GetDeviceTypeSlot(int deviceType)
{
    switch (deviceType) {
    case 3: case 6: return 1;
    case 4: case 21: return 2;
    case 7: case 26: return 3;
    case 8: return 4;
    case 12: return 5;
    case 13: return 6;
    case 28: case 59: return 7;
    case 63: return 8;
    case 64: return 9;
    case 65: return 10;
    case 66: return 11;
    case 73: return 12;
    case 75: return 14;
    case 11: return 15;
    case 5: return 16;
    default: return 0;
    }
}
}
