#pragma once
#include <QString>

// The one rule that maps a port number (the stored port + 1, as "COM<N>" counts) to a serial
// device: the setting "SerialDevice<N>" of section "System" when it is set, else "/dev/ttyS<N-1>".
namespace SerialPortNames {
inline const QString kSection = QStringLiteral("System");
// The settings key of port N: "SerialDevice<N>".
QString settingKey(int portNumber);
// The device of port N; empty for a number below 1.
QString deviceName(int portNumber);
// Points port N at a device (tests point it at a pseudo-terminal); an empty device removes it.
bool setDeviceName(int portNumber, const QString &device);
}
