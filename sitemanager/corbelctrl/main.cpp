// Corbelctrl: the stand-in control command of the web application's system manager, shipped for an
// installation without a web application.
//   Start  leaves a small server on 127.0.0.1 at the web application's port (Vorn\HTTPPort, 80 when
//          empty) that answers the suite's servlet calls as an installation with no site-box sites,
//          then sends the notice "VornOK" to the listener port (Vorn\ListenerPort, 4444);
//   Stop   lets the server go and sends "VornSHUTDOWN";
//   HALT   lets the server go.
// The server serves the program that ran Start (and any other that ran Start for the same port) and
// ends when the last of them has let it go or has ended. A port another program holds is left to it.
// What goes wrong is written to log/Corbelctrl_log.txt. Exit code 0; 2 for a command it does not know.
#include "OneNotice.h"
#include "ProgramArguments.h"
#include "StandInControl.h"
#include "StandInServer.h"
#include "SettingsStore.h"
#include "modErrorLog.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
const QString kLog = QStringLiteral("Corbelctrl");
const char *kUsage =
    "Usage: Corbelctrl Start|Stop|HALT\n"
    "\n"
    "The suite's stand-in for the web application's system manager: the site manager runs it as\n"
    "Vorn\\VornPath/Corbel/Corbelctrl for an installation without a web application.\n"
    "\n"
    "  Start  leave a small server on 127.0.0.1 at the web application's port (Vorn\\HTTPPort, 80\n"
    "         when empty) and send \"VornOK\" to Vorn\\ListenerPort (4444)\n"
    "  Stop   let the server go and send \"VornSHUTDOWN\"\n"
    "  HALT   let the server go\n"
    "  --help show this text\n"
    "\n"
    "What goes wrong is written to log/Corbelctrl_log.txt below the base folder.\n"
    "Exit status: 0 done (also when the server could not be started: see the log); 2 a usage error.\n";

QString vorn(const char *key, const QString &fallback = QString())
{
    return SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QLatin1String(key), fallback).trimmed();
}

void notify(const QByteArray &text)
{
    bool ok = false;
    const int port = vorn("ListenerPort", QStringLiteral("4444")).toInt(&ok);
    QString error;
    if (!OneNotice::send(QHostAddress::LocalHost, quint16(ok && port > 0 && port < 65536 ? port : 4444), text, 5000, &error))
        std::fprintf(stderr, "Corbelctrl: %s\n", qPrintable(error));
}

// The web application's HTTP port as the suite's addresses name it: Vorn\HTTPPort with or without
// its ":", 80 when empty.
std::optional<quint16> httpPort(const QString &place)
{
    QString text = vorn("HTTPPort");
    if (text.startsWith(QLatin1Char(':')))
        text.remove(0, 1);
    if (text.isEmpty())
        return 80;
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (ok && port > 0 && port < 65536)
        return quint16(port);
    modErrorLog::LogError(kLog, place, QStringLiteral("The setting Vorn\\HTTPPort is no port number: ") + text, QString());
    return std::nullopt;
}

QByteArray withParent(const char *command) { return QByteArray(command) + ' ' + QByteArray::number(qint64(getppid())); }

// A server for this port serving the program that runs this command: the one already there, or
// a new one once it answers (or has given up, saying why in the log).
void startServer(quint16 port)
{
    const QByteArray watch = withParent("WATCH");
    if (StandInControl::ask(port, watch) == "OK")
        return;
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("Serve"), QString::number(port), QString::number(qint64(getppid()))});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setWorkingDirectory(QStringLiteral("/"));
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        modErrorLog::LogError(kLog, QStringLiteral("Start"), QStringLiteral("The stand-in server cannot be started."), p.errorString());
        return;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (StandInControl::ask(port, watch, 500) == "OK" || StandInControl::startOf(pid).isEmpty())
            return;
        QThread::msleep(20);
    }
    modErrorLog::LogError(kLog, QStringLiteral("Start"),
                          QStringLiteral("The stand-in server for port %1 did not answer within 10 seconds.").arg(port), QString());
}

int serve(quint16 port, qint64 first)
{
    StandInServer server;
    StandInControl control(port);
    QObject::connect(&control, &StandInControl::ended, [&server] {
        server.close();
        QCoreApplication::quit();
    });
    QString error, where;
    if (!server.listen(port, &error, &where)) {
        QString text = QStringLiteral("The web application's port %1 is held or protected: the stand-in leaves it.").arg(where);
        if (port < 1024)
            text += QStringLiteral(" A port below 1024 needs the right to take it; Vorn\\HTTPPort may name a port from 1024 up.");
        modErrorLog::LogError(kLog, QStringLiteral("Serve"), text, error);
        return 1;
    }
    if (!control.listen(first))
        return 0; // another stand-in serves this port already
    return QCoreApplication::exec();
}
}

int main(int argc, char **argv)
{
    // The server keeps nothing its starters had open (a lock, a database file) beyond them.
    if (argc > 1 && qstrcmp(argv[1], "Serve") == 0)
        for (long fd = 3, last = qMin(sysconf(_SC_OPEN_MAX), 65536L); fd < last; ++fd)
            ::close(int(fd));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QLatin1String("Serve") && args.size() == 3) {
        bool portOk = false, pidOk = false;
        const uint port = args[1].toUInt(&portOk);
        const qint64 first = args[2].toLongLong(&pidOk);
        return portOk && pidOk && port > 0 && port < 65536 ? serve(quint16(port), first) : 2;
    }
    if (command == QLatin1String("Start")) {
        if (const auto port = httpPort(QStringLiteral("Start")))
            startServer(*port);
        notify("VornOK");
    } else if (command == QLatin1String("Stop") || command == QLatin1String("HALT")) {
        if (const auto port = httpPort(command))
            StandInControl::ask(*port, withParent("HALT"));
        if (command == QLatin1String("Stop"))
            notify("VornSHUTDOWN");
    } else if (ProgramArguments::asksHelp(args)) {
        return ProgramArguments::showHelp(kUsage);
    } else {
        return ProgramArguments::usageError(QStringLiteral("Corbelctrl"),
                                            command.isEmpty() ? QStringLiteral("no command given")
                                                              : QStringLiteral("unknown command %1").arg(command),
                                            kUsage);
    }
    return 0;
}
