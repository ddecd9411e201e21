#pragma once
#include "DialselExport.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The modems defined on this machine, in the settings (application "Ombrix", section "Modem"):
//   ModemCount=<n>          how many definitions follow
//   Model<i>=<model text>   i from 0 to n-1; a definition without a model is skipped
//   AttachedTo<i>=<port>    optional: the port the modem is attached to (for example COM3)
// See docs/modems.md.
namespace ModemDefinitions {
struct Modem {
    QString model;
    std::optional<QString> attachedTo; // none when the definition names no port
};

// The definitions in order; an empty list when none are defined.
DIALSEL_EXPORT QList<Modem> load();
// The serial ports the system reports, then the defined modems' ports that are not among them.
DIALSEL_EXPORT QStringList availablePorts();
}
