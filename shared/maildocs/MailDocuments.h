#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The request documents of the e-mail sender: "alarmevents" (PushAlarm), "clearFunction"
// (ClearCurrentLog, ClearSelectedEntry) and "testServerFunction" (TestServer). The site manager
// writes them, the sender reads them; both link this library.
namespace MailDocuments {

// One alarm of an "alarmevents" document; every value is the element's text.
struct AlarmEvent {
    QString alarmActiveTime; // written with AlarmActiveTimeText
    QString deviceType;
    QString deviceID;
    QString alarmCategory;
    QString alarmType;
    QString deviceText;
    QString alarmText;
};

struct AlarmEvents {
    QString siteID;
    QString groupID;
    QList<AlarmEvent> alarms; // newest first
};

// Why a document was not read: the error number and description of the reader's report.
// A document that is not well-formed (or refused by the reader's limits) has a description
// starting with "XML Error: "; a missing element names its path.
struct ReadFailure {
    qint64 number = 0;
    QString description;
    bool parseError = false;
};

// The error number of a missing element (an object that is not there).
inline constexpr qint64 kMissingElement = 91;

// The form of alarmActiveTime that reads back as the same instant: "yyyy-MM-ddTHH:mm:ss", local time.
QString AlarmActiveTimeText(const QDateTime &when);
// The instant of an alarmActiveTime text (ISO date and time, 'T' or a blank between); invalid
// when the text is in no such form.
QDateTime AlarmActiveTimeValue(const QString &text);

QString WriteAlarmEvents(const AlarmEvents &doc);

// One document of a split "alarmevents": its text and how many of the alarms it holds.
struct AlarmEventsPart {
    QString xml;
    int count = 0;
};
// The alarms cut, in their order, into consecutive documents that the reader accepts (at most
// `maxLength` characters and the reader's element limit each); every document carries siteID and
// groupID and at least one alarm. A single alarm too long for any document stands alone.
QList<AlarmEventsPart> WriteAlarmEventsParts(const AlarmEvents &doc, qsizetype maxLength);
// clearLog: "All", "Success", "Pending" or "Fail".
QString WriteClearLog(const QString &clearLog);
QString WriteClearEntry(const QString &msgId);
QString WriteTestServer(const QString &serverAddress, const QString &serverPort);

// The readers take the whole document before anything is done with it: false with `failure`
// set when it cannot be read or an element is missing. An empty deviceID reads as "0".
bool ReadAlarmEvents(const QString &xml, AlarmEvents &doc, ReadFailure &failure);
bool ReadClearLog(const QString &xml, QString &clearLog, ReadFailure &failure);
bool ReadClearEntry(const QString &xml, QString &msgId, ReadFailure &failure);
// The port text as typed; ReadTestServerPort turns it into a number.
bool ReadTestServer(const QString &xml, QString &serverAddress, QString &serverPort, ReadFailure &failure);
// A whole number from 0 to 65535 (leading zeros and blanks allowed); false otherwise.
bool TestServerPortNumber(const QString &text, int &port);
}
