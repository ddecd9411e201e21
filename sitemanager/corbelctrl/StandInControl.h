#pragma once
#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QTimer>

// The stand-in server's control line: a local socket of the user's own, one per HTTP port, on
// which "Corbelctrl Start" names the program it serves ("WATCH <pid>") and Stop and HALT let it
// go ("HALT <pid>"). The server follows the programs it serves and ends once none is left: all
// let it go, or ended (even killed) without a word.
class StandInControl : public QObject {
    Q_OBJECT
public:
    explicit StandInControl(quint16 httpPort, QObject *parent = nullptr);
    // Takes the line; false when another server of this user and port holds it.
    bool listen(qint64 firstPid);
    void close();

    // The client's side: one line to the server of that port, its answer ("" when none serves it).
    static QByteArray ask(quint16 httpPort, const QByteArray &line, int ms = 5000);
    static QString name(quint16 httpPort);
    // A process's start time from /proc (empty when it has ended or is a zombie): a pid used again
    // later is another process.
    static QByteArray startOf(qint64 pid);

signals:
    void ended();

private:
    void accept();
    QByteArray handle(const QByteArray &line);
    void prune(); // forgets the programs that have ended
    void look();

    quint16 m_port;
    QLocalServer m_server;
    QTimer m_watch;
    QHash<qint64, QByteArray> m_served; // pid -> its start time
};
