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

    // The replies of a recording: each from its SOH up to and including the end characters that
    // close it (anything between replies is dropped), all cut with the same end strings.
    static QList<QByteArray> splitReplies(const QByteArray &bytes, const QByteArray &computerEnd,
                                          const QByteArray &displayEnd);
    // Length of the reply that starts at `start` (an SOH), up to the next SOH at most: through
    // the first end string after the "&&" of a computer-format reply, else through the last end
    // string before the next SOH, else up to that SOH.
    static qsizetype replyLength(const QByteArray &bytes, qsizetype start, const QByteArray &computerEnd,
                                 const QByteArray &displayEnd);
    // The command a reply echoes after its SOH ("i61200", "I7B100", the model-M2 "100"); empty
    // when the echo does not show the whole command.
    static QString echoedCommand(const QByteArray &reply);
    // The function code a reply line names: "i201", "I7B1", the model-M2 echo "100".
    static QString functionCode(const QByteArray &reply);

private:
    qint64 changes();
    bool m_tankSetupSeen = false; // a reply of the file filled the tank set-up capture
    Options m_options;
    QTextStream &m_out;
};
