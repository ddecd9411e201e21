#pragma once
#include <QByteArray>
#include <QList>

// The AT command line of a Hayes-style modem: "AT" followed by commands such as E0, V1, &C1,
// S7=90, S12?, D<dial string> or +EXT=... .
namespace AtCommand {

struct Item {
    enum Kind { Basic, Ampersand, Backslash, Percent, SetRegister, QueryRegister, Dial, Extended };
    Kind kind = Basic;
    char letter = 0;   // upper case; 0 for registers, dial and extended commands
    int number = -1;   // the digits after the letter or the register number; -1 when none
    int value = -1;    // SetRegister: the value
    QByteArray text;   // Dial: the dial string; Extended: the command after "+"
};

// The command part of a received line: from the first "AT" (either case) on, without it.
// False when the line holds no "AT" (a modem ignores such a line).
bool commandOf(const QByteArray &line, QByteArray *body);

// False on syntax the modem does not know: it answers ERROR and runs none of the line.
bool parse(const QByteArray &body, QList<Item> *items);

// The number of a dial string: its digits, '*' and '#' (dial modifiers T, P, W, ',', '@', '!' and
// ';' dropped).
QByteArray dialledNumber(const QByteArray &dialString);

}
