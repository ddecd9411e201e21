/*
 * Keeps the set of processes a server works for and reports when none is left. A client connects
 * to the local socket, sends one line and gets one answer: accept gathers the line, handle changes
 * the set. A timer also drops processes that ended without a word. The signal ended comes from
 * either path, after the socket has stopped listening.
 */
#include "StandInControl.h"
#include "PeerUser.h"
#include <QFile>
#include <QVariant>
#include <QLocalSocket>
#include <unistd.h>

namespace {
// Bounds a command line on the server's side and the wait for an answer on the client's.
constexpr qsizetype kMaxLine = 128;

// "WATCH 123" -> 123; 0 when the line is not that command with a process id.
qint64 pidOf(const QByteArray &line, const QByteArray &command)
{
    const QList<QByteArray> w = line.trimmed().split(' ');
    bool ok = false;
    const qint64 pid = w.size() == 2 && w[0] == command ? w[1].toLongLong(&ok) : 0;
    // Pid 1 is refused: getppid() commonly gives it once the parent has gone, and as that process
    // does not end, serving it would keep the server running.
    return ok && pid > 1 ? pid : 0;
}
}

StandInControl::StandInControl(quint16 httpPort, QObject *parent) : QObject(parent), m_port(httpPort)
{
    // An abstract name has no file behind it, so a killed server leaves nothing that blocks the
    // next one's listen.
    m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(&m_server, &QLocalServer::newConnection, this, &StandInControl::accept);
    m_watch.setInterval(500);
    connect(&m_watch, &QTimer::timeout, this, &StandInControl::look);
}

QString StandInControl::name(quint16 httpPort)
{
    return QStringLiteral("ombrix-corbelctrl-%1-%2").arg(getuid()).arg(httpPort);
}

bool StandInControl::listen(qint64 firstPid)
{
    if (!m_server.listen(name(m_port)))
        return false;
    const QByteArray start = startOf(firstPid);
    if (!start.isEmpty())
        m_served.insert(firstPid, start);
    m_watch.start(); // the first look ends a server whose first program has gone already
    return true;
}

void StandInControl::close()
{
    m_watch.stop();
    m_server.close();
}

QByteArray StandInControl::startOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The fields after the program name (which may hold blanks and parentheses): state, then the
    // start time as the 20th of them.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 1).trimmed().split(' ');
    // A zombie keeps its /proc entry until its parent collects it, so being able to read the file
    // does not prove that the process still runs.
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    return fields[19];
}

void StandInControl::accept()
{
    while (QLocalSocket *s = m_server.nextPendingConnection()) {
        // Connected before the user check, so that a refused socket is deleted too.
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // Only a program of the same user may steer the server.
        if (!PeerUser::isOwnUser(*s)) {
            s->abort();
            continue;
        }
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // One command per connection: bytes that arrive after the first line are ignored.
            if (s->property("done").toBool())
                return;
            // A line may come in pieces, such as "WATCH 1" and then "23\n"; the part so far waits
            // in the socket's property.
            QByteArray line = s->property("line").toByteArray() + s->read(kMaxLine);
            if (!line.contains('\n')) {
                if (line.size() >= kMaxLine)
                    s->abort();
                else
                    s->setProperty("line", line);
                return;
            }
            s->setProperty("done", true);
            const QByteArray answer = handle(line.left(line.indexOf('\n')));
            // The HTTP port is free before the asking program hears of the end.
            if (answer == "ENDED")
                emit ended();
            s->write(answer + '\n');
            // A receiver of ended may call quit, which takes effect back in the event loop; the
            // flush passes the answer on before that.
            s->flush();
            s->disconnectFromServer();
        });
    }
}

QByteArray StandInControl::handle(const QByteArray &line)
{
    if (const qint64 pid = pidOf(line, "WATCH")) {
        const QByteArray start = startOf(pid);
        if (start.isEmpty())
            return "GONE";
        // A repeated WATCH replaces the entry and is not counted, so a single HALT lets the
        // process go.
        m_served.insert(pid, start);
        return "OK";
    }
    if (const qint64 pid = pidOf(line, "HALT")) {
        m_served.remove(pid);
        // Pruned here as well, so that a process that ended since the last look does not turn
        // "ENDED" into "KEPT".
        prune();
        if (!m_served.isEmpty())
            return "KEPT";
        close();
        return "ENDED";
    }
    return "WHAT";
}

void StandInControl::prune()
{
    for (auto it = m_served.begin(); it != m_served.end();) {
        // The start time differs when the process has ended (it is then empty) or when its pid now
        // belongs to another process.
        if (startOf(it.key()) != it.value())
            it = m_served.erase(it);
        else
            ++it;
    }
}

void StandInControl::look()
{
    prune();
    if (m_served.isEmpty()) {
        close();
        emit ended();
    }
}

// Blocks the caller; ms limits each wait separately, so the whole call can take longer.
QByteArray StandInControl::ask(quint16 httpPort, const QByteArray &line, int ms)
{
    QLocalSocket s;
    s.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    s.connectToServer(name(httpPort));
    if (!s.waitForConnected(ms))
        return {};
    s.write(line + '\n');
    s.flush();
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kMaxLine) {
        if (!s.waitForReadyRead(ms)) {
            answer += s.readAll();
            break;
        }
        answer += s.readAll();
    }
    return answer.left(answer.indexOf('\n')).trimmed();
}
