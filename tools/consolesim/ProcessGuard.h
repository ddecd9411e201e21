#pragma once
#include <QObject>

class QSocketNotifier;

// Ends the application's event loop on SIGTERM or SIGINT and, when asked, once standard input
// closes, so that a test that loses track of a simulator never leaves it running.
class ProcessGuard : public QObject {
    Q_OBJECT
public:
    explicit ProcessGuard(bool exitOnStdinClose, QObject *parent = nullptr);
    bool isValid() const { return m_valid; }

private:
    void signalled();
    void stdinReady();

    bool m_valid = false;
    QSocketNotifier *m_signalNotifier = nullptr;
    QSocketNotifier *m_stdinNotifier = nullptr;
};
