#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the simulated station is.
struct NrvOptions {
    QString fixtures;            // folder of result and behaviour files
    QByteArray securityCode;     // empty: commands without a code
    QByteArray setupCommand = "00";      // "<code>01" + data enters set-up mode; "0021" leaves it
    QByteArray transparentCommand;       // the command text that switches to transparent mode
    bool startTransparent = false;       // the line side answers from the start (stuck)
    bool basic = false;                  // answers console commands only (console "Basic" mode)
    bool consoleFramingOnly = false;     // a console command ends only by a pause, not by a CR
    QDateTime clock;                     // the station clock at start; invalid: the computer's
};
