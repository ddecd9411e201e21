/*
 * Runs a simulator as a child process and turns its standard output into a list of lines.
 * readLines() moves finished lines into m_lines, the waits search that list, and the address
 * getters read from it without waiting. m_seenLines marks where the search for new lines begins:
 * start() sets it behind "ready" and waitForNewPty() moves it on.
 */
#include "SimulatorProcess.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

SimulatorProcess::SimulatorProcess(const QString &program) : m_program(programPath(program))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); // its complaints show in the test log
}

SimulatorProcess::~SimulatorProcess() { stop(); }

QString SimulatorProcess::programPath(const QString &program)
{
    // A program given with a slash is taken as it stands; a bare name is looked up beside the test
    // binary, not in PATH.
    if (program.contains(QLatin1Char('/'))) return program;
    return QDir(QCoreApplication::applicationDirPath()).filePath(program);
}

bool SimulatorProcess::start(const QStringList &arguments, int timeoutMs)
{
    QStringList args = arguments;
    args << QStringLiteral("--exit-on-stdin-close");
    m_process.start(m_program, args);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(m_program, m_process.errorString());
        return false;
    }
    if (!waitForLine("ready", 0, timeoutMs)) {
        // A child that started but never became ready is left to stop() or the destructor.
        m_error = QStringLiteral("%1 printed no \"ready\" line (exit code %2)").arg(m_program).arg(m_process.exitCode());
        return false;
    }
    // Lines printed after "ready" may have come in the same read ("connected", say).
    m_seenLines = m_lines.size();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].startsWith("ready")) {
            m_seenLines = i + 1;
            break;
        }
    return true;
}

bool SimulatorProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning) return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.terminate();
    if (!m_process.waitForFinished(timeoutMs)) {
        // A child that has to be killed counts as a failure; the second wait collects it.
        m_process.kill();
        m_process.waitForFinished(timeoutMs);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void SimulatorProcess::readLines()
{
    m_partial += m_process.readAllStandardOutput();
    qsizetype nl;
    // A read can end in the middle of a line. The rest stays in m_partial until its line feed
    // comes.
    while ((nl = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(m_partial.left(nl).trimmed());
        m_partial.remove(0, nl + 1);
    }
}

bool SimulatorProcess::waitForLine(const QByteArray &prefix, qsizetype from, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Reading comes before the check of the process state, so lines printed just before the
        // child ended are still found.
        readLines();
        for (qsizetype i = from; i < m_lines.size(); ++i)
            if (m_lines[i].startsWith(prefix)) return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) return false;
        // The wait stays between 1 and 100 ms: a negative time would mean waiting without end.
        m_process.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(deadline.remainingTime(), 100))));
    }
}

quint16 SimulatorProcess::tcpPort() const
{
    // The first "tcp" line counts, and the port is what follows its last colon.
    for (const QByteArray &line : m_lines)
        if (line.startsWith("tcp ")) return quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
    return 0;
}

QString SimulatorProcess::ptyPath() const
{
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i)
        if (m_lines[i].startsWith("pty ")) return QString::fromLocal8Bit(m_lines[i].mid(4));
    return QString();
}

// Leaves the mark where it is, so a second call finds the same line again.
bool SimulatorProcess::waitFor(const QByteArray &prefix, int timeoutMs) { return waitForLine(prefix, m_seenLines, timeoutMs); }

bool SimulatorProcess::waitForNewPty(int timeoutMs, QString *path)
{
    if (!waitForLine("pty ", m_seenLines, timeoutMs)) return false;
    readLines();
    // Passes over everything read so far, so this "pty" line is not reported twice. Other lines
    // printed before it are then out of reach of waitFor() too.
    m_seenLines = m_lines.size();
    if (path) *path = ptyPath();
    return true;
}
