#pragma once
#include <QDateTime>
#include <QString>

// Field forms of the capture-file lines, in the machine's regional number and date forms.
namespace dbutil {
// R14: six decimals, regional decimal separator, no grouping, right-aligned in 14 characters
// (a longer text keeps its last 14).
QString FormatRealColumn(double value);
// N2: one blank and the decimal text, cut to its last two characters.
QString FormatSmallIntColumn(int value);
// S4: at least four digits with leading zeros, cut to the last four.
QString FormatStatusColumn(int value);
}

namespace CaptureFormat {
// DT: "MM/dd/yy,HH:mm:ss" with the regional date and time separators (two fields).
QString DateTimeFields(const QDateTime &when);
// W6: rounded half to even, at least six digits with leading zeros.
QString WholeSix(double value);
// T1: one decimal, at least three digits before the regional decimal separator.
QString OneDecimal(double value);
// G: up to 15 significant digits, no trailing zeros, regional decimal separator.
QString General(double value);
// GD: regional short date, a blank and the regional long time; midnight shows the date alone,
// the zero date-time (or an unset one) the time of midnight alone.
QString GeneralDateTime(const QDateTime &when);
// The regional date and time separators ("/" and ":" where the locale has none).
QChar DateSeparator();
QChar TimeSeparator();
}
