#pragma once
#include <QByteArray>
#include <QString>

// What the simulated console is: its fixtures, security code and end characters.
struct ConsoleOptions {
    QString fixtures;                          // folder of reply and behaviour files
    QByteArray securityCode;                   // empty: the console takes commands without a code
    bool answerBadCode = false;                // a wrong code gets the unknown-command answer, not silence
    QByteArray computerEnd = QByteArray(1, '\x03'); // after computer-format and model-M2 replies
    QByteArray displayEnd = QByteArray(1, '\x03');  // after display-format and set replies
    QByteArray unknownText = "9999FF1B";       // the unknown-command answer between SOH and the end
    // A called site manager's framing: a command ends at CR, at the next SOH or after a pause of
    // frameGapMs; SOH "S01000" ends the call (unless `stay`) and is not answered.
    bool dialIn = false;
    bool stay = false;
    int frameGapMs = 50;
    // A console that calls the communication server: sent with a CR once the call is up.
    QByteArray callerId;
    QString callFrom; // with --call-in: the loopback address the call comes from (empty: any)
    // Set commands change what their inquiries answer next (SetupState).
    bool setupState = false;
};
