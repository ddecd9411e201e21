#pragma once
#include <QDateTime>
#include <QString>

// Texts and numbers prepared for SQL statements and file names, key-press filters of input
// fields, and console report dates and times of day.
namespace General {
QString EscapeSingleQuotes(const QString &text);
// left + text + right; an empty `right` takes the value of `left` (and `right` is set to it).
QString Enclose(const QString &text, const QString &left, QString &right);
QString Enclose(const QString &text, const QString &left);
// "General Number": no grouping, as many decimals as the value needs, always '.' as separator.
QString FormatNumberForSQL(double number);
// Regional medium date, a blank, hour:minute:00 without leading zeros (9:5:00).
QString FormatDateTimeMedium(const QDateTime &t);
// month/day/year hour:minute:00, all without leading zeros (3/5/2007 9:7:00).
QString FormatDateTimeMDY(const QDateTime &t);
// Each of / \ ? : * < > | replaced by "_".
QString MakeValidFileName(const QString &text);
// `part` cut at a whole character so that it and `rest` make one file name the file system takes
// (at most 255 bytes as the file name is written).
QString FitFileNamePart(const QString &part, const QString &rest);
// The pieces between LFs joined (CRs stay); `text` keeps the piece after the last LF.
QString RemoveLineFeeds(QString &text);
QString RemoveThousandsSeparator(const QString &text);
// First character upper case, the rest lower case.
QString Capitalize(const QString &text);
inline double GetLabelWidthCorrection(const QString &) { return 0; }

// The regional decimal separator; the thousands separator (a null QChar when the region has none).
QChar regionalDecimalSeparator();
QChar regionalThousandsSeparator();

// Key-press filters: the key code when its class is allowed, else 0.
int FilterKeyAscii(int keyAscii, bool allowBackspace = false, bool allowDigits = false,
                   bool allowDecimalSeparator = false, bool allowThousandsSeparator = false,
                   bool allowMinus = false, bool allowLetters = false, bool allowTabLfCr = false,
                   bool allowOther = false);
// Keeps backspace, '-', '.' and the digits; sets every other code to 0.
void FilterNumericKey(int &keyAscii);

// The zero date (30 December 1899, 00:00).
QDateTime zeroDate();
// YYMMDDhhmm (later characters ignored); a zero number gives the zero date; YY 90 and above is
// 19YY, else 20YY. Invalid (and `ok` false) when the text is not a number or not a date.
QDateTime ParseReplyDateTime(const QString &text, bool *ok = nullptr);
// Fraction of a day from the time of day of `from` to that of `to`, wrapping past midnight.
double TimeOfDayDifference(const QDateTime &from, const QDateTime &to);
// True when the time of day of t lies strictly between those of start and end (wrapping past midnight).
bool IsTimeOfDayBetween(const QDateTime &start, const QDateTime &end, const QDateTime &t);
}
