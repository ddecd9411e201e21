#pragma once
#include "RawPty.h"
#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <memory>

// A raw client of the console simulator over either of its lines, for the simulator tests.
class ConsoleLine {
public:
    virtual ~ConsoleLine() = default;
    virtual bool write(const QByteArray &bytes) = 0;
    // Reads until n bytes came (or the line ended, or the time is up).
    virtual QByteArray read(qsizetype n, int timeoutMs = 5000) = 0;
    virtual QByteArray readFor(int ms) = 0;
    virtual bool waitHungUp(int timeoutMs = 5000) = 0;

    static std::unique_ptr<ConsoleLine> tcp(quint16 port);
    static std::unique_ptr<ConsoleLine> pty(const QString &path);
};

// SOH, the security code, the command, CR: a request as the suite frames it.
inline QByteArray framed(const QByteArray &command, const QByteArray &code = QByteArray())
{
    return '\x01' + code + command + '\r';
}
