/*
 * Gives tests one blocking interface to a simulator over a local TCP socket or a pseudo-terminal.
 * The two factories at the end open the line first and return null when that fails, so a caller
 * must check the pointer before using it. No event loop is needed on the TCP side, since each call
 * waits on the socket itself.
 */
#include "ConsoleLine.h"
#include <QDeadlineTimer>

namespace {

class TcpLine : public ConsoleLine {
public:
    explicit TcpLine(quint16 port) { m_socket.connectToHost(QStringLiteral("127.0.0.1"), port); }
    bool connected() { return m_socket.waitForConnected(5000); }
    bool write(const QByteArray &bytes) override
    {
        m_socket.write(bytes);
        return m_socket.waitForBytesWritten(5000);
    }
    QByteArray read(qsizetype n, int timeoutMs) override
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        // With n = 10 and 4 bytes buffered, the first pass takes 4 and the next asks for at most
        // 6; later bytes stay in the socket for the next call. A timeout or hang-up returns the
        // shorter result.
        while (got.size() < n && !deadline.hasExpired()) {
            got += m_socket.read(n - got.size());
            if (got.size() >= n) break;
            if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0) break;
            // The floor of 1 ms keeps a negative remaining time from meaning an endless wait.
            m_socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        return got;
    }
    QByteArray readFor(int ms) override
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && m_socket.state() == QAbstractSocket::ConnectedState)
            m_socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // Includes bytes an earlier read left buffered.
        return m_socket.readAll();
    }
    bool waitHungUp(int timeoutMs) override
    {
        if (m_socket.state() == QAbstractSocket::UnconnectedState) return true;
        return m_socket.waitForDisconnected(timeoutMs) || m_socket.state() == QAbstractSocket::UnconnectedState;
    }

private:
    QTcpSocket m_socket;
};

class PtyLine : public ConsoleLine {
public:
    bool open(const QString &path) { return m_pty.open(path); }
    bool write(const QByteArray &bytes) override { return m_pty.write(bytes); }
    QByteArray read(qsizetype n, int timeoutMs) override
    {
        return m_pty.readUntil([n](const QByteArray &got) { return got.size() >= n; }, timeoutMs);
    }
    QByteArray readFor(int ms) override { return m_pty.readFor(ms); }
    bool waitHungUp(int timeoutMs) override
    {
        // The condition is never met, so arriving bytes don't end the wait; they are discarded.
        m_pty.readUntil([](const QByteArray &) { return false; }, timeoutMs);
        return m_pty.hungUp();
    }

private:
    RawPty m_pty;
};

}

std::unique_ptr<ConsoleLine> ConsoleLine::tcp(quint16 port)
{
    auto line = std::make_unique<TcpLine>(port);
    if (!line->connected()) return nullptr;
    return line;
}

std::unique_ptr<ConsoleLine> ConsoleLine::pty(const QString &path)
{
    auto line = std::make_unique<PtyLine>();
    if (!line->open(path)) return nullptr;
    return line;
}
