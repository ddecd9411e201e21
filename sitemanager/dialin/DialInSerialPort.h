#pragma once
#include "SerialLink.h"
#include <QString>
#include <functional>
#include <optional>

// The dial-in modem's serial port `comDialIn`: a serial link that hands on every read as it
// came, with its modem lines under control and writes that leave at once (the modem dialogue
// pauses between them).
class DialInSerialPort : public SerialLink {
    Q_OBJECT
public:
    explicit DialInSerialPort(QObject *parent = nullptr);

    // A settings text "9600,O,7,1" for a port: none when it is not speed, N/O/E, data bits, stop bits.
    static std::optional<PortSettings> parseSettings(int port, const QString &settings);

    // Opens the port with these settings; false when it cannot (missing, in use, refused).
    bool openWith(const PortSettings &settings);
    bool PortOpen() const { return status() == LinkStatus::Open; }
    int CommPort() const { return m_commPort; }
    void setLines(bool rts, bool dtr);
    // Writes and waits until the bytes have left (at most a second).
    void Output(const QByteArray &bytes);
    // Reads and drops what arrives within `ms`.
    void discardInput(int ms);
    // The ring-indicator line: on or off; none when the port cannot tell (a pseudo-terminal has
    // no modem lines).
    std::optional<bool> RingIndicator();
    // Where RingIndicator reads the line; none: the port's own pins. Tests stand a fake line in.
    using PinSource = std::function<std::optional<bool>()>;
    void setRingIndicatorSource(PinSource source) { m_ringSource = std::move(source); }

private:
    int m_commPort = -1;
    PinSource m_ringSource;
};
