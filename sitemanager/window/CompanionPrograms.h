#pragma once
#include <QString>
#include <QStringList>

// Runs the companion programs of the site manager through argument lists, never a shell line:
// the web application's control command (Corbel/Corbelctrl Start|Stop|HALT below VornPath), its
// system manager Corbel/Corbel, and the calibration file processor with its quit file. Output of
// the children is discarded.
namespace CompanionPrograms {
struct RunResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = 0;   // -1 for an exit status of 255; -2 when the command crashed
    QString error;      // why it did not start
};

// Runs the command hidden and waits for its end, letting events run and appending launch-status
// line 6121 about once a second. The wait is bounded by `lifeSeconds` on the suite's clock (the
// launch-status window's life): a command still running then is logged, ended, and the caller goes on.
RunResult RunAndWait(const QString &program, const QStringList &arguments, qint32 lifeSeconds);

QString CorbelctrlProgram(); // <VornPath>Corbel/Corbelctrl
QString CorbelProgram();     // <VornPath>Corbel/Corbel
// Starts a program hidden without waiting; false (with `error`) when it cannot be started.
bool StartDetached(const QString &program, const QStringList &arguments, QString *error,
                   const QString &workingFolder = QString());

QString TabulonProgram();    // <processor folder>TabulonFileProcessor
QString QuitFile();          // <processor folder>quitapp.dat
bool StartTabulonProcessor(QString *error);
// Creates or empties the quit file; false (with `error`) when it cannot be written.
bool StopTabulonProcessor(QString *error);

// Test hook: the real-time step of the wait (1000 ms).
void setWaitStepMillis(int ms);
}
