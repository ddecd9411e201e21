/*
 * Writes session bytes and description lines to a log file. Byte collects up to 16 bytes with
 * their secret marks, and writeBytes prints them as one line; a change of direction first flushes
 * what is pending and then writes a timed header. m_direction decides when a header is due, and
 * SetRetry and EndDescription steer it from outside.
 */
#include "uBmpTrace.h"
#include "uExceptions.h"
#include <QLocale>

namespace {
// "%-5.3n": three decimals with thousands separators, at least five wide.
QString seconds3(double s) { return QLocale::system().toString(s, 'f', 3).leftJustified(5); }

// The three reserved wire bytes get signs of their own, so packet borders and escapes stand out in
// the character column.
char shown(quint8 b)
{
    if (b >= 32 && b <= 126)
        return char(b);
    switch (b) {
    case 0xBA: return char(0xB6); // pilcrow in Windows-1252
    case 0xBB: return char(0xA7); // section sign
    case 0xBC: return char(0xBB); // right guillemet
    default: return char(0x95);   // bullet
    }
}
}

TBmpTrace::~TBmpTrace() { Close(); }

void TBmpTrace::Open(const QString &fileName)
{
    Close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFatalError(QStringLiteral("Couldn't open the trace file!%s\r  Code=%1 (%2)")
                              .arg(int(m_file.error()))
                              .arg(m_file.errorString()));
    m_clock.start();
}

void TBmpTrace::Close()
{
    // A second Close does nothing, so the destructor may follow an explicit one.
    if (!m_file.isOpen())
        return;
    Flush();
    write("\n");
    m_file.close();
}

QString TBmpTrace::DirectionName(TBmpDirection d)
{
    switch (d) {
    case TBmpDirection::Garbage: return QStringLiteral("Garbage");
    case TBmpDirection::Transmit: return QStringLiteral("Transmit");
    case TBmpDirection::Receive: return QStringLiteral("Receive");
    case TBmpDirection::Retry: case TBmpDirection::Retry2: return QStringLiteral("Retry");
    default: return QString();
    }
}

QString TBmpTrace::HeaderLine(TBmpDirection d, qint64 elapsedMs)
{
    const QString name = DirectionName(d).leftJustified(8);
    // 3,725,500 ms is 62 minutes, so 1 hour, 2 minutes (62 % 60) and 5.500 seconds.
    const qint64 minutes = elapsedMs / 60000, hours = minutes / 60;
    const double secs = double(elapsedMs % 60000) / 1000.0;
    if (minutes == 0)
        return QStringLiteral(">> %1 at %2 seconds:").arg(name, seconds3(secs));
    if (hours == 0)
        return QStringLiteral(">> %1 at %2 minutes, %3 seconds:").arg(name).arg(minutes).arg(seconds3(secs));
    return QStringLiteral(">> %1 at %2 hours, %3 minutes, %4 seconds:").arg(name).arg(hours).arg(minutes % 60).arg(seconds3(secs));
}

void TBmpTrace::write(const QByteArray &bytes)
{
    if (m_file.isOpen()) {
        m_file.write(bytes);
        // Flushed after each write, so the log is current even if the program ends abruptly.
        m_file.flush();
    }
}

void TBmpTrace::Byte(quint8 b, TBmpDirection direction, bool secret)
{
    if (!m_file.isOpen())
        return;
    TBmpDirection header = TBmpDirection::None;
    // After SetRetry the next byte gets a "Retry" header whatever its direction. Retry2 then holds
    // back further headers, even on a change of direction, until SetRetry or EndDescription is
    // called.
    if (m_direction == TBmpDirection::Retry) {
        header = TBmpDirection::Retry;
        m_direction = TBmpDirection::Retry2;
    } else if (m_direction != TBmpDirection::Retry2 && direction != m_direction) {
        header = direction;
        m_direction = direction;
    }
    if (header != TBmpDirection::None) {
        // The pending bytes belong to the old direction and must be out before the new header.
        Flush();
        write(HeaderLine(header, m_clock.isValid() ? m_clock.elapsed() : 0).toLatin1() + '\n');
    }
    m_pending.append(char(b));
    m_pendingSecret.append(char(secret ? 1 : 0));
    if (m_pending.size() == 16)
        writeBytes();
}

void TBmpTrace::writeBytes()
{
    if (m_pending.isEmpty())
        return;
    QByteArray hex, chars;
    for (int i = 0; i < 16; ++i) {
        if (i >= m_pending.size()) {
            // Three blanks stand for each missing byte, so the character column of a short line
            // starts where it does on a full one.
            hex += "   ";
            continue;
        }
        const auto b = quint8(m_pending.at(i));
        if (m_pendingSecret.at(i)) {
            hex += "** ";
            chars += '*';
        } else {
            hex += QByteArray::number(b, 16).toUpper().rightJustified(2, '0') + ' ';
            chars += shown(b);
        }
    }
    write(hex + "  |" + chars + "|\n");
    m_pending.clear();
    m_pendingSecret.clear();
}

void TBmpTrace::Flush()
{
    if (m_pending.isEmpty())
        return;
    writeBytes();
    write("\n");
}

void TBmpTrace::Line(const QString &text)
{
    if (!m_file.isOpen())
        return;
    // Pending bytes come before the description, but must not be put into the middle of an
    // unfinished line.
    if (!m_midLine)
        writeBytes();
    QByteArray out = text.toLatin1();
    // Line("Type: -") followed by Line("5+") writes "Type: 5" and an empty line; the closing sign
    // itself is dropped.
    if (text.endsWith(QLatin1Char('-'))) {
        out.chop(1);
        write(out);
        m_midLine = true;
        return;
    }
    m_midLine = false;
    if (text.endsWith(QLatin1Char('+'))) {
        out.chop(1);
        write(out + "\n\n");
        return;
    }
    write(out + '\n');
}
