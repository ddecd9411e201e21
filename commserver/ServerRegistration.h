#pragma once
#include <QString>

// What the session bus needs to start the server by itself: a service file for the class's bus
// name in $XDG_DATA_HOME/dbus-1/services (default ~/.local/share).
namespace ServerRegistration {
QString ServiceFilePath();
// Writes the service file that starts `program`; false when it cannot be written.
bool Install(const QString &program, QString *error = nullptr);
// Removes it; true when it is gone.
bool Remove(QString *error = nullptr);
}
