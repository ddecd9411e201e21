// modemsim [--console-port N] [--number NUM=OUTCOME]... [options]
// An AT modem on a pseudo-terminal for tests; a connect bridges to the console simulator.
// Prints "pty /dev/pts/N" and then "ready".
#include "ModemSimulator.h"
#include "ProcessGuard.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

void announce(const QByteArray &line)
{
    // Standard output is buffered when it is a pipe, so without the flush a test waiting for the
    // line could wait for ever.
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool readInt(const QCommandLineParser &cli, const QString &name, int min, int max, int *value)
{
    // An option that was not given counts as success and leaves the default in *value. A bad one
    // may already have overwritten *value, so the caller must not go on after false.
    if (!cli.isSet(name)) return true;
    bool ok = false;
    *value = cli.value(name).toInt(&ok);
    return ok && *value >= min && *value <= max;
}

}

// Ends with 2 and the help text on bad options, with 1 when the guard, the record file or the
// terminal cannot be set up, and otherwise with the result of the event loop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated AT modem on a pseudo-terminal."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("console-port"), QStringLiteral("Loopback TCP port of the console a connect reaches."), QStringLiteral("N")},
        {QStringLiteral("speed"), QStringLiteral("Speed in the CONNECT result (default 9600; 0: bare CONNECT)."), QStringLiteral("BPS")},
        {QStringLiteral("number"), QStringLiteral("Outcome of dialling a number: connect, busy, no-carrier, no-dialtone or silence."),
         QStringLiteral("NUM=OUTCOME")},
        {QStringLiteral("default-outcome"), QStringLiteral("Outcome of other numbers (default connect)."), QStringLiteral("OUTCOME")},
        {QStringLiteral("dial-ms"), QStringLiteral("Time from dial command to result (default 100)."), QStringLiteral("MS")},
        {QStringLiteral("guard-ms"), QStringLiteral("Escape guard time (default 500)."), QStringLiteral("MS")},
        {QStringLiteral("record"), QStringLiteral("Write every AT command received to this file."), QStringLiteral("FILE")},
        {QStringLiteral("exit-on-stdin-close"), QStringLiteral("End when standard input closes.")},
        {QStringLiteral("connect-code"), QStringLiteral("Numeric CONNECT result under V0 (default 1)."), QStringLiteral("N")},
        {QStringLiteral("call-after-ms"), QStringLiteral("Answering mode: a call rings this long after S0 was set above 0."),
         QStringLiteral("MS")},
        {QStringLiteral("calls"), QStringLiteral("Answering mode: how many calls come in (default 1)."), QStringLiteral("N")},
        {QStringLiteral("ring-ms"), QStringLiteral("Answering mode: time between rings (default 2000)."), QStringLiteral("MS")},
        {QStringLiteral("caller-id"), QStringLiteral("Answering mode: the caller sends this text and CR after CONNECT."), QStringLiteral("TEXT")},
        {QStringLiteral("caller-id-ms"), QStringLiteral("Answering mode: time from CONNECT to the caller's text (default 1000)."),
         QStringLiteral("MS")},
    });
    // Prints a message and ends the program by itself on an unknown option or on --help.
    cli.process(app);

    QTextStream err(stderr);
    ModemOptions options;
    // readInt() needs an int, so the port is narrowed to quint16 only after its range check;
    // without the option it stays 0, which means no console.
    int consolePort = 0;
    // The first failure skips the remaining checks, which is enough since it ends in the help
    // text. The guard time range of 20 to 5100 keeps S12 between 20 / 20 = 1 and 5100 / 20 = 255,
    // within a register. A call delay starts at 0, so the -1 for "no calls" comes only from
    // leaving the option out.
    bool ok = readInt(cli, QStringLiteral("console-port"), 1, 65535, &consolePort)
              && readInt(cli, QStringLiteral("speed"), 0, 10000000, &options.speed)
              && readInt(cli, QStringLiteral("dial-ms"), 0, 600000, &options.dialMs)
              && readInt(cli, QStringLiteral("guard-ms"), 20, 5100, &options.guardMs)
              && readInt(cli, QStringLiteral("connect-code"), 0, 255, &options.connectCode)
              && readInt(cli, QStringLiteral("call-after-ms"), 0, 600000, &options.callAfterMs)
              && readInt(cli, QStringLiteral("calls"), 0, 1000, &options.calls)
              && readInt(cli, QStringLiteral("ring-ms"), 1, 600000, &options.ringMs)
              && readInt(cli, QStringLiteral("caller-id-ms"), 0, 600000, &options.callerIdMs);
    options.callerId = cli.value(QStringLiteral("caller-id")).toLatin1();
    options.consolePort = quint16(consolePort);
    if (cli.isSet(QStringLiteral("default-outcome")))
        ok = ok && parseDialOutcome(cli.value(QStringLiteral("default-outcome")), &options.defaultOutcome);
    for (const QString &entry : cli.values(QStringLiteral("number"))) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        DialOutcome outcome;
        // The key is reduced the same way as a dial string, so "555-1234=busy" is stored under
        // "5551234" and also matches "ATDT555-1234".
        const QByteArray number = AtCommand::dialledNumber(entry.left(eq).toLatin1());
        ok = ok && eq > 0 && !number.isEmpty() && parseDialOutcome(entry.mid(eq + 1), &outcome);
        // Without a successful parse outcome has no value, so nothing is stored then. A number
        // given twice keeps its last outcome.
        if (ok) options.numbers.insert(number, outcome);
    }
    if (!ok) {
        err << cli.helpText();
        return 2;
    }

    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    ModemSimulator modem(options);
    QString error;
    // The checks run from left to right, so a record file that cannot be opened stops the program
    // before a terminal is opened.
    if (!guard.isValid() || !modem.openRecord(cli.value(QStringLiteral("record")), &error) || !modem.open(&error)) {
        err << "modemsim: " << error << Qt::endl;
        return 1;
    }
    // The name comes first, so whoever waits for "ready" has already been given the path to open.
    announce("pty " + modem.portName().toLocal8Bit());
    announce("ready");
    return app.exec();
}
