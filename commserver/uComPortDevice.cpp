/*
 * Gives the server one byte stream over either a serial line or a TCP socket. The layer is chosen
 * before open, which creates m_serial or m_socket; the other methods then work on whichever
 * exists. Arriving bytes only raise OnDataAvailable, and the handler has to fetch them with
 * readAll. A socket connects in the background, so after open the caller waits for
 * OnSocketConnected or OnSocketError, while adopt takes over a socket that is already connected.
 * Traffic in both directions passes through trace.
 */
#include "uComPortDevice.h"
#include "SerialPortNames.h"
#include "uExceptions.h"
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>
#include <netdb.h>

namespace {
// The socket errors as the client knows them (Winsock numbers).
int socketErrorCode(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::NetworkError: return 10065;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::AddressInUseError: return 10048;
    // Other errors are numbered from 10000 by their Qt value; the added 1 allows for
    // UnknownSocketError, which is -1 and gives 10000.
    default: return 10000 + int(e) + 1;
    }
}

quint16 servicePort(const QByteArray &port)
{
    // A number is taken as it is, then the system's service table is asked. The last line covers a
    // system whose table lacks telnet, the default port name; any other unknown name gives 0.
    bool ok = false;
    const uint n = port.trimmed().toUInt(&ok);
    if (ok)
        return quint16(n);
    if (const servent *s = getservbyname(port.trimmed().constData(), "tcp"))
        return quint16(ntohs(quint16(s->s_port)));
    return port.trimmed().compare("telnet", Qt::CaseInsensitive) == 0 ? 23 : 0;
}

QByteArray readable(const QByteArray &bytes)
{
    // Bytes outside the printable range become hex in brackets, so "A" and a carriage return give
    // A[0D]. Line ends are escaped too, which keeps each trace entry on one line.
    QByteArray out;
    for (char c : bytes) {
        const auto u = quint8(c);
        if (u < 32 || u > 126)
            out += '[' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0') + ']';
        else
            out += c;
    }
    return out;
}
}

TComPortDevice::TComPortDevice(QObject *parent) : QObject(parent)
{
    // QSerialPort has no signal for a carrier change, so the line is polled. A drop shorter than
    // 250 ms can pass unnoticed.
    m_carrierPoll.setInterval(250);
    connect(&m_carrierPoll, &QTimer::timeout, this, [this] {
        const bool now = carrier();
        if (now != m_lastCarrier) {
            m_lastCarrier = now;
            if (OnCarrierChange)
                OnCarrierChange(now);
        }
    });
}

TComPortDevice::~TComPortDevice() { close(); }

void TComPortDevice::setDataBits(int bits)
{
    // Like parity and stop bits, the value is only stored here and reaches the line at the next
    // open.
    if (bits < 5 || bits > 8)
        throw Exception(QStringLiteral("Invalid data bits: %1").arg(bits));
    m_dataBits = bits;
}

void TComPortDevice::setParity(quint8 parity)
{
    // The upper bound keeps the value a valid index into the table of five parities in open.
    if (parity > 4)
        throw Exception(QStringLiteral("Invalid parity: %1").arg(parity));
    m_parity = parity;
}

void TComPortDevice::setStopBits(int bits)
{
    if (bits != 1 && bits != 2)
        throw Exception(QStringLiteral("Invalid stop bits: %1").arg(bits));
    m_stopBits = bits;
}

void TComPortDevice::useSocketLayer(const QByteArray &address, const QByteArray &port)
{
    // Only records the target; nothing connects until open, and a connection that is already up is
    // not touched.
    m_socketLayer = true;
    m_address = address;
    m_port = port;
}

QString TComPortDevice::deviceName() const { return m_socketLayer ? QString() : SerialPortNames::deviceName(ComNumber); }

void TComPortDevice::checkPort() const
{
    if (m_socketLayer)
        return;
    if (isOpen())
        throw EPortError(ecAlreadyOpen, QStringLiteral("Port is already open"));
    const QString device = deviceName();
    if (device.isEmpty() || !QFileInfo::exists(device))
        throw EPortError(ecPortNotFound, QStringLiteral("Port COM%1 (%2) does not exist").arg(ComNumber).arg(device));
}

void TComPortDevice::open()
{
    if (!TraceFileName.isEmpty() && !m_trace.isOpen()) {
        m_trace.setFileName(TraceFileName);
        m_trace.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (m_socketLayer) {
        m_socket = std::make_unique<QTcpSocket>();
        // The handlers have to be in place before connectToHost, since its outcome is reported
        // only through signals.
        wireSocket();
        m_socket->connectToHost(QString::fromLatin1(m_address), servicePort(m_port));
        return;
    }
    checkPort();
    m_serial = std::make_unique<QSerialPort>(deviceName());
    if (!m_serial->open(QIODevice::ReadWrite)) {
        // Error and text are copied first, because the reset destroys the object that holds them.
        const QSerialPort::SerialPortError e = m_serial->error();
        const QString text = m_serial->errorString();
        m_serial.reset();
        // The three named codes continue the same series as the general one: DeviceNotFoundError
        // is 1 in Qt, and ecPortFailure + 1 is also 1001.
        const int code = e == QSerialPort::DeviceNotFoundError ? ecPortNotFound
                         : e == QSerialPort::PermissionError   ? ecPortInUse
                         : e == QSerialPort::OpenError         ? ecAlreadyOpen
                                                               : ecPortFailure + int(e);
        throw EPortError(code, QStringLiteral("Port COM%1 could not be opened: %2").arg(ComNumber).arg(text));
    }
    m_serial->setBaudRate(Baud);
    m_serial->setDataBits(QSerialPort::DataBits(m_dataBits));
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                                   QSerialPort::MarkParity, QSerialPort::SpaceParity};
    m_serial->setParity(parities[m_parity]);
    m_serial->setStopBits(m_stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_serial->setFlowControl(QSerialPort::NoFlowControl);
    // Drops any error left by the settings above, because carrier takes a pending error as a sign
    // that the line has no modem signals.
    m_serial->clearError();
    connect(m_serial.get(), &QSerialPort::readyRead, this, [this] { dataArrived(); });
}

void TComPortDevice::wireSocket()
{
    connect(m_socket.get(), &QTcpSocket::readyRead, this, [this] { dataArrived(); });
    connect(m_socket.get(), &QTcpSocket::connected, this, [this] {
        if (OnSocketConnected)
            OnSocketConnected();
    });
    // A close by the other side also arrives here, as code 10054; no separate disconnect callback
    // exists.
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (OnSocketError)
            OnSocketError(socketErrorCode(e));
    });
}

void TComPortDevice::adopt(std::unique_ptr<QTcpSocket> socket)
{
    // Also closes the trace file, so the trace can be opened again only after this call.
    close();
    if (!TraceFileName.isEmpty()) {
        m_trace.setFileName(TraceFileName);
        m_trace.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    m_socketLayer = true;
    m_socket = std::move(socket);
    // A socket handed out by a QTcpServer is a child of that server. Without this, both the parent
    // and the unique_ptr would delete it.
    m_socket->setParent(nullptr);
    wireSocket();
    // Bytes that came in before wireSocket have already had their readyRead signal and would wait
    // unseen. The queued call reports them once adopt has returned to the event loop.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this] { dataArrived(); }, Qt::QueuedConnection);
}

// isOpen is already true while a socket is still connecting; this tells whether the connection has
// been made.
bool TComPortDevice::socketConnected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

void TComPortDevice::close()
{
    m_carrierPoll.stop();
    if (m_socket) {
        // Disconnected first, so that signals raised by abort do not reach the callbacks during a
        // deliberate close.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.reset();
    }
    if (m_serial) {
        m_serial->disconnect(this);
        m_serial->close();
        m_serial.reset();
    }
    m_trace.close();
}

bool TComPortDevice::isOpen() const { return (m_serial && m_serial->isOpen()) || (m_socket && m_socket->isOpen()); }

void TComPortDevice::put(const QByteArray &bytes)
{
    // Null when neither layer has been opened, which the next test turns into an exception.
    QIODevice *d = m_serial ? static_cast<QIODevice *>(m_serial.get()) : m_socket.get();
    if (!d || !d->isOpen())
        throw Exception(QStringLiteral("Port is not open"));
    trace("TX", bytes);
    d->write(bytes);
    // Starts sending at once instead of waiting for the event loop to run again.
    if (m_serial)
        m_serial->flush();
    else
        m_socket->flush();
}

QByteArray TComPortDevice::readAll()
{
    QIODevice *d = m_serial ? static_cast<QIODevice *>(m_serial.get()) : m_socket.get();
    const QByteArray bytes = d ? d->readAll() : QByteArray();
    if (!bytes.isEmpty())
        trace("RX", bytes);
    return bytes;
}

void TComPortDevice::flushInput()
{
    // For a socket, the readAll below does all the discarding. Bytes it removes still appear in
    // the trace as RX.
    if (m_serial)
        m_serial->clear(QSerialPort::Input);
    readAll();
}

void TComPortDevice::flushOutput()
{
    // Has no effect on a socket, whose written data stays queued.
    if (m_serial)
        m_serial->clear(QSerialPort::Output);
}

bool TComPortDevice::carrier() const
{
    // A socket has no carrier line, so it counts as present; a lost connection shows through
    // OnSocketError instead.
    if (!m_serial || !m_serial->isOpen())
        return true;
    const QSerialPort::PinoutSignals s = m_serial->pinoutSignals();
    // pinoutSignals reports failure only through error(), so the error must be examined before the
    // signals are used.
    if (m_serial->error() != QSerialPort::NoError) {
        // A line without modem signals (a pseudo-terminal) cannot report a lost carrier.
        m_serial->clearError();
        return true;
    }
    return s.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void TComPortDevice::watchCarrier(bool on)
{
    // Taken before polling starts, so the first tick reports only a change since this call and not
    // the state found here.
    m_lastCarrier = carrier();
    if (on)
        m_carrierPoll.start();
    else
        m_carrierPoll.stop();
}

void TComPortDevice::dropDTR()
{
    if (m_serial && m_serial->isOpen()) {
        // Dropping DTR normally makes a modem hang up. The error is cleared because a line without
        // DTR would otherwise leave one behind for the next error check.
        m_serial->setDataTerminalReady(false);
        m_serial->clearError();
    }
}

void TComPortDevice::dataArrived()
{
    if (OnDataAvailable)
        OnDataAvailable();
}

void TComPortDevice::trace(const char *direction, const QByteArray &bytes)
{
    if (!m_trace.isOpen())
        return;
    // Works on a copy, so masking changes the trace and not the bytes sent or returned.
    QByteArray shown = bytes;
    const QByteArray secret = SecretText ? SecretText() : QByteArray();
    // Done before readable, which rewrites unprintable bytes and could make the text
    // unrecognisable. The stars match its length, so a 4-byte text becomes ****.
    if (!secret.isEmpty())
        shown.replace(secret, QByteArray(secret.size(), '*'));
    m_trace.write(QByteArray(direction) + ": " + readable(shown) + '\n');
    // Flushed per entry, so the file is up to date while the port is still in use.
    m_trace.flush();
}
