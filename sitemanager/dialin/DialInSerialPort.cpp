/*
 * Opens and drives the modem's port on top of SerialLink. A settings text is parsed into
 * PortSettings, openWith applies them, and the remaining methods work on the open port, each
 * checking for itself that it is open.
 */
#include "DialInSerialPort.h"
#include <QDeadlineTimer>
#include <QStringList>

DialInSerialPort::DialInSerialPort(QObject *parent)
    : SerialLink(PortSettings{}, parent)
{
    setReplyEnds({}, true);
}

std::optional<PortSettings> DialInSerialPort::parseSettings(int port, const QString &settings)
{
    const QStringList f = settings.split(QLatin1Char(','));
    if (f.size() != 4)
        return std::nullopt;
    bool okSpeed = false, okData = false, okStop = false;
    PortSettings p;
    p.PortNumber = port;
    p.PortSpeed = f[0].trimmed().toInt(&okSpeed);
    p.PortDataBits = f[2].trimmed().toInt(&okData);
    p.PortStopBits = f[3].trimmed().toInt(&okStop);
    const QString parity = f[1].trimmed();
    if (!okSpeed || !okData || !okStop || p.PortSpeed <= 0 || port < 1
        || (parity != QLatin1String("N") && parity != QLatin1String("O") && parity != QLatin1String("E")))
        return std::nullopt;
    // "9600,O,7,1" gives parity on and not even, which is odd; "N" leaves both flags false.
    // Lower-case letters were refused above.
    p.bParityOn = parity != QLatin1String("N");
    p.bParityEven = parity == QLatin1String("E");
    p.bPortReady = true;
    return p;
}

bool DialInSerialPort::openWith(const PortSettings &settings)
{
    close();
    setSettings(settings);
    // Kept before the attempt, so CommPort names the port last tried even when opening fails.
    m_commPort = settings.PortNumber;
    open();
    return PortOpen();
}

void DialInSerialPort::setLines(bool rts, bool dtr)
{
    if (!m_port.isOpen())
        return;
    m_port.setRequestToSend(rts);
    m_port.setDataTerminalReady(dtr);
}

void DialInSerialPort::Output(const QByteArray &bytes)
{
    if (!write(bytes))
        return;
    m_port.waitForBytesWritten(1000);
}

void DialInSerialPort::discardInput(int ms)
{
    QDeadlineTimer deadline(ms);
    // Data arriving early does not end the wait: the loop holds the caller for the full time.
    while (m_port.isOpen() && !deadline.hasExpired())
        m_port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    if (m_port.isOpen())
        m_port.readAll();
}

std::optional<bool> DialInSerialPort::RingIndicator()
{
    if (m_ringSource)
        return m_ringSource();
    if (!m_port.isOpen())
        return std::nullopt;
    // An error left by earlier work would otherwise be taken for a failure of this pin read.
    m_port.clearError();
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        m_port.clearError();
        return std::nullopt;
    }
    return pins.testFlag(QSerialPort::RingIndicatorSignal);
}
