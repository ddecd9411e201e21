#pragma once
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

    explicit ReplayRunner(const Options &options, QTextStream &out);

    // Opens the data source and makes sure the site has a [Site Setup] row. False with `error`.
    bool prepare(QString *error);
    // Replays every reply of a file; false when one was rejected (or the file cannot be read).
    bool replayFile(const QString &path);
    // Replays one reply and prints its line; true when it was accepted.
    bool replayReply(const QByteArray &reply);

private:
    qint64 changes();
    bool m_tankSetupSeen = false; // a reply of the file filled the tank set-up capture
    Options m_options;
    QTextStream &m_out;
};
