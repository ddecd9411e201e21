#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

// The reply objects that carry NRV replies from the command set to the data module.
struct TNRVReplyData {
    virtual ~TNRVReplyData() = default;
    int ObjNo = 0;
    QString Data;
};
struct TSimpleData : TNRVReplyData {
    QString Type;
    int CommandLength = 0;
};
struct TNRVArchiveData : TNRVReplyData {
    quint8 Scope = 0;
};
struct TChartData : TNRVReplyData {};
struct TSchedData : TNRVReplyData {};
struct TSmartData : TNRVReplyData {
    int Scope = 0;
};

// The result list of an action: per reply the CommandDefNo (as text) and its data object, in the
// order the replies came.
struct TNRVResult {
    QString Key;
    std::shared_ptr<TNRVReplyData> Object;
};
using TNRVResults = QList<TNRVResult>;

// The NRV's packed date and time texts.
namespace TNRVDate {
// "ssnnhhyyyymmddw" (15 digits) to a date-time; ENonFatalError when the text cannot be read.
QDateTime UnscrambleNRVTimeDate(const QString &text);
// "ssnnhh" to "hh:nn:ss"; ENonFatalError for a text of another length.
QString UnscrambleNRVTime(const QString &text);
// "ssnnhh" and "yyyymmdd" + weekday digit (0 Monday .. 6 Sunday).
QString TimeText(const QDateTime &value);
QString DateText(const QDateTime &value);
}
