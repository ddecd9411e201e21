#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// The master side of a pseudo-terminal in raw mode. A client opens the slave (slaveName) as it
// would a serial port. The port notices when the last opener of the slave closes it (as a line
// whose DTR drops) and when one opens it again.
class PtyPort : public QObject {
    Q_OBJECT
public:
    explicit PtyPort(QObject *parent = nullptr);
    ~PtyPort() override;

    bool open(QString *error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    QString slaveName() const { return m_name; }

    void write(const QByteArray &bytes);
    // Bytes written that the pseudo-terminal has not taken yet.
    qsizetype pendingBytes() const { return m_pending.size(); }
    // Waits (blocking, at most timeoutMs) until everything written has been read by the client.
    bool waitDrained(int timeoutMs);

signals:
    void received(const QByteArray &bytes);
    void peerClosed();
    void peerOpened();

private:
    void readReady();
    void flushPending();
    void checkPeer();

    int m_fd = -1;
    QString m_name;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_pending;
    QTimer m_peerPoll;
};
