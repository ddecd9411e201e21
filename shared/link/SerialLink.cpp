/*
 * Runs a console connection over a serial port and hands received bytes on in pieces. Incoming
 * data goes from readArrived() into the collector, which gives back a piece when one is complete;
 * what it still holds is released by the round timer after a bounded wait. A second timer compares
 * the port's line error counts with the last ones seen. Failures are reported through fail(), and
 * m_status is set before stateChanged is emitted, so listeners see the new state.
 */
#include "SerialLink.h"
#include "ComStatusLog.h"
#include "SerialPortNames.h"
#include <QElapsedTimer>

namespace {
const QString kTag = QStringLiteral("OpenPort:");
constexpr int kRoundMs = 100;
// 100 rounds of 100 ms bound the wait for the rest of a piece to about 10 seconds.
constexpr int kMaxRounds = 100;
}

SerialLink::SerialLink(const PortSettings &settings, QObject *parent) : Link(parent), m_settings(settings)
{
    m_collector.setEnds({}, false, true);
    m_rounds.setInterval(kRoundMs);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLink::readArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::portError);
    connect(&m_rounds, &QTimer::timeout, this, &SerialLink::round);
    m_lineWatch.setInterval(1000);
    connect(&m_lineWatch, &QTimer::timeout, this, &SerialLink::checkLineErrors);
}

SerialLink::~SerialLink()
{
    // The signals are cut first, so closing the port cannot call back into an object that is being
    // destroyed. No stateChanged is emitted here.
    m_port.disconnect(this);
    if (m_port.isOpen()) m_port.close();
}

QString SerialLink::deviceName() const { return SerialPortNames::deviceName(m_settings.PortNumber); }

void SerialLink::log(const QString &text)
{
    if (statusLog()) statusLog()->write(kTag, text);
}

// Works on the open port and stops at the first setting the port refuses; open() then closes it
// again. The range check also protects the index into stops, where 1 stop bit is entry 0 and 2 is
// entry 1. bParityEven counts only when bParityOn is set.
bool SerialLink::applySettings()
{
    static const QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::TwoStop};
    const PortSettings &s = m_settings;
    if (s.PortSpeed <= 0 || s.PortDataBits < 5 || s.PortDataBits > 8 || s.PortStopBits < 1 || s.PortStopBits > 2)
        return false;
    const QSerialPort::Parity parity =
        !s.bParityOn ? QSerialPort::NoParity : (s.bParityEven ? QSerialPort::EvenParity : QSerialPort::OddParity);
    return m_port.setBaudRate(s.PortSpeed) && m_port.setDataBits(QSerialPort::DataBits(s.PortDataBits))
           && m_port.setParity(parity) && m_port.setStopBits(stops[s.PortStopBits - 1])
           && m_port.setFlowControl(QSerialPort::NoFlowControl);
}

void SerialLink::open()
{
    log(QStringLiteral("Settings set to ") + m_settings.settingsString());
    log(QStringLiteral("RTSEnable set to True"));
    log(QStringLiteral("DTREnable set to True"));
    log(QStringLiteral("CommPort set to ") + QString::number(m_settings.PortNumber));
    // Bytes left over from an earlier connection must not become the start of the first reply.
    m_collector.flush();
    if (m_port.isOpen()) m_port.close();
    const QString device = deviceName();
    if (m_settings.PortNumber <= 0 || device.isEmpty()) {
        m_status = LinkStatus::Closed;
        fail(kPortUnavailable, QStringLiteral("no such port"));
        emit stateChanged(m_status);
        return;
    }
    m_port.setPortName(device);
    log(QStringLiteral("PortOpen set to True"));
    if (!m_port.open(QIODevice::ReadWrite)) {
        log(QStringLiteral("Failed to open port"));
        m_status = LinkStatus::Closed;
        fail(kPortUnavailable, device + QStringLiteral(": ") + m_port.errorString());
        emit stateChanged(m_status);
        return;
    }
    if (!applySettings()) {
        m_port.close();
        log(QStringLiteral("Invalid port setup"));
        m_status = LinkStatus::Closed;
        fail(kSettingsRefused, m_settings.settingsString());
        emit stateChanged(m_status);
        return;
    }
    // A pseudo-terminal has no modem lines: it ignores these.
    m_port.setRequestToSend(true);
    m_port.setDataTerminalReady(true);
    log(QStringLiteral("Port opened"));
    // The counts at opening are the baseline, so errors from before it are not reported. If they
    // cannot be read, checkLineErrors() does nothing.
    m_lineCounts = LineErrorCounts::read(int(m_port.handle()));
    m_lineWatch.start();
    m_status = LinkStatus::Open;
    emit stateChanged(m_status);
}

// May be called repeatedly: the timers, the collector and the port are cleared each time, but
// stateChanged is emitted only when the link was not already closed. Bytes still held are dropped,
// not delivered.
void SerialLink::close()
{
    m_lineWatch.stop();
    m_lineCounts.reset();
    m_rounds.stop();
    m_roundCount = 0;
    m_collector.flush();
    if (m_port.isOpen()) m_port.close();
    if (m_status == LinkStatus::Closed) return;
    m_status = LinkStatus::Closed;
    emit stateChanged(m_status);
}

// True means the port took all the bytes, not that they were sent. A later failure to send arrives
// in portError() and is passed on as writeFailed.
bool SerialLink::write(const QByteArray &bytes)
{
    if (!m_port.isOpen()) {
        fail(kPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
        return false;
    }
    if (m_port.write(bytes) != bytes.size()) {
        fail(kPortNotOpen, m_port.errorString());
        return false;
    }
    return true;
}

bool SerialLink::flush(int ms)
{
    if (!m_port.isOpen()) return false;
    QElapsedTimer clock;
    clock.start();
    while (m_port.bytesToWrite() > 0) {
        // The limit covers the whole loop: after 300 ms of a 1000 ms limit the next wait gets at
        // most 700 ms. When time runs out, the result still tells whether the buffer has emptied.
        const int left = ms - int(clock.elapsed());
        if (left <= 0 || !m_port.waitForBytesWritten(left)) return m_port.bytesToWrite() == 0;
    }
    return true;
}

void SerialLink::setReplyEnds(const QList<QByteArray> &ends, bool passThrough)
{
    m_collector.setEnds(ends, passThrough, true);
}

void SerialLink::checkLineErrors()
{
    if (!m_watchLines || !m_port.isOpen() || !m_lineCounts) return;
    const std::optional<LineErrorCounts> now = LineErrorCounts::read(int(m_port.handle()));
    if (!now) return;
    const QList<LineError> kinds = LineErrorCounts::grown(*m_lineCounts, *now);
    // The baseline moves on before the reports go out, so the same growth is not reported twice.
    m_lineCounts = now;
    for (LineError e : kinds) reportLineError(e);
}

void SerialLink::readArrived()
{
    // Line errors are looked at before the data is passed on, so a listener hears of them ahead of
    // the bytes they may have damaged.
    checkLineErrors();
    const QByteArray piece = m_collector.add(m_port.readAll());
    if (!piece.isEmpty()) {
        m_rounds.stop();
        m_roundCount = 0;
        emit bytesReceived(piece);
    }
    // A line that never sends an end string is not held beyond the bound of a reply.
    if (m_collector.overflowing()) emit bytesReceived(m_collector.flush());
    // The count starts when something is first held and is not restarted by further incomplete
    // data, so a slow trickle cannot extend the wait. A completed piece ends the count, and a
    // remainder behind it starts a new one.
    if (m_collector.holding() && !m_rounds.isActive()) {
        m_roundCount = 0;
        m_rounds.start();
    }
}

void SerialLink::round()
{
    // Rounds 1 to 99 only wait while bytes are held. Round 100, or a round that finds nothing
    // held, stops the timer and delivers what there is as it stands.
    if (++m_roundCount < kMaxRounds && m_collector.holding()) return;
    m_rounds.stop();
    m_roundCount = 0;
    const QByteArray all = m_collector.flush();
    if (!all.isEmpty()) emit bytesReceived(all);
}

void SerialLink::portError(QSerialPort::SerialPortError error)
{
    // A time-out is no fault of the link: the timed wait in flush() can raise it.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
    if (error == QSerialPort::WriteError && m_status == LinkStatus::Open) {
        // The port took the bytes but could not send them: the write's own failure.
        fail(kPortNotOpen, m_port.errorString());
        emit writeFailed();
        return;
    }
    if (error == QSerialPort::ResourceError && m_status == LinkStatus::Open) {
        // the device went away (a pseudo-terminal whose other end closed)
        fail(kLinkGone, m_port.errorString());
        m_rounds.stop();
        m_lineWatch.stop();
        m_port.close();
        m_status = LinkStatus::Closed;
        emit stateChanged(m_status);
    }
}

// DTR can be changed only while the port is open, so it has to drop before the base class closes
// the port.
void ModemLink::close()
{
    if (m_port.isOpen()) m_port.setDataTerminalReady(false);
    SerialLink::close();
}
