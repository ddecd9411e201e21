#pragma once
#include <QString>
#include <optional>

// The site manager's own settings (per-user store "Ombrix", sections System, Email, Modem, Vorn).
// Getters read one value with its default; a stored text that is missing, does not begin with a
// number where a number is read, or lies outside its range reads as the default, which is then
// written back. Setters store what they are given; the dialogs check ranges.
namespace General {
QString GetNewAlarmsTimerDelaySecs();   // Email\NewAlarmsTimerDelaySecs, "7"
QString GetDelayAfterHangUpSeconds();   // Modem\DelayAfterHangUp_Seconds, "2"
void SetWaitBeforeSendingSeconds(qint16 seconds); // negative values as 0
// Vorn\VornPath, the web application's folder ending in "/"; default the "vorn" folder beside
// the program. Never written.
QString GetVornPath();
qint16 GetDialInModemPort();            // System\0DialInModemPort, 1 to 16, "1"
qint32 GetDialInModemBPS();             // System\0DialInModemBPS, any but 0, "9600"
qint16 GetDialInModemDataBits();        // 7 to 8, "7"
qint16 GetDialInModemStopBits();        // 1 to 2, "1"
qint16 GetDialInModemParity();          // 0 none, 1 odd, 2 even; "1"
qint16 GetRefreshQueueInterval();       // System\RefreshQueueInterval, seconds, "5"; 0 stays 0
void SetCommPacketTimeout(qint16 seconds);
qint16 GetPollingRetryInterval();       // System\PollingRetryInterval, minutes above 0, 15; written on every read
void SetPollingRetryInterval(qint16 minutes);
// True when every character is a blank (character 32), also for the empty text.
bool IsAllBlanks(const QString &text);

// The whole number a text begins with (leading blanks skipped, rounded to the nearest); none when
// it does not begin with a number.
std::optional<qint64> leadingNumber(const QString &text);
}
