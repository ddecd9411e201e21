#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What a module's set-up needs of the port and modem components of its device layer. Setters
// throw when the port refuses a value.
class IComPortSetup {
public:
    virtual ~IComPortSetup() = default;
    virtual void setDataBits(int bits) = 0;
    virtual int dataBits() const = 0;
    virtual void setParity(quint8 parity) = 0; // TOleParity values
    virtual quint8 parity() const = 0;
    virtual void setStopBits(int bits) = 0;
    virtual int stopBits() const = 0;
    virtual void useSocketLayer(const QByteArray &address, const QByteArray &port) = 0; // telnet off
    virtual void useSerialLayer() = 0;
};

class IModemSetup {
public:
    virtual ~IModemSetup() = default;
    virtual void setDialTimeout(int seconds) = 0;
    virtual void setConfigCommand(const QByteArray &command) = 0;
};

// The installed modems: the serial port number of a modem named by its model text.
namespace ModemLookup {
using Finder = std::function<std::optional<int>(const QString &modelName)>;
void setFinder(Finder finder);
std::optional<int> portOf(const QString &modelName);
}
