#pragma once
#include "ZtDefinitions.h"
#include <QStringList>

// The stand-in station's console answers in the tests of the station link: the server program
// with the probe module, its replies built from definition rows of the test's "Trellon": an
// inventory answer "i201" for tank 1, and item 00 with the reply date alone for the other
// commands of the set-up collection and of a poll.
namespace StationRows {
inline QString probeProgram() { return QStringLiteral(OMBRIX_BINARY_DIR "/bin/TrellonServerExProbe"); }

// The environment of a program that starts the probe server with replies from the rows.
inline QStringList probeEnvironment(QStringList environment)
{
    environment << QStringLiteral("OMBRIX_PROBE_REPLIES=definitions")
                << QStringLiteral("OMBRIX_COMMSERVER_PROGRAM=") + probeProgram();
    return environment;
}

// The same for this process: servers started from it use the probe with replies from the rows.
inline void useProbeHere()
{
    for (const QString &e : probeEnvironment({})) {
        const int eq = int(e.indexOf('='));
        qputenv(e.left(eq).toLatin1(), e.mid(eq + 1).toLocal8Bit());
    }
}

// Volume 1000, TC volume 990 and 40 as IEEE-754 hexadecimal text.
inline bool add(QString *error = nullptr)
{
    if (!ZtDefinitions::open(error) || !ZtDefinitions::addTypes()) return false;
    QList<ZtDefinitions::Row> rows;
    // Item "00", then the reply date.
    for (const char *code : {"113", "201", "503", "601", "602", "607"}) {
        rows.append({code, 1, "Item", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "00"});
        rows.append({code, 2, "ReplyDate", "date", 10, 0, {}, 0, 0, {}, {}, 2, {}, "Now"});
    }
    rows += QList<ZtDefinitions::Row>{
        {"201", 3, "Tank", "number", 2, 0, {}, 0, 0, {}, {}, 2, {}, "1"},
        {"201", 4, "Product", "text", 1, 0, {}, 0, 0, {}, {}, 2, {}, "A"},
        {"201", 5, "Status", "text", 4, 0, {}, 0, 0, {}, {}, 2, {}, "0000"},
        {"201", 6, "Fields", "text", 2, 0, {}, 0, 0, {}, {}, 2, {}, "03"},
        {"201", 7, "Volume", "text", 8, 0, {}, 0, 0, {}, {}, 2, {}, "447A0000"},
        {"201", 8, "TCVolume", "text", 8, 0, {}, 0, 0, {}, {}, 2, {}, "44778000"},
        {"201", 9, "Ullage", "text", 8, 0, {}, 0, 0, {}, {}, 2, {}, "42200000"},
    };
    for (const ZtDefinitions::Row &r : rows)
        if (!ZtDefinitions::addRow(r)) {
            if (error) *error = QStringLiteral("definition row %1/%2 refused").arg(r.command).arg(r.fieldNo);
            return false;
        }
    ZtDefinitions::close();
    return true;
}
}
