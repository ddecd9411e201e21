/*
 * Runs two child processes for a test, an X server and a window manager on it, and builds the
 * environment that points other programs at that display. start() has to succeed before
 * startWindowManager() and environment(), since both use the display name it reads from the
 * server. Both starts block in short waits against a deadline and give up early when the child
 * ends. The children live no longer than the object.
 */
#include "XServerProcess.h"
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Asks the process to end and kills it after 5 seconds; the last wait collects a killed one. A
// process that was never started is left alone.
void end(QProcess &p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill();
    p.waitForFinished(2000);
}
}

XServerProcess::~XServerProcess()
{
    // The window manager is a client of the server, so it goes first. Its temporary folder is
    // removed after this body, when nothing uses it.
    end(m_windowManager);
    end(m_process);
}

bool XServerProcess::startWindowManager(QString *error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        *error = QStringLiteral("openbox is not installed (scripts/packages.txt)");
        return false;
    }
    // Its own configuration and cache folders (the default configuration); the start-up command
    // runs once it manages the screen.
    const QString ready = m_wmHome.filePath(QStringLiteral("ready"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_wmHome.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_wmHome.filePath(QStringLiteral("cache")));
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProgram(program);
    m_windowManager.setArguments({QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start();
    if (!m_windowManager.waitForStarted(10000)) {
        *error = QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        return false;
    }
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(ready)) {
        if (deadline.hasExpired() || m_windowManager.state() == QProcess::NotRunning) {
            *error = QStringLiteral("openbox did not take the screen");
            return false;
        }
        // Serves as a pause of up to 50 ms that also keeps state() current, as no event loop runs
        // here.
        m_windowManager.waitForFinished(50);
    }
    return true;
}

bool XServerProcess::start(QString *error, bool *absent, const QSize &screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (absent) *absent = program.isEmpty();
    if (program.isEmpty()) {
        *error = QStringLiteral("Xvfb is not installed (package xvfb)");
        return false;
    }
    // -displayfd: the server takes the first free display number and writes it to standard output.
    m_process.setProgram(program);
    m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("Xvfb did not start: ") + m_process.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    // The number may arrive in pieces, so output is collected up to the line end: "99\n" becomes
    // the display ":99".
    while (!out.contains('\n')) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb reported no display number");
            return false;
        }
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("Xvfb reported no display number: ") + QString::fromLatin1(out);
        return false;
    }
    m_display = QLatin1Char(':') + QString::number(number);
    return true;
}

QStringList XServerProcess::environment(QStringList base) const
{
    // Old entries go first so that no variable stands in the list twice; WAYLAND_DISPLAY is not
    // put back.
    base.removeIf([](const QString &v) { return v.startsWith(QLatin1String("QT_QPA_PLATFORM=")) || v.startsWith(QLatin1String("DISPLAY="))
                                                || v.startsWith(QLatin1String("WAYLAND_DISPLAY=")); });
    base << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=") + m_display;
    return base;
}
