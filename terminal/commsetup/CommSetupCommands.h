#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

// The set commands and read-backs of the communication and alarm set-up screens, and the manual
// adjustment command (pure functions of the values the screens hold).
namespace CommSetupCommands {
// Two decimal digits ("03").
QString two(int n);
// The text filled with blanks on the right to `width` characters (cut at `width`).
QString padded(const QString &text, int width);

// Dial-in and dial-out strings of a port: two set commands, then their two read-backs.
QStringList advancedCommBatch(int port, const QString &dialIn, const QString &dialOut);
// Auto-dial of a port: four set commands, then the three read-backs.
QStringList autoDialBatch(int port, const QString &phoneNumber, int retries, int retryDelay);
// A value outside [minimum, maximum] becomes the minimum.
int inRangeOrMinimum(int value, int minimum, int maximum);

// The relay choice (0 none, 1 overfill, 2 all alarms; any other value 0), then its read-back.
QStringList alarmRelayBatch(int choice);
int validRelayChoice(int choice);

// One entry of the dial-out table on port 1 ("S52C0102030301").
QString dialOutAlarmCommand(int category, int type, int device, bool dialsOut);

// The tank alarms that may dial out, in the order SAVE writes them.
struct DialOutBox {
    const char *control;
    const char *caption;
    int captionString;
    int category;
    int type;
};
const std::array<DialOutBox, 12> &tankDialOutBoxes();
const std::array<DialOutBox, 2> &moduleDialOutBoxes();
// The twelve set commands of a tank, then "i52C01".
QStringList tankDialOutBatch(int tank, const std::array<bool, 12> &ticked);
// The two set commands of the module (device always "01"), then "i52C01".
QStringList moduleDialOutBatch(const std::array<bool, 2> &ticked);

// The adjustment text read as a number from its start: an optional "-", digits, at most one
// decimal point ('.' or the regional separator); 0 when no number starts the text.
double adjustmentNumber(const QString &text, QChar decimalSeparator);
// Rounded to a whole number (halves away from zero), at least six digits, "-" before when negative.
QString adjustmentValue(double value);
// "S79C" tank month day value, or "S79B" tank shift value (shift "02" for the previous one,
// else "01"); carriage return and line feed at the end.
QString dailyAdjustmentCommand(int tank, int month, int day, const QString &valueText, QChar decimalSeparator);
QString shiftAdjustmentCommand(int tank, bool previousShift, const QString &valueText, QChar decimalSeparator);
}
