#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The client end of a pseudo-terminal, opened in raw mode as a serial port would be: plain
// bytes both ways, reads that wait with a time-out.
class RawPty {
public:
    RawPty() = default;
    ~RawPty();
    RawPty(const RawPty &) = delete;
    RawPty &operator=(const RawPty &) = delete;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    bool write(const QByteArray &bytes);

    // Reads until done(all bytes read so far) holds or the time is up; returns what was read.
    QByteArray readUntil(const std::function<bool(const QByteArray &)> &done, int timeoutMs);
    QByteArray readUntil(const QByteArray &ending, int timeoutMs);
    QByteArray readFor(int ms); // everything within ms
    // True once the other end has closed the line (read gives end of file or hang-up).
    bool hungUp() const { return m_hungUp; }

private:
    int m_fd = -1;
    bool m_hungUp = false;
};
