#pragma once
#include <QByteArray>

// Whether the bytes received so far for the head request make its whole reply. Pure: the caller
// passes the buffer and the completion rule of the request.
namespace ReplyAssembly {

// The most bytes one reply may take while its end has not come (the longest console reply is far
// shorter); a peer that sends more without an end is cut.
constexpr qsizetype kMaxReplyBytes = 128 * 1024;

enum class Outcome {
    Incomplete, // wait for more bytes
    Complete,   // `length` bytes from the start of the buffer are the reply
    ShortM2,    // a model-M2 answer of fewer than 10 characters: finish without decoding
};

struct Rule {
    QByteArray expectedEnd;         // the end string awaited
    bool completeOnEndString = false; // complete as soon as the end string arrives
    bool m2 = false;                // the buffer is a model-M2 reply
};

struct Result {
    Outcome outcome = Outcome::Incomplete;
    qsizetype length = 0; // through the end string; bytes after it are not part of the reply
    bool unknownCommand = false;
};

Result test(const QByteArray &buffer, const Rule &rule);

// The end-string commands: complete once "&&" (or the model-M2 "9") and the checksum are in, or
// an unknown-command answer arrived.
bool endStringReplyStarted(const QByteArray &buffer, bool m2);

// The console's unknown-command answers.
bool holdsUnknownCommand(const QByteArray &buffer);
}
