#pragma once
#include <QString>
#include <optional>

// The delivery density set command: "s61F", the tank in two digits, 1 for the last delivery or
// 0 for the next, and the density as the 8 hex digits of its IEEE single.
namespace DensityCommand {
// The density typed by the user: a number in the system's format (or with a '.'), finite as a
// single; nothing for any other text.
std::optional<double> ParseDensity(const QString &text);
QString SetCommand(int tank, bool lastDelivery, double density);
}
