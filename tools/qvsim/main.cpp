// qvsim [--port N] [--pty] [options]
// A QV station for tests: answers the block-mode protocol over loopback TCP and a
// pseudo-terminal. Prints "tcp 127.0.0.1:PORT", "pty /dev/pts/N" and then "ready".
#include "ProcessGuard.h"
#include "PtyPort.h"
#include "QVStation.h"
#include "SampleStation.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {
// Flushes after each line: standard output to a pipe is block-buffered, so a test waiting for the
// port or for "ready" would otherwise see nothing until the buffer filled or the program ended.
void announce(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// "TYPE" or "TYPE:COUNT" into the fault table; false when it cannot be read.
bool addFault(QHash<int, int> &table, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok1 = false, ok2 = true;
    const int type = parts.value(0).toInt(&ok1);
    // A missing count is stored as -1, and ok2 starts true so that leaving it out is no error:
    // "3:2" gives table[3] = 2, "3" gives table[3] = -1.
    const int count = parts.size() > 1 ? parts[1].toInt(&ok2) : -1;
    if (!ok1 || !ok2 || parts.size() > 2 || type < 0 || type > 14)
        return false;
    // Naming a type twice in the same table keeps the last count.
    table[type] = count;
    return true;
}

// Filler for an image that no file supplies. Byte i is (i * 7 + seed) mod 256, so seed 3 gives 3,
// 10, 17 and seed 11 gives 11, 18, 25. Because 7 is odd, all 256 values occur before the sequence
// repeats, and the content is the same on every run.
QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Simulated QV station speaking the block-mode protocol."));
    cli.addHelpOption();
    cli.addOptions({
        {QStringLiteral("port"), QStringLiteral("Listen on this loopback TCP port (0: a free one)."), QStringLiteral("N")},
        {QStringLiteral("pty"), QStringLiteral("Answer on a pseudo-terminal.")},
        {QStringLiteral("address"), QStringLiteral("Station address (default 69)."), QStringLiteral("N"), QStringLiteral("69")},
        {QStringLiteral("security"), QStringLiteral("Security code (default 1234)."), QStringLiteral("N"), QStringLiteral("1234")},
        {QStringLiteral("config-size"), QStringLiteral("Bytes of the configuration image (default 2500)."), QStringLiteral("N"), QStringLiteral("2500")},
        {QStringLiteral("tables-size"), QStringLiteral("Bytes of the table definitions (default 600)."), QStringLiteral("N"), QStringLiteral("600")},
        {QStringLiteral("fragment"), QStringLiteral("Fragment size of downloads (default 1000)."), QStringLiteral("N"), QStringLiteral("1000")},
        {QStringLiteral("memory"), QStringLiteral("Station memory at an address: ADDR=HEX (repeatable)."), QStringLiteral("ADDR=HEX")},
        {QStringLiteral("corrupt"), QStringLiteral("Corrupt the signature of replies to a packet type: TYPE[:COUNT]."), QStringLiteral("T[:N]")},
        {QStringLiteral("lose"), QStringLiteral("Send no reply to a packet type: TYPE[:COUNT]."), QStringLiteral("T[:N]")},
        {QStringLiteral("wrong-number"), QStringLiteral("Reply with a wrong packet number: TYPE[:COUNT]."), QStringLiteral("T[:N]")},
        {QStringLiteral("silent-after"), QStringLiteral("Answer N packets, then stay silent."), QStringLiteral("N")},
        {QStringLiteral("status"), QStringLiteral("A status notification before the first reply: CLASS:TEXT."), QStringLiteral("C:TEXT")},
        {QStringLiteral("record"), QStringLiteral("Write every packet received and sent to this file."), QStringLiteral("FILE")},
        {QStringLiteral("config-file"), QStringLiteral("The configuration image: the bytes of this file."), QStringLiteral("FILE")},
        {QStringLiteral("tables-file"), QStringLiteral("The table definitions: the bytes of this file."), QStringLiteral("FILE")},
        {QStringLiteral("table"), QStringLiteral("An archive table: NUMBER:SIGNATURE:RECORDSIZE=FILE (signature -1: any; repeatable)."),
         QStringLiteral("N:S:R=FILE")},
        {QStringLiteral("clock-offset"), QStringLiteral("The station clock runs this many seconds ahead of the machine's."), QStringLiteral("SECS"),
         QStringLiteral("0")},
        {QStringLiteral("records-per-reply"), QStringLiteral("Records in one collect reply (default 20)."), QStringLiteral("N"), QStringLiteral("20")},
        {QStringLiteral("exit-on-stdin-close"), QStringLiteral("End when standard input closes.")},
        {QStringLiteral("sample-station"),
         QStringLiteral("Play the sample station of the shipped definitions (configuration, table definitions, station tables).")},
    });
    // process() itself ends the program for --help and for options it does not know, so the code
    // below sees a command line that parsed.
    cli.process(app);
    QTextStream err(stderr);

    QVStationOptions o;
    bool ok = true, okPort = true;
    o.address = quint16(cli.value(QStringLiteral("address")).toUInt(&ok));
    o.security = quint16(cli.value(QStringLiteral("security")).toUInt(&ok));
    o.configuration = pattern(cli.value(QStringLiteral("config-size")).toInt(), 3);
    o.tables = pattern(cli.value(QStringLiteral("tables-size")).toInt(), 11);
    // At least 1; text that is not a number reads as 0 and so becomes 1 too.
    o.fragmentSize = qMax(1, cli.value(QStringLiteral("fragment")).toInt());
    // A file that cannot be opened clears the shared flag, which leads to the help text and exit
    // code 2 further down. An empty file is no error.
    auto readFile = [&ok](const QString &name) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly)) {
            ok = false;
            return QByteArray();
        }
        return f.readAll();
    };
    // Order matters from here on: the sample station replaces the generated patterns, then a file
    // named on the command line replaces that part of the sample.
    if (cli.isSet(QStringLiteral("sample-station")))
        SampleStation::apply(o);
    if (cli.isSet(QStringLiteral("config-file")))
        o.configuration = readFile(cli.value(QStringLiteral("config-file")));
    if (cli.isSet(QStringLiteral("tables-file")))
        o.tables = readFile(cli.value(QStringLiteral("tables-file")));
    for (const QString &t : cli.values(QStringLiteral("table"))) {
        // Only the first '=' separates, so a file name may contain others. "5:-1:16=rows.bin"
        // gives table 5, signature -1, records of 16 bytes and the file rows.bin.
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        const QStringList parts = t.left(eq).split(QLatin1Char(':'));
        bool a = false, b = false, c = false;
        QVStationOptions::Table table;
        const int number = parts.value(0).toInt(&a);
        table.signature = parts.value(1).toInt(&b);
        table.recordSize = parts.value(2).toInt(&c);
        // All three numbers must be there and readable. Carrying ok along keeps an earlier failure
        // from being hidden by a good table after it.
        ok = ok && eq > 0 && parts.size() == 3 && a && b && c && table.recordSize > 0;
        table.records = readFile(t.mid(eq + 1));
        // insert() replaces an entry with the same number, so a --table takes the place of a
        // sample table or of an earlier --table.
        o.archives.insert(number, table);
    }
    o.clockOffsetSecs = cli.value(QStringLiteral("clock-offset")).toLongLong();
    // Held to 1 to 200: 500 becomes 200, and 0 or unreadable text becomes 1.
    o.recordsPerReply = qBound(1, cli.value(QStringLiteral("records-per-reply")).toInt(), 200);
    for (const QString &f : cli.values(QStringLiteral("corrupt")))
        ok = ok && addFault(o.corrupt, f);
    for (const QString &f : cli.values(QStringLiteral("lose")))
        ok = ok && addFault(o.lose, f);
    for (const QString &f : cli.values(QStringLiteral("wrong-number")))
        ok = ok && addFault(o.wrongNumber, f);
    if (cli.isSet(QStringLiteral("silent-after")))
        o.silentAfter = cli.value(QStringLiteral("silent-after")).toInt(&ok);
    if (cli.isSet(QStringLiteral("status"))) {
        const QString s = cli.value(QStringLiteral("status"));
        const int colon = int(s.indexOf(QLatin1Char(':')));
        // The class goes in as one raw byte, not as a digit, and a full stop is added after the
        // text: "2:Low" becomes the byte 2, then "Low.".
        o.status = QByteArray(1, char(s.left(colon).toInt(&ok))) + s.mid(colon + 1).toLatin1() + '.';
    }
    // Port 0 lets the system choose a free port; the number it chose is announced after listening.
    const int port = cli.isSet(QStringLiteral("port")) ? cli.value(QStringLiteral("port")).toInt(&okPort) : 0;
    // Exit code 2 stands for a command line that cannot be used, 1 for a failure while starting.
    if (!ok || !okPort || port < 0 || port > 65535) {
        err << cli.helpText();
        return 2;
    }

    ProcessGuard guard(cli.isSet(QStringLiteral("exit-on-stdin-close")));
    QVStation station(o);
    // The sample memory is written before the --memory entries, so that what the command line
    // gives for the same address comes last.
    if (cli.isSet(QStringLiteral("sample-station"))) {
        const QHash<quint16, QByteArray> memory = SampleStation::memory();
        for (auto m = memory.cbegin(); m != memory.cend(); ++m)
            station.poke(m.key(), m.value());
    }
    for (const QString &m : cli.values(QStringLiteral("memory"))) {
        const QStringList kv = m.split(QLatin1Char('='));
        // The address is read as decimal and the content as hex digits: "1301=03E8" puts the bytes
        // 03 and E8 at address 1301.
        station.poke(quint16(kv.value(0).toUInt()), QByteArray::fromHex(kv.value(1).toLatin1()));
    }
    if (!guard.isValid() || !station.openRecord(cli.value(QStringLiteral("record")))) {
        err << "qvsim: cannot start" << Qt::endl;
        return 1;
    }
    QTcpServer server;
    // The one TCP client served at a time, null while there is none. The handlers below hold it by
    // reference, which works because main() does not return before exec() ends.
    QTcpSocket *client = nullptr;
    PtyPort pty;
    const bool wantPty = cli.isSet(QStringLiteral("pty"));
    // Output goes to the TCP client and to the pseudo-terminal if both are open, whichever of them
    // the request came from. With neither there, the bytes are dropped.
    station.write = [&](const QByteArray &bytes) {
        if (client)
            client->write(bytes);
        if (pty.isOpen())
            pty.write(bytes);
    };
    // TCP is the default: it is left out only when --pty is given without --port.
    if (cli.isSet(QStringLiteral("port")) || !wantPty) {
        if (!server.listen(QHostAddress::LocalHost, quint16(port))) {
            err << "qvsim: " << server.errorString() << Qt::endl;
            return 1;
        }
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *s = server.nextPendingConnection();
            // A new connection takes over from the present one. The old socket is deleted through
            // the event loop, not on the spot, as events for it may still be pending.
            if (client)
                client->deleteLater();
            client = s;
            // One read may hold part of a packet or several, so the bytes are passed on just as
            // they arrive.
            QObject::connect(s, &QTcpSocket::readyRead, [&station, s] { station.receive(s->readAll()); });
            QObject::connect(s, &QTcpSocket::disconnected, [&client, s] {
                // A replaced socket may report its disconnection after the new one has taken over;
                // without this test it would clear the pointer to the new client.
                if (client == s)
                    client = nullptr;
                s->deleteLater();
            });
        });
        announce("tcp 127.0.0.1:" + QByteArray::number(server.serverPort()));
    }
    if (wantPty) {
        QString error;
        if (!pty.open(&error)) {
            err << "qvsim: " << error << Qt::endl;
            return 1;
        }
        // Both transports feed the same station object, so they share its state, its fault counts
        // and its memory.
        QObject::connect(&pty, &PtyPort::received, [&](const QByteArray &b) { station.receive(b); });
        announce("pty " + pty.slaveName().toLocal8Bit());
    }
    // Printed once every requested transport is open. A client that connects before exec() runs
    // waits in the listen queue until the event loop picks it up.
    announce("ready");
    return app.exec();
}
