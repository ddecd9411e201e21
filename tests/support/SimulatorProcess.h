#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A test peer of tools/ (consolesim, modemsim) run as a real process. start() waits for its
// "ready" line and keeps the address lines it printed; the process ends with the object
// (SIGTERM, then kill), and on its own if the test dies, since it runs with --exit-on-stdin-close.
class SimulatorProcess {
public:
    explicit SimulatorProcess(const QString &program); // a name beside the test binary, or a path
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    bool start(const QStringList &arguments, int timeoutMs = 10000);
    bool stop(int timeoutMs = 5000); // true when it ended by itself with exit code 0
    QProcess &process() { return m_process; }
    QString errorText() const { return m_error; }

    quint16 tcpPort() const;   // from "tcp 127.0.0.1:PORT"; 0 when none
    QString ptyPath() const;   // from the latest "pty PATH"
    // Waits for a "pty" line printed after the last one start() or this call saw (a console that
    // hung up its pseudo-terminal opens a new one).
    bool waitForNewPty(int timeoutMs, QString *path = nullptr);
    QList<QByteArray> lines() const { return m_lines; }
    // Waits for a line beginning with `prefix` printed after the "ready" line ("connected").
    bool waitFor(const QByteArray &prefix, int timeoutMs);

    static QString programPath(const QString &program);

private:
    bool waitForLine(const QByteArray &prefix, qsizetype from, int timeoutMs);
    void readLines();

    QString m_program;
    QProcess m_process;
    QByteArray m_partial;
    QList<QByteArray> m_lines;
    qsizetype m_seenLines = 0;
    QString m_error;
};
