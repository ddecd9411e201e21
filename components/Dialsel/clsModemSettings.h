#pragma once
#include "DialselExport.h"
#include <QString>

// One modem of the selector's list.
class DIALSEL_EXPORT clsModemSettings {
public:
    int index = 0;                        // position in the modem list, from 0
    QString ModemName;                    // the modem's model text
    QString CommPort;                     // the port it is attached to ("COM3"); empty when not known
    bool GetCommPortFromRegistry = false; // true when the modem definition names its port
};
