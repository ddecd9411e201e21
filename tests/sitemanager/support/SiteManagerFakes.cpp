/*
 * Lays out a folder tree in which links to fake programs stand where the settings point, and
 * drives the real program against it. installCorbel stores the path and port first; behave then
 * reads that port back and writes the orders for a command into an ini file, and calls reads the
 * log left in a folder. startSiteManager launches the program and polls through waitUntil, which
 * keeps this process's own events running meanwhile.
 */
#include "SiteManagerFakes.h"
#include <QProcess>
#include "SettingsStore.h"
#include "modTabulonSupport.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QThread>

namespace SiteManagerFakes {
QString binary(const QString &name) { return QStringLiteral(OMBRIX_BINARY_DIR "/bin/") + name; }

bool startSiteManager(QProcess &sm, const QStringList &environment, QByteArray *out, int ms)
{
    sm.setEnvironment(environment);
    sm.setProgram(binary(QStringLiteral("ombrix_s")));
    sm.setStandardErrorFile(QProcess::nullDevice());
    sm.start();
    // Output is gathered in `out` over the polls, so a "running" line split between two reads is
    // still found.
    return waitUntil([&] {
        *out += sm.readAllStandardOutput();
        return out->contains("ombrix_s: running");
    }, ms);
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        // The condition is tested before the deadline, so even with `ms` at 0 it gets one chance.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QString folderText(const QString &folder)
{
    QString all;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromLocal8Bit(f.readAll());
    }
    return all;
}

quint16 freePort()
{
    QTcpServer s;
    // Port 0 lets the system choose. The server closes on return, which leaves the number free for
    // another program to bind.
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QString installCorbel(const QString &base, quint16 *port)
{
    // A blank in the folder: arguments travel as a vector, never through a shell.
    const QString vorn = base + QStringLiteral("/web app/");
    const QString corbel = vorn + QStringLiteral("Corbel");
    QDir().mkpath(corbel);
    QFile::link(binary(QStringLiteral("fake_corbelctrl")), corbel + QStringLiteral("/Corbelctrl"));
    QFile::link(binary(QStringLiteral("fake_corbelctrl")), corbel + QStringLiteral("/Corbel"));
    const quint16 p = freePort();
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("VornPath"), vorn);
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("ListenerPort"), QString::number(p));
    if (port)
        *port = p;
    return corbel;
}

void behave(const QString &corbelFolder, const QString &command, const QStringList &notices, int exitCode, bool hang)
{
    QSettings s(corbelFolder + QStringLiteral("/behaviour.ini"), QSettings::IniFormat);
    s.beginGroup(command);
    s.setValue(QStringLiteral("notices"), notices);
    // Needs the port stored by installCorbel, so that call comes first.
    s.setValue(QStringLiteral("port"), SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("ListenerPort")));
    s.setValue(QStringLiteral("exit"), exitCode);
    s.setValue(QStringLiteral("hang"), hang);
    s.endGroup();
    // Puts the file on disk before another process reads it.
    s.sync();
}

QStringList calls(const QString &folder)
{
    QFile f(folder + QStringLiteral("/calls.txt"));
    // No file yet gives an empty list, the same as no calls.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString installTabulon(const QString &base)
{
    const QString program = base + QStringLiteral("/programs");
    const QString processor = base + QStringLiteral("/tabulon");
    QDir().mkpath(program);
    QDir().mkpath(processor);
    QSettings ini(program + QStringLiteral("/TabulonFileProcessor.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("local/basepath"), processor);
    ini.sync();
    QFile::link(binary(QStringLiteral("fake_tabulon")), processor + QStringLiteral("/TabulonFileProcessor"));
    modTabulonSupport::resetForTest(program);
    return processor;
}
}
