/*
 * Starts the companion programs and, for RunAndWait, follows one to its end while the window stays
 * responsive. RunAndWait and StartDetached both report a failed start through an error text. The
 * file processor is started like any detached program but asked to stop through a file, so no
 * process handle is kept for it.
 */
#include "CompanionPrograms.h"
#include "Clock.h"
#include "Paths.h"
#include "SiteManagerSettings.h"
#include "StringTable.h"
#include "frmLaunchStatus.h"
#include "modErrorLog.h"
#include "modTabulonSupport.h"
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {
int &waitStep()
{
    static int ms = 1000;
    return ms;
}

QString commandText(const QString &program, const QStringList &arguments)
{
    // The text is for the log only: arguments are joined without quoting, so one that holds a
    // blank cannot be told from two.
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
}
}

namespace CompanionPrograms {
void setWaitStepMillis(int ms) { waitStep() = ms > 0 ? ms : 1000; }

RunResult RunAndWait(const QString &program, const QStringList &arguments, qint32 lifeSeconds)
{
    RunResult r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    // This wait blocks for up to 10 seconds without letting events run; only the loop below does.
    if (!p.waitForStarted(10000)) {
        r.error = p.errorString();
        return r;
    }
    r.started = true;
    const QDateTime deadline = Clock::now().addSecs(lifeSeconds);
    for (;;) {
        // The line is added before the state is looked at, so even a command that has already
        // ended leaves one.
        frmLaunchStatus::AppendLine(StringTable::text(6121), true);
        if (p.state() == QProcess::NotRunning)
            break;
        if (Clock::now() >= deadline) {
            r.timedOut = true;
            modErrorLog::LogError(Paths::programName(), QStringLiteral("frmSiteSelection:RunAndWait"),
                                  QStringLiteral("The command was still running after %1 seconds and was ended.").arg(lifeSeconds),
                                  commandText(program, arguments));
            p.kill();
            p.waitForFinished(5000);
            // A command ended here gets the same code as a crashed one; `timedOut` tells them
            // apart.
            r.exitCode = -2;
            return r;
        }
        QEventLoop loop;
        QTimer::singleShot(waitStep(), &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        // `finished` does not come again for a process that has already ended, and the loop would
        // then sit out the whole step.
        if (p.state() != QProcess::NotRunning)
            loop.exec();
    }
    if (p.exitStatus() == QProcess::CrashExit)
        r.exitCode = -2;
    else
        r.exitCode = p.exitCode() == 255 ? -1 : p.exitCode();
    return r;
}

// Nothing is put between the two parts, so the path has to end with its separator.
QString CorbelctrlProgram() { return General::GetVornPath() + QStringLiteral("Corbel/Corbelctrl"); }
QString CorbelProgram() { return General::GetVornPath() + QStringLiteral("Corbel/Corbel"); }

bool StartDetached(const QString &program, const QStringList &arguments, QString *error, const QString &workingFolder)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    if (p.startDetached())
        return true;
    if (error)
        *error = p.errorString();
    return false;
}

QString TabulonProgram() { return modTabulonSupport::GetTabulonBasePath() + QStringLiteral("TabulonFileProcessor"); }
QString QuitFile() { return modTabulonSupport::GetTabulonBasePath() + QStringLiteral("quitapp.dat"); }

bool StartTabulonProcessor(QString *error)
{
    return StartDetached(TabulonProgram(), {}, error, modTabulonSupport::GetTabulonBasePath());
}

bool StopTabulonProcessor(QString *error)
{
    // Opening the file is all that is needed, as nothing is written to it. True means that the
    // file is there, not that the processor has ended.
    QFile f(QuitFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.close();
        return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}
}
