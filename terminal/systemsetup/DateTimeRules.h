#pragma once
#include "SetupClock.h"
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QtGlobal>

struct ConsoleSetupModel;

// The date and time screen: the console's clock and its date and time format code (3 MM-DD-YYYY
// 12-hour, 4 MM-DD-YYYY 24-hour, 5 DD-MM-YYYY, 6 YY-MM-DD).
namespace DateTimeRules {
constexpr int kTwelveHourText = 4893;
constexpr int kTwentyFourHourText = 4894;

struct Controls {
    int year = 0, month = 0, day = 0;
    SetupClock::Cells time;
    bool h24 = false;
    int datePosition = 1; // in the date format list
    int timePosition = 0; // in the time format list
};

QStringList readBatch();

QList<int> dateFormatTexts();
// The time format list for a date format position: the 12-hour entry only with month-day-year.
QList<int> timeFormatTexts(int datePosition);

// The model's clock (the computer's when none was read) and format in the cells.
Controls fill(const ConsoleSetupModel &m, const QDateTime &now);
int daysInMonth(int year, int month);

// The format code of the two lists' positions; `current` when no date entry is chosen.
qint16 formatCode(int datePosition, int timePosition, qint16 current);

// The hour cells when the time format list changes: to 24-hour from 12-hour, or to 12-hour from
// 24-hour; the same format keeps them.
SetupClock::Cells switchClock(const SetupClock::Cells &cells, bool toTwentyFour, bool fromTwelve);

// "S50100" + YYMMDDHHmm (the day kept within the month), "S50F00" + the code, then read-backs.
QStringList saveBatch(const Controls &c, qint16 code);
}
