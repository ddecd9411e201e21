#pragma once
#include "TransportTypes.h"
#include <QByteArray>
#include <QString>

// The text of one alarm message: header lines, body head and alarm lines, and the data block as
// it goes on the wire (CR LF line ends, dot doubling).
namespace MailTransport {

// A text for one command or header line: every CR, LF and NUL becomes a blank.
QString OneLine(const QString &text);
// The text after the first "@" of the address; the whole address when it has none.
QString ReplyDomain(const QString &address);
// The alarm time in the regional general date-and-time form.
QString GeneralDateTime(const QDateTime &when);

// "name<address>, name<address>" ("<address>" for a recipient without a name).
QString BuildToList(const QList<RecipientInfo> &recipients);
// SiteLabel + "/" + Header1 + two blanks + alarmGroup, on one line.
QString BuildSubject(const MessageHeaderRecord &header, const MessageGroupRecord &group);
// The notice, an empty line, the five site lines, an empty line; every line ends with CR LF.
QString BuildBodyHead(const MessageHeaderRecord &header, const QString &notice);
// The alarm group line, then per alarm an empty line and its two lines (four when verbose).
QString BuildAlarmText(const MessageGroupRecord &group, const QList<AlarmInfo> &alarms, bool verbose);

// The whole message text of the own dialogue: Date, Message-ID, MIME-Version, From, To, Subject, Content-type,
// an empty line, the body head and the alarm text, then two empty lines.
QString SendMessageText(const TransportSettings &settings, const OutgoingMessage &message);

// Any CR, LF or CR LF inside the text becomes CR LF.
QString NormalizeLineEnds(const QString &text);
// Every line that begins with "." gets one more in front.
QString DoubleLeadingDots(const QString &text);
// The data block: the text with normalised line ends and doubled dots in 8-bit form, then
// CR LF "." CR LF.
QByteArray DataBlock(const QString &messageText);

} // namespace MailTransport
