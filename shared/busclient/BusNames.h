#pragma once
#include <QString>

class QDBusConnection;

// The words of the session-bus faults that the suite's servers and their clients meet.
namespace BusNames {
// True when `name` is a bus name the bus takes: a unique name (":1.42") or dot-separated words of
// letters, digits, '_' and '-' (at least two, none beginning with a digit), 255 characters at most.
bool isValid(const QString &name);
// "<name> is no valid bus name (...)": the usage fault of a name that isValid() refuses.
QString invalidName(const QString &name);
// "no session bus (why)", and the commands that start the running program inside one.
QString noSessionBus(const QDBusConnection &bus);
// Why `name` could not be taken on `bus`: its owner, or the bus's own reason.
QString whyNotTaken(const QDBusConnection &bus, const QString &name);
}
