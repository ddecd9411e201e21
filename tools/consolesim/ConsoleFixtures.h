#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The fixture folder of the console simulator: per command a file of raw reply bytes and an
// optional behaviour file (see README.md). Tests write fixtures with writeReply/writeBehaviour.
namespace ConsoleFixtures {

// How a reply goes out.
struct Behaviour {
    bool silence = false;      // no reply at all
    bool badChecksum = false;  // checksum raised by one, so the reply check rejects it
    int delayMs = 0;           // before the first byte
    QList<int> chunks;         // piece sizes in turn; the rest goes as one last piece
    int pauseMs = 100;         // between pieces
    int bytesPerSecond = 0;    // slow line; 0 = as fast as possible
    int hangUpAfter = -1;      // hang up after this many bytes; -1 = never
    bool unknown = false;      // the unknown-command answer in place of the reply
    bool refuse = false;       // with --setup-state: a set command is answered but changes nothing
    bool babble = false;       // in place of the reply: bytes without an end, while the line is open
};

// File name stem of a command: its bytes, with '%', '/', '.' and bytes outside printable
// ASCII (space included) written as "%XX" (upper-case hex).
QString fileStem(const QByteArray &command);

bool parseBehaviour(const QByteArray &text, Behaviour *behaviour, QString *error);

struct Answer {
    bool known = false;    // a reply file exists
    QByteArray reply;
    Behaviour behaviour;
    QString error;         // a behaviour file that could not be read
};
// The answer to the ask-th time (1-based) the command came: "<stem>.<ask>.reply" before
// "<stem>.reply", the same for ".behaviour".
Answer lookup(const QString &dir, const QByteArray &command, int ask);

// The reply with its checksum raised by one ("&&" + four hex digits, or the model-M2 field before
// the one end character); unchanged when it has none.
QByteArray spoilChecksum(const QByteArray &reply, bool *spoiled = nullptr);

// ask 0 writes the file for every ask.
bool writeReply(const QString &dir, const QByteArray &command, const QByteArray &reply, int ask = 0);
bool writeBehaviour(const QString &dir, const QByteArray &command, const QByteArray &text, int ask = 0);

}
