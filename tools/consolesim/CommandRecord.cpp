/*
 * Writes received commands to a text file, made printable and flushed line by line, so the file is
 * current while the simulator still runs.
 */
#include "CommandRecord.h"

bool CommandRecord::open(const QString &path, QString *error)
{
    if (path.isEmpty()) return true;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void CommandRecord::add(const QByteArray &line)
{
    // Without a path the file was never opened, and recording quietly does nothing.
    if (!m_file.isOpen()) return;
    m_file.write(printable(line) + '\n');
    m_file.flush();
}

QByteArray CommandRecord::printable(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126)
            out += '[' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0') + ']';
        else
            out += c;
    }
    return out;
}
