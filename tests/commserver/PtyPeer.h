#pragma once
#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

// The far end of a serial line in the test: the master of a pseudo-terminal whose slave the
// server opens as its port. Calls onData with every chunk that arrives.
class PtyPeer {
public:
    PtyPeer()
    {
        m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0)
            return;
        m_path = QString::fromLocal8Bit(ptsname(m_fd));
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            char buf[512];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0) {
                received += QByteArray(buf, int(n));
                if (onData)
                    onData(QByteArray(buf, int(n)));
            }
        });
    }
    ~PtyPeer()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QString slavePath() const { return m_path; }
    bool write(const QByteArray &bytes) { return m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    std::function<void(const QByteArray &)> onData;
    QByteArray received;

private:
    int m_fd = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
