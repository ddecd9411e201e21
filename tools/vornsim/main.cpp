// vornsim: the web application's servlets on loopback for tests (see README.md).
#include "OneNotice.h"
#include "ProcessGuard.h"
#include "VornServer.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {
// --send PORT TEXT: one status text to a listener, then the end.
int sendOne(quint16 port, const QByteArray &text)
{
    return OneNotice::send(QHostAddress::LocalHost, port, text) ? 0 : 1;
}
}

// Returns 2 with the help text for a bad port, 1 when sending or starting fails, 0 after a
// successful --send.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("A stand-in for the web application's servlets (tests only)."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("port"), QStringLiteral("HTTP port on 127.0.0.1 (0: any free one)."), QStringLiteral("port"), QStringLiteral("0")},
        {QStringLiteral("record"), QStringLiteral("Append each request (path and query) as a line."), QStringLiteral("file")},
        {QStringLiteral("behaviour"), QStringLiteral("INI file of servlet answers."), QStringLiteral("file")},
        {QStringLiteral("box-address"), QStringLiteral("Address reported for the box."), QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("send"), QStringLiteral("Send one status text to this listener port and end."), QStringLiteral("port")},
        {QStringLiteral("exit-on-stdin-close"), QStringLiteral("End when standard input closes.")},
        {QStringLiteral("keep-alive"), QStringLiteral("Keep connections open for further requests.")},
    });
    cli.addPositionalArgument(QStringLiteral("text"), QStringLiteral("The status text for --send."));
    cli.process(app);
    QTextStream out(stdout), err(stderr);

    // Sending is a run of its own: it returns before the guard, the record file or the server is
    // set up.
    if (cli.isSet(QStringLiteral("send"))) {
        bool ok = false;
        const uint port = cli.value(QStringLiteral("send")).toUInt(&ok);
        // Port 0 names no listener to connect to, so it is refused here, though --port takes it.
        if (!ok || port == 0 || port > 65535) {
            err << cli.helpText();
            return 2;
        }
        // Words the shell has split are joined by single spaces: --send 5000 A B sends "A B".
        return sendOne(quint16(port), cli.positionalArguments().join(QLatin1Char(' ')).toLatin1());
    }
    bool ok = false;
    const uint port = cli.value(QStringLiteral("port")).toUInt(&ok);
    // Checked before the cast to quint16, which would turn 70000 into 4464.
    if (!ok || port > 65535) {
        err << cli.helpText();
        return 2;
    }
    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    VornServer server(cli.value(QStringLiteral("behaviour")), cli.value(QStringLiteral("box-address")));
    server.setKeepAlive(cli.isSet(QStringLiteral("keep-alive")));
    QString error;
    // The record file is opened before the port, so no request can come in ahead of it.
    if (!guard.isValid() || !server.openRecord(cli.value(QStringLiteral("record")), &error)
        || !server.listen(quint16(port), &error)) {
        err << "vornsim: " << error << Qt::endl;
        return 1;
    }
    // Printed after listen(), so with --port 0 this is the port the system chose. Qt::endl
    // flushes, so a process reading through a pipe gets the line at once.
    out << "tcp 127.0.0.1:" << server.port() << Qt::endl;
    // The port is already listening: a client that connects now waits in the backlog until exec()
    // runs.
    out << "ready" << Qt::endl;
    return app.exec();
}
