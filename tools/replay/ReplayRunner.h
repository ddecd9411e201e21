#pragma once
#include "ReplayInput.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

// Replays recorded console replies into the database: each reply goes through the reply check,
// the dispatcher, its decoder and the writers, as a collection would store it.
class ReplayRunner {
public:
    struct Options {
        qint32 siteId = 0;
        QString consoleType = QStringLiteral("3");
        qint16 storageMode = 3;
    };
    enum class FileResult {
        Accepted, // every reply accepted and stored as asked
        Rejected, // a reply rejected or cut, or storing it failed in part (its line says what)
        Refused,  // the file cannot be read or is too large: nothing of it was replayed (`problem`)
    };

    explicit ReplayRunner(const Options &options, QTextStream &out);

    // Opens the data source and makes sure the site has a [Site Setup] row. False with `error`.
    bool prepare(QString *error);
    // Replays every reply of a file.
    FileResult replayFile(ReplayInput &input, QString *problem);
    // The same for a file by its path; true when it was accepted (a refusal's line goes to `out`).
    bool replayFile(const QString &path);
    // Replays one reply and prints its line: "ok", "cut" (a decoder stopped: the rows before the
    // bad field are kept, the rest of the reply is skipped, each stop named with its reason) or
    // "rejected: why", the rows written, the storage notices it raised. True when it was accepted,
    // decoded whole and stored without a failure.
    bool replayReply(const QByteArray &reply);

private:
    qint64 changes();
    bool m_tankSetupSeen = false; // a reply of the file filled the tank set-up capture
    Options m_options;
    QTextStream &m_out;
};
