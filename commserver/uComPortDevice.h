#pragma once
#include "uDeviceSetup.h"
#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QIODevice;
class QSerialPort;
class QTcpSocket;

// The port component of the server: a serial port (port numbers mapped to devices by the suite's
// serial-port rule) or a TCP client. Delivers data, the socket's connect and error, and DCD
// changes; writes a trace of both directions when a trace file is named.
class TComPortDevice : public QObject, public IComPortSetup {
    Q_OBJECT
public:
    // Error codes of the port, passed to the client as failure values.
    enum : int { ecPortNotFound = 1001, ecPortInUse = 1002, ecAlreadyOpen = 1003, ecPortFailure = 1000 };
    explicit TComPortDevice(QObject *parent = nullptr);
    ~TComPortDevice() override;

    // IComPortSetup
    void setDataBits(int bits) override;
    int dataBits() const override { return m_dataBits; }
    void setParity(quint8 parity) override;
    quint8 parity() const override { return m_parity; }
    void setStopBits(int bits) override;
    int stopBits() const override { return m_stopBits; }
    void useSocketLayer(const QByteArray &address, const QByteArray &port) override;
    void useSerialLayer() override { m_socketLayer = false; }

    bool socketLayer() const { return m_socketLayer; }
    int ComNumber = 1;
    int Baud = 1200;
    // The device of the current port number ("" for the socket layer).
    QString deviceName() const;
    // Throws EPortError: a port that does not exist, is in use, or is already open.
    void checkPort() const;
    void open();
    // Serves a connection that is already up (a station that called in); the port owns it.
    void adopt(std::unique_ptr<QTcpSocket> socket);
    // The socket layer's connection is up.
    bool socketConnected() const;
    void close();
    bool isOpen() const;
    void put(const QByteArray &bytes);
    QByteArray readAll();
    void flushInput();
    void flushOutput();
    // DCD: true while present, or when the line cannot tell.
    bool carrier() const;
    void watchCarrier(bool on);
    // Drops DTR where the line has one.
    void dropDTR();

    QString TraceFileName;
    // Written as stars wherever it appears in the trace.
    std::function<QByteArray()> SecretText;

    std::function<void()> OnDataAvailable;
    std::function<void()> OnSocketConnected;
    std::function<void(int code)> OnSocketError;
    std::function<void(bool dcd)> OnCarrierChange;

private:
    void trace(const char *direction, const QByteArray &bytes);
    void wireSocket();
    void dataArrived();
    int m_dataBits = 8;
    quint8 m_parity = 0;
    int m_stopBits = 1;
    bool m_socketLayer = false;
    QByteArray m_address, m_port = "telnet";
    std::unique_ptr<QSerialPort> m_serial;
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_carrierPoll;
    bool m_lastCarrier = true;
    QFile m_trace;
};
