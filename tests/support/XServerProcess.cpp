#include "XServerProcess.h"
#include <QDeadlineTimer>
#include <QStandardPaths>

XServerProcess::~XServerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool XServerProcess::start(QString *error, bool *absent)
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
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("Xvfb did not start: ") + m_process.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(20000);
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
    base.removeIf([](const QString &v) { return v.startsWith(QLatin1String("QT_QPA_PLATFORM=")) || v.startsWith(QLatin1String("DISPLAY="))
                                                || v.startsWith(QLatin1String("WAYLAND_DISPLAY=")); });
    base << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("DISPLAY=") + m_display;
    return base;
}
