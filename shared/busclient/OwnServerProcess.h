#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// The server process a client object starts for itself: "program --name <bus name> --client
// <client's unique name>", awaited until it owns its bus name; ended when the client is done.
class OwnServerProcess {
public:
    ~OwnServerProcess();

    // A fresh bus name below `prefix` ("ombrix.TrellonServerEx"): the process id and a counter.
    static QString uniqueBusName(const QString &prefix);
    // The program of that name beside the running program's file.
    static QString besideThisProgram(const QString &name);

    // Starts the program and waits until it owns a fresh name below `prefix`; false with `error`
    // (`what` names the server in it). The output goes where the client's goes, or is appended to
    // `outputFile`; then a server that ends before it is on the bus has what it wrote there in
    // `error` (its reason, as it says it).
    bool start(const QString &program, const QString &prefix, const QString &what, int timeoutMs, QString *error,
               const QStringList &environment = {}, const QString &outputFile = {});
    // Waits for the process to end; true when it is not running.
    bool waitForEnd(int timeoutMs);
    // Kills a process that is still running.
    void kill();

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess &process() { return m_process; }
    QString busName() const { return m_busName; }

private:
    // What the process appended to its output file since its start (its last 4 KiB at most).
    QString outputSinceStart() const;

    QProcess m_process;
    QString m_busName;
    QString m_outputFile;
    qint64 m_outputStart = 0;
};
