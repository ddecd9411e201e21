#pragma once
#include "LineErrorCounts.h"
#include "Link.h"
#include "PieceCollector.h"
#include "PortSettings.h"
#include <QSerialPort>
#include <QTimer>

// A console on a serial port: the port number maps to a device by the suite's serial-port rule.
// open() answers at once: Open, or Closed with kPortUnavailable (missing or in use) or
// kSettingsRefused. Received bytes are collected in rounds of 100 ms until an end string or
// CR LF arrives, at most 100 rounds. The line errors the port counts are reported as they grow
// (looked at with each piece and once a second).
class SerialLink : public Link {
    Q_OBJECT
public:
    explicit SerialLink(const PortSettings &settings, QObject *parent = nullptr);
    ~SerialLink() override;

    void open() override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    bool flush(int ms) override;
    LinkStatus status() const override { return m_status; }
    void setReplyEnds(const QList<QByteArray> &ends, bool passThrough) override;
    void watchLineErrors(bool on) override { m_watchLines = on; }

    QString deviceName() const;
    const PortSettings &settings() const { return m_settings; }
    // The settings the next open() uses.
    void setSettings(const PortSettings &settings) { m_settings = settings; }

protected:
    void log(const QString &text);
    QSerialPort m_port;

private:
    void readArrived();
    void round();
    void portError(QSerialPort::SerialPortError error);
    // Reports the line errors the port counted since the last look.
    void checkLineErrors();
    bool applySettings();

    PortSettings m_settings;
    LinkStatus m_status = LinkStatus::Closed;
    PieceCollector m_collector;
    QTimer m_rounds;
    QTimer m_lineWatch;
    std::optional<LineErrorCounts> m_lineCounts;
    int m_roundCount = 0;
    bool m_watchLines = false;
};

// A modem on a serial port: the AT dialogue runs over it; closing drops DTR first (hang-up).
class ModemLink : public SerialLink {
    Q_OBJECT
public:
    using SerialLink::SerialLink;
    void close() override;
};
