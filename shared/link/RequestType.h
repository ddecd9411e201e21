#pragma once
#include <QChar>
#include <QString>

// Who queued a request: its code is the requester letter Chr(65 + code) in front of the entry.
namespace RequestType {
enum Code : int {
    TankRefresh = 0,     // A: site window refresh and "Alarm / Test"
    FrontPanel = 1,      // B: frmConsole
    Terminal = 2,        // C: frmTerminal
    Reports = 3,         // D: frmJqxReports and its dialogs
    Setup = 4,           // E: set-up collection, follow-ups, manual collection, polling pass
    Modem = 5,           // F: modem set-up and dial commands
    ManualCollect = 6,   // G: "Collect Data"
    PollDatabase = 7,    // H: polling item stored to the database
    PollTextFile = 8,    // I: polling item stored to a text file
    PollBoth = 9,        // J: polling item stored to both
    TankDetail = 10,     // K: frmTankDetail
    SetupBatch = 13,     // N: frmLoadingJQXInfo / frmSavingJQXInfo
};

// The character at index i; null past the end.
inline QChar charAt(const QString &s, qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); }

inline QChar letter(int code) { return QChar(65 + code); }
inline int codeOf(QChar letter) { return letter.unicode() - 65; }
inline bool isPolling(int code) { return code >= PollDatabase && code <= PollBoth; }

// The data-type letter written in front of each command of a polling item: Chr(65 + d) for the
// data types 0 to 10 and 101 to 150, "L" for 12, "N" for 23; a null QChar for any other type.
inline QChar dataTypeLetter(int dataType)
{
    if ((dataType >= 0 && dataType <= 10) || (dataType >= 101 && dataType <= 150))
        return QChar(65 + dataType);
    if (dataType == 12) return QChar('L');
    if (dataType == 23) return QChar('N');
    return QChar();
}
}
