#pragma once
#include <QDateTime>
#include <QString>

namespace unt_DateUtils {
// Reads "mm/dd/yyyy hh:nn:ss" (month first) whatever the regional settings; throws EConvertError.
QDateTime StrToDateTimeFixed(const QString &text);
// The locale's short date and long time ("c"); the time is left out at midnight.
QString FormatC(const QDateTime &value);
// The reverse of FormatC; an invalid QDateTime when the text cannot be read.
QDateTime ParseC(const QString &text);
}
