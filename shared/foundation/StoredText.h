#pragma once
#include <QDate>
#include <QString>
#include <QTime>

// Dates and times as the database stores them ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm:ss"),
// written digit by digit: writers bind several per row, and Qt's format parser is slow for that.
// Gives what Qt's toString of the same format gives (an empty text when invalid).
namespace StoredText {
QString dateTime(const QDate &day, const QTime &time);
QString date(const QDate &day);
QString time(const QTime &time);
}
