/*
 * Runs the vornsim simulator with a behaviour file written for the test, and saves its port in the
 * application settings, where code that reads the HTTPPort setting finds it. The simulator records
 * the calls it receives in a file of the same folder; calls() and servlets() read that file back.
 */
#include "VornSimProcess.h"
#include "SettingsStore.h"
#include <QDir>
#include <QFile>

bool VornSimProcess::start(const QString &folder, const QStringList &behaviour, QString *error, const QStringList &extraArgs)
{
    m_folder = folder;
    const QString ini = QDir(folder).filePath(QStringLiteral("behaviour.ini"));
    QFile f(ini);
    // Truncating removes the behaviour lines of an earlier start in the same folder.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = f.errorString();
        return false;
    }
    f.write(behaviour.join(QLatin1Char('\n')).toLatin1() + '\n');
    // Closing writes out the buffered text before the simulator starts and reads it.
    f.close();
    // Replacing the pointer destroys a simulator of an earlier start, which stops it.
    m_process = std::make_unique<SimulatorProcess>(QStringLiteral("vornsim"));
    const QStringList args = QStringList{QStringLiteral("--record"), QDir(folder).filePath(QStringLiteral("calls.txt")),
                                         QStringLiteral("--behaviour"), ini}
                             + extraArgs;
    if (!m_process->start(args)) {
        *error = m_process->errorText();
        return false;
    }
    // Comes last because the port is known only once the simulator has printed it.
    return SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("HTTPPort"),
                                      QString::number(port()));
}

QStringList VornSimProcess::calls() const
{
    QFile f(QDir(m_folder).filePath(QStringLiteral("calls.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList VornSimProcess::servlets() const
{
    QStringList out;
    for (const QString &call : calls()) {
        // The query is cut off first, as it may hold slashes itself: "/a/list?p=x/y" gives
        // "/a/list", then "list". Without a question mark indexOf() gives -1 and left() keeps the
        // whole call.
        const QString path = call.left(call.indexOf(QLatin1Char('?')));
        out << path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return out;
}
