#pragma once
#include <QString>

class frmSenderView;

// The sender's small services: the activity log mirrored in the sender window's rtBox, the
// switches of that window's two timers, and the text clean-up for SQL.
namespace modUtilities {
inline constexpr int kLogLimit = 10200; // longest the log gets after an append
inline constexpr int kLogKeep = 10000;  // what is kept when it grows past that

// Adds CR LF when asLine is true, then appends.
void WriteSenderLog(const QString &text, bool asLine = true);
void AppendSenderLogText(const QString &text);
// Empties rtBox, then the buffer.
void ClearSenderLog();
void ResetSenderLogText();
QString SenderLogText();

// Writes "Retries Timer Started: " / "Retries Timer Stopped: " with the time and rate, then switches.
void EnableRetriesTimer(bool enabled);
void SetRetriesTimerInterval(qint32 ms);
void EnableNewAlarmTimer(bool enabled);
void SetNewAlarmTimerInterval(qint32 ms);
// The time of day as the sender's log and labels show it.
QString TimeText();

// Every double quote, CR and LF a blank, every single quote doubled, blanks trimmed at both ends:
// for a text that stands between single quotes in SQL text.
QString PrepareForSQL(const QString &text);
// The same without doubling quotes: for a value that is bound.
QString NormaliseText(const QString &text);

// The window the log and timers belong to (set by frmSenderView itself).
void setSenderView(frmSenderView *view);
frmSenderView *senderView();
}
