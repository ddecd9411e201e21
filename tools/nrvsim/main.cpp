// nrvsim [--fixtures DIR] [--port N] [--pty] [options]
// An NRV station for tests. Prints "tcp 127.0.0.1:PORT", "pty /dev/pts/N" and then "ready".
#include "NrvSimulator.h"
#include "ProcessGuard.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {
// Flushes after every line, because stdout is block-buffered when it goes to a pipe and a program
// waiting for an address or for "ready" would otherwise see nothing.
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
    cli.setApplicationDescription(QStringLiteral("Simulated NRV station answering from fixture files."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("port"), QStringLiteral("Listen on this loopback TCP port (0: a free one)."), QStringLiteral("N")},
        {QStringLiteral("pty"), QStringLiteral("Answer on a pseudo-terminal.")},
        {QStringLiteral("fixtures"), QStringLiteral("Folder of result and behaviour files (default: sample-station beside the program)."),
         QStringLiteral("DIR")},
        {QStringLiteral("security"), QStringLiteral("Security code every command must carry."), QStringLiteral("CODE")},
        {QStringLiteral("setup-command"), QStringLiteral("Command code that enters set-up mode (default 00)."), QStringLiteral("CODE"), QStringLiteral("00")},
        {QStringLiteral("transparent-command"), QStringLiteral("Command text that switches to transparent mode."), QStringLiteral("TEXT")},
        {QStringLiteral("transparent"), QStringLiteral("Start in transparent mode (a station stuck there).")},
        {QStringLiteral("basic"), QStringLiteral("Answer console commands only (console \"Basic\" mode).")},
        {QStringLiteral("console-framing-only"),
         QStringLiteral("A console command is SOH and the command, ended by a pause; one ended by CR is not answered.")},
        {QStringLiteral("clock"), QStringLiteral("Station clock at start (yyyy-MM-ddTHH:mm:ss)."), QStringLiteral("TIME")},
        {QStringLiteral("record"), QStringLiteral("Write every command received to this file."), QStringLiteral("FILE")},
        {QStringLiteral("exit-on-stdin-close"), QStringLiteral("End when standard input closes.")},
    });
    // Ends the program by itself for --help or an unknown option.
    cli.process(app);

    QTextStream err(stderr);
    NrvOptions options;
    options.fixtures = cli.isSet(QStringLiteral("fixtures")) ? cli.value(QStringLiteral("fixtures"))
                                                             : QCoreApplication::applicationDirPath() + QStringLiteral("/sample-station");
    options.securityCode = cli.value(QStringLiteral("security")).toLatin1();
    options.setupCommand = cli.value(QStringLiteral("setup-command")).toLatin1();
    options.transparentCommand = cli.value(QStringLiteral("transparent-command")).toLatin1();
    options.startTransparent = cli.isSet(QStringLiteral("transparent"));
    options.basic = cli.isSet(QStringLiteral("basic"));
    options.consoleFramingOnly = cli.isSet(QStringLiteral("console-framing-only"));
    // A text that does not parse gives an invalid time, which the check below turns into the help
    // text and exit code 2.
    if (cli.isSet(QStringLiteral("clock")))
        options.clock = QDateTime::fromString(cli.value(QStringLiteral("clock")), Qt::ISODate);
    // Without --port the number is 0 and portOk stays true. "abc" clears portOk; 70000 parses but
    // fails the range test, without which the later cast to quint16 would wrap it to 4464.
    bool portOk = true;
    const int port = cli.isSet(QStringLiteral("port")) ? cli.value(QStringLiteral("port")).toInt(&portOk) : 0;
    // The empty folder name needs its own test, since QDir takes an empty path as the current
    // directory, which exists. Wrong usage returns 2, a failed start returns 1.
    if (options.fixtures.isEmpty() || !QDir(options.fixtures).exists() || !portOk || port < 0 || port > 65535
        || (cli.isSet(QStringLiteral("clock")) && !options.clock.isValid())) {
        err << cli.helpText();
        return 2;
    }

    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    NrvSimulator station(options, announce);
    QString error;
    if (!guard.isValid() || !station.openRecord(cli.value(QStringLiteral("record")), &error)) {
        err << "nrvsim: " << error << Qt::endl;
        return 1;
    }
    const bool wantPty = cli.isSet(QStringLiteral("pty"));
    // TCP is the default: it is opened when --port is given or when --pty is not. So --pty alone
    // opens just the pseudo-terminal, "--port 0 --pty" opens both, and neither option means a free
    // TCP port.
    if ((cli.isSet(QStringLiteral("port")) || !wantPty) && !station.listenTcp(quint16(port), &error)) {
        err << "nrvsim: " << error << Qt::endl;
        return 1;
    }
    if (wantPty && !station.openPty(&error)) {
        err << "nrvsim: " << error << Qt::endl;
        return 1;
    }
    // Comes last, so a reader that waits for it has already been given every address. Clients are
    // served once exec() runs the event loop.
    announce("ready");
    return app.exec();
}
