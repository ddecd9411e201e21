// consolesim [--port N] [--pty] [--call-in PORT] [--fixtures DIR] [options]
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
    // "13,10" gives CR LF and "3,0" gives the single byte 3. "0", "3," and "256" are refused, and
    // *end is written only on success.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.isEmpty() || parts.size() > 2) return false;
    QByteArray out;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int code = parts[i].trimmed().toInt(&ok);
        // Zero is allowed only as the second code, where it means there is none.
        if (!ok || code < 0 || code > 255 || (i == 0 && code == 0)) return false;
        if (code != 0) out += char(code);
    }
    *end = out;
    return true;
}

// Flushed after each line because stdout is block-buffered when it is a pipe, and a program
// waiting there for "ready" would otherwise see nothing.
void announce(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}

// Checks all options first, then sets up the guard and the record, opens the lines, and only then
// announces "ready". It returns 2 for bad options and 1 when something cannot be opened; after
// that the event loop's exit code counts.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated JQX console answering from fixture files."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("port"), QStringLiteral("Listen on this loopback TCP port (0: a free one)."), QStringLiteral("N")},
        {QStringLiteral("pty"), QStringLiteral("Answer on a pseudo-terminal.")},
        {QStringLiteral("fixtures"), QStringLiteral("Folder of reply and behaviour files (default: the sample site beside the program)."), QStringLiteral("DIR")},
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
        {QStringLiteral("call-in"), QStringLiteral("Call a site manager on this loopback TCP port; end when the call ends."),
         QStringLiteral("PORT")},
        {QStringLiteral("call-from"), QStringLiteral("With --call-in: call from this loopback address (127.0.0.5, say)."),
         QStringLiteral("ADDRESS")},
        {QStringLiteral("dial-in"), QStringLiteral("Dial-in framing: commands without CR; SOH S01000 hangs up.")},
        {QStringLiteral("stay"), QStringLiteral("With dial-in framing: keep the line after S01000.")},
        {QStringLiteral("caller-id"), QStringLiteral("With --call-in: send this identifier and CR first, then answer as a console."),
         QStringLiteral("ID")},
        {QStringLiteral("setup-state"), QStringLiteral("Set commands change what their inquiries answer next.")},
        {QStringLiteral("frame-gap-ms"), QStringLiteral("With dial-in framing: a pause that ends a command (default 50)."),
         QStringLiteral("MS"), QStringLiteral("50")},
    });
    // Ends the program by itself for --help and for unknown options, so the code below sees only
    // known ones.
    cli.process(app);

    QTextStream err(stderr);
    ConsoleOptions options;
    options.fixtures = cli.isSet(QStringLiteral("fixtures")) ? cli.value(QStringLiteral("fixtures"))
                                                             : QCoreApplication::applicationDirPath() + QStringLiteral("/sample-site");
    options.securityCode = cli.value(QStringLiteral("security")).toLatin1();
    options.answerBadCode = cli.isSet(QStringLiteral("answer-bad-code"));
    options.unknownText = cli.value(QStringLiteral("unknown")).toLatin1();
    // These flags start as true so that an option left out does not count as a bad number; toInt()
    // clears them when the text is not numeric.
    bool callOk = true, gapOk = true;
    const bool callIn = cli.isSet(QStringLiteral("call-in"));
    const int callPort = callIn ? cli.value(QStringLiteral("call-in")).toInt(&callOk) : 0;
    options.callerId = cli.value(QStringLiteral("caller-id")).toLatin1();
    options.callFrom = cli.value(QStringLiteral("call-from"));
    // A call-in uses dial-in framing unless a caller identifier is given, in which case it answers
    // as an ordinary console. An explicit --dial-in turns the framing on in either case.
    options.dialIn = (callIn && options.callerId.isEmpty()) || cli.isSet(QStringLiteral("dial-in"));
    options.stay = cli.isSet(QStringLiteral("stay"));
    options.setupState = cli.isSet(QStringLiteral("setup-state"));
    options.frameGapMs = cli.value(QStringLiteral("frame-gap-ms")).toInt(&gapOk);
    bool portOk = true;
    const int port = cli.isSet(QStringLiteral("port")) ? cli.value(QStringLiteral("port")).toInt(&portOk) : 0;
    // The ranges are checked here because the ports are later cast to quint16, where 65536 would
    // turn into 0. Port 0 is fine for listening, where it means a free one, but not for calling.
    // An empty folder name is tested separately, as QDir takes it for the current folder. The
    // parseEnd() calls do more than check: they fill in the end characters, so they must stay in
    // this condition or run before the console copies the options.
    if (options.fixtures.isEmpty() || !QDir(options.fixtures).exists() || !portOk || port < 0 || port > 65535
        || !callOk || (callIn && (callPort < 1 || callPort > 65535)) || !gapOk || options.frameGapMs < 1
        || !parseEnd(cli.value(QStringLiteral("etx-computer")), &options.computerEnd)
        || !parseEnd(cli.value(QStringLiteral("etx-display")), &options.displayEnd)) {
        err << cli.helpText();
        return 2;
    }

    // Made before any line is opened. A signal that arrives during set-up leaves its byte in the
    // pipe and ends the program as soon as the event loop runs. Being declared before the console,
    // the guard is also destroyed after it.
    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    ConsoleSimulator console(options, announce);
    QString error;
    // The record is opened before any line, so it is in place for the first command. Without
    // --record the path passed is empty.
    if (!guard.isValid() || !console.openRecord(cli.value(QStringLiteral("record")), &error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    const bool wantPty = cli.isSet(QStringLiteral("pty"));
    // TCP is used when asked for, or when no other line is: no options at all listen on a free
    // port, --pty alone or --call-in alone opens no listener, and --pty with --port opens both.
    if ((cli.isSet(QStringLiteral("port")) || (!wantPty && !callIn)) && !console.listenTcp(quint16(port), &error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    // Opened after TCP, which fixes the order of the two announcements.
    if (wantPty && !console.openPty(&error)) {
        err << "consolesim: " << error << Qt::endl;
        return 1;
    }
    // Clients may connect from this point on: the listener and the terminal exist, and what
    // arrives before exec() waits in the system's queues.
    announce("ready");
    if (callIn) {
        // Connected before the call starts, so that its outcome cannot be missed.
        QObject::connect(&console, &ConsoleSimulator::callEnded, &app, [](bool connected) {
            // The exit code tells the caller how it went: 0 when the call was connected and has
            // ended, 1 when it never got through.
            QCoreApplication::exit(connected ? 0 : 1);
        });
        console.callIn(quint16(callPort));
    }
    // The guard's quit() makes this return 0, so an end by SIGTERM, SIGINT or closed standard
    // input counts as success.
    return app.exec();
}
