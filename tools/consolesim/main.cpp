// consolesim [--port N] [--pty] --fixtures DIR [options]
// A console of the JQX family for tests: answers commands from fixture files over loopback TCP
// and a pseudo-terminal. Prints "tcp 127.0.0.1:PORT", "pty /dev/pts/N" and then "ready".
#include "ConsoleSimulator.h"
#include "ProcessGuard.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

// "3" or "3,10": one or two character codes; a second code of 0 adds nothing.
bool parseEnd(const QString &text, QByteArray *end)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.isEmpty() || parts.size() > 2) return false;
    QByteArray out;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int code = parts[i].trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 255 || (i == 0 && code == 0)) return false;
        if (code != 0) out += char(code);
    }
    *end = out;
    return true;
}

void announce(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated JQX console answering from fixture files."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("port"), QStringLiteral("Listen on this loopback TCP port (0: a free one)."), QStringLiteral("N")},
        {QStringLiteral("pty"), QStringLiteral("Answer on a pseudo-terminal.")},
        {QStringLiteral("fixtures"), QStringLiteral("Folder of reply and behaviour files."), QStringLiteral("DIR")},
        {QStringLiteral("security"), QStringLiteral("Security code every command must carry."), QStringLiteral("CODE")},
        {QStringLiteral("answer-bad-code"), QStringLiteral("Answer a wrong code as an unknown command (default: silence).")},
        {QStringLiteral("etx-computer"), QStringLiteral("End character codes of computer-format replies (default 3)."),
         QStringLiteral("C1[,C2]"), QStringLiteral("3")},
        {QStringLiteral("etx-display"), QStringLiteral("End character codes of display-format replies (default 3)."),
         QStringLiteral("C1[,C2]"), QStringLiteral("3")},
        {QStringLiteral("unknown"), QStringLiteral("Unknown-command answer (default 9999FF1B)."), QStringLiteral("TEXT"),
         QStringLiteral("9999FF1B")},
        {QStringLiteral("record"), QStringLiteral("Write every command received to this file."), QStringLiteral("FILE")},
        {QStringLiteral("exit-on-stdin-close"), QStringLiteral("End when standard input closes.")},
    });
    cli.process(app);

    QTextStream err(stderr);
    ConsoleOptions options;
    options.fixtures = cli.value(QStringLiteral("fixtures"));
    options.securityCode = cli.value(QStringLiteral("security")).toLatin1();
    options.answerBadCode = cli.isSet(QStringLiteral("answer-bad-code"));
    options.unknownText = cli.value(QStringLiteral("unknown")).toLatin1();
    bool portOk = true;
    const int port = cli.isSet(QStringLiteral("port")) ? cli.value(QStringLiteral("port")).toInt(&portOk) : 0;
    if (options.fixtures.isEmpty() || !QDir(options.fixtures).exists() || !portOk || port < 0 || port > 65535
        || !parseEnd(cli.value(QStringLiteral("etx-computer")), &options.computerEnd)
        || !parseEnd(cli.value(QStringLiteral("etx-display")), &options.displayEnd)) {
        err << cli.helpText();
        return 2;
    }

    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    ConsoleSimulator console(options, announce);
    QString error;
    if (!guard.isValid() || !console.openRecord(cli.value(QStringLiteral("record")), &error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    const bool wantPty = cli.isSet(QStringLiteral("pty"));
    if ((cli.isSet(QStringLiteral("port")) || !wantPty) && !console.listenTcp(quint16(port), &error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    if (wantPty && !console.openPty(&error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    announce("ready");
    return app.exec();
}
