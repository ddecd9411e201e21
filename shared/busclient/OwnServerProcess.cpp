/*
 * Starts a server program under a bus name made for it, then waits until that name is registered,
 * the process ends or the time runs out. Afterwards the owner can wait for the process to end by
 * itself or kill it; destruction kills one that still runs. The output file's size is noted before
 * the start, so that a failed start can quote what was added since.
 */
#include "OwnServerProcess.h"
#include "BusNames.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>

OwnServerProcess::~OwnServerProcess() { kill(); }

QString OwnServerProcess::uniqueBusName(const QString &prefix)
{
    // The process id keeps clients apart, the counter the servers of one client: prefix "ombrix.X"
    // in process 812 gives "ombrix.X.p812_1", then "ombrix.X.p812_2". The "p" is needed because a
    // word of a well-known name may not begin with a digit.
    static std::atomic_int counter{0};
    return QStringLiteral("%1.p%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++counter);
}

QString OwnServerProcess::besideThisProgram(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool OwnServerProcess::start(const QString &program, const QString &prefix, const QString &what, int timeoutMs,
                             QString *error, const QStringList &environment, const QString &outputFile)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = BusNames::noSessionBus(bus);
        return false;
    }
    m_busName = uniqueBusName(prefix);
    if (!environment.isEmpty())
        m_process.setEnvironment(environment);
    m_outputFile = outputFile;
    // Taken before the start, while the file holds earlier output only; a file that does not exist
    // yet counts as 0.
    m_outputStart = outputFile.isEmpty() ? 0 : QFileInfo(outputFile).size();
    if (outputFile.isEmpty()) {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(outputFile, QIODevice::Append);
    }
    m_process.start(program, {QStringLiteral("--name"), m_busName, QStringLiteral("--client"), bus.baseService()});
    if (!m_process.waitForStarted(timeoutMs)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    // Starts afresh after the wait above, so the whole call can take about twice timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    while (!bus.interface()->isServiceRegistered(m_busName)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            if (error) {
                const bool ended = m_process.state() == QProcess::NotRunning;
                *error = ended ? QStringLiteral("The %1 ended at its start.").arg(what)
                               : QStringLiteral("The %1 did not appear on the bus.").arg(what);
                if (const QString said = outputSinceStart(); !said.isEmpty())
                    *error += QStringLiteral(" It said:\n") + said;
            }
            // A server that is merely late still runs at this point; kill() or the destructor ends
            // it.
            return false;
        }
        // Events must be processed here for QProcess to notice the end of the process; other slots
        // of the program can therefore run during this wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

QString OwnServerProcess::outputSinceStart() const
{
    constexpr qint64 kMost = 4096;
    QFile f(m_outputFile);
    if (m_outputFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    // With 10000 bytes at the start and 16000 now, reading begins at 16000 - 4096 = 11904; with
    // 12000 now it begins at 10000.
    const qint64 from = qMax(m_outputStart, f.size() - kMost);
    if (from > f.size() || !f.seek(from))
        return QString();
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

bool OwnServerProcess::waitForEnd(int timeoutMs)
{
    // waitForFinished() returns false for a process that has already ended, so that case is
    // answered first.
    return !running() || m_process.waitForFinished(timeoutMs);
}

void OwnServerProcess::kill()
{
    if (running()) {
        m_process.kill();
        // kill() only requests the end; this wait, 3 seconds at most, lets running() turn false.
        m_process.waitForFinished(3000);
    }
}
