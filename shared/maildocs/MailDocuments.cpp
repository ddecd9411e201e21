/*
 * Writes the XML requests of the e-mail sender and reads them back. The Write functions fill a
 * Writer; the Read functions parse the text into an element tree, fetch values by path or name and
 * report the first problem in ReadFailure. Element names are spelt out separately on both sides,
 * so a rename must be made in both. WriteAlarmEventsParts measures what WriteAlarmEvents really
 * produces in order to cut a long list. Times and ports travel as text and have their own
 * conversions.
 */
#include "MailDocuments.h"
#include "RequestXml.h"
#include <QXmlStreamWriter>

namespace MailDocuments {
namespace {
const QString kAlarmEvent = QStringLiteral("/alarmevents/alarmevent");

// Collects one document in a string, without an XML declaration. Each start needs its own end
// before done(), which returns the text as it stands.
class Writer {
public:
    // With formatting off an alarm takes the same number of characters wherever it stands; the
    // length sum in WriteAlarmEventsParts depends on that.
    Writer() : m_xml(&m_text) { m_xml.setAutoFormatting(false); }
    void start(const QString &name) { m_xml.writeStartElement(name); }
    void end() { m_xml.writeEndElement(); }
    // A leaf with its text; an empty text gives an empty element.
    void leaf(const QString &name, const QString &text)
    {
        m_xml.writeStartElement(name);
        // Special characters are escaped here, so the output can be longer than the text: an
        // ampersand takes five characters.
        m_xml.writeCharacters(text);
        m_xml.writeEndElement();
    }
    QString done()
    {
        return m_text;
    }

private:
    // Must stay declared before m_xml, which gets its address in the constructor and may use it
    // until destroyed.
    QString m_text;
    QXmlStreamWriter m_xml;
};

bool parse(const QString &xml, RequestXml::Element &root, ReadFailure &failure)
{
    RequestXml::ParseError error;
    if (RequestXml::parse(xml, root, error))
        return true;
    failure.number = error.code;
    failure.description = QStringLiteral("XML Error: ") + error.reason;
    failure.parseError = true;
    return false;
}

// The result is always false, so a reader can set the report and leave in one return statement.
bool missing(ReadFailure &failure, const QString &what)
{
    failure.number = kMissingElement;
    failure.description = QStringLiteral("The document has no element ") + what;
    failure.parseError = false;
    return false;
}

bool textAt(const RequestXml::Element &root, const QString &path, QString &out, ReadFailure &failure)
{
    const RequestXml::Element *e = RequestXml::selectFirst(root, path);
    // Only an absent element is a failure, and out then keeps its value. An element that is
    // present but empty succeeds with empty text.
    if (!e)
        return missing(failure, path);
    out = e->text;
    return true;
}
}

QString AlarmActiveTimeText(const QDateTime &when)
{
    // Neither zone nor milliseconds are written: 10:15:30.750 becomes 10:15:30, and a reader takes
    // it in its own local time.
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime AlarmActiveTimeValue(const QString &text)
{
    const QString t = text.trimmed();
    // A form must match the whole text, so "2024-05-01 08:30" fails the first three and is read by
    // the fourth.
    for (const char *form : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd HH:mm"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid())
            return d;
    }
    // A bare date becomes the first instant of that day, which is later than 00:00 where a clock
    // change skips midnight.
    const QDate day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.startOfDay() : QDateTime();
}

QString WriteAlarmEvents(const AlarmEvents &doc)
{
    Writer w;
    w.start(QStringLiteral("alarmevents"));
    w.start(QStringLiteral("alarmevent"));
    w.leaf(QStringLiteral("siteID"), doc.siteID);
    w.leaf(QStringLiteral("groupID"), doc.groupID);
    w.start(QStringLiteral("alarms"));
    for (const AlarmEvent &a : doc.alarms) {
        w.start(QStringLiteral("alarm"));
        w.leaf(QStringLiteral("alarmActiveTime"), a.alarmActiveTime);
        w.leaf(QStringLiteral("deviceType"), a.deviceType);
        w.leaf(QStringLiteral("deviceID"), a.deviceID);
        w.leaf(QStringLiteral("alarmCategory"), a.alarmCategory);
        w.leaf(QStringLiteral("alarmType"), a.alarmType);
        w.leaf(QStringLiteral("deviceText"), a.deviceText);
        w.leaf(QStringLiteral("alarmText"), a.alarmText);
        w.end();
    }
    w.end();
    w.end();
    w.end();
    return w.done();
}

// Fills a part until the next alarm would pass a limit, then starts another. The five frame
// elements are alarmevents, alarmevent, siteID, groupID and alarms; an alarm is one element plus
// seven leaves. With an element limit of 100 that allows (100 - 5) / 8 = 11 alarms, or 93
// elements. A leaf added to WriteAlarmEvents must be added to this count as well.
QList<AlarmEventsPart> WriteAlarmEventsParts(const AlarmEvents &doc, qsizetype maxLength)
{
    // An element count of 5 for the frame and 8 for each alarm.
    const int maxAlarms = (RequestXml::kMaxElements - 5) / 8;
    AlarmEvents part = doc;
    part.alarms.clear();
    const qsizetype frame = WriteAlarmEvents(part).size();
    // Room for "<alarms></alarms>" in place of "<alarms/>".
    const qsizetype start = frame + 32;
    QList<AlarmEventsPart> parts;
    // length is an upper estimate. The tag pair is 8 characters longer than the empty element, and
    // both start and each cost allow for it. A frame of 100 with two alarms of 200 gives 132 + 208
    // + 208 = 548, against a true 508.
    qsizetype length = start;
    const auto flush = [&] {
        // Keeps the last flush from adding a document without alarms; an empty doc therefore gives
        // an empty list.
        if (part.alarms.isEmpty())
            return;
        parts.append({WriteAlarmEvents(part), int(part.alarms.size())});
        part.alarms.clear();
        length = start;
    };
    AlarmEvents one = part;
    for (const AlarmEvent &a : doc.alarms) {
        one.alarms = {a};
        // Measured on the written form, so escaped characters count at their full length.
        const qsizetype cost = WriteAlarmEvents(one).size() - frame;
        // With a maxLength of 500, the second alarm of the example above would raise 340 to 548,
        // so the part is closed and that alarm opens the next one.
        if (!part.alarms.isEmpty() && (length + cost > maxLength || part.alarms.size() >= maxAlarms))
            flush();
        part.alarms.append(a);
        length += cost;
    }
    flush();
    return parts;
}

QString WriteClearLog(const QString &clearLog)
{
    Writer w;
    w.start(QStringLiteral("clearFunction"));
    w.leaf(QStringLiteral("clearLog"), clearLog);
    w.end();
    return w.done();
}

// Shares its root element with WriteClearLog; the child's name tells the two apart, and each
// reader reports the other's document as missing an element.
QString WriteClearEntry(const QString &msgId)
{
    Writer w;
    w.start(QStringLiteral("clearFunction"));
    w.leaf(QStringLiteral("clearEntry"), msgId);
    w.end();
    return w.done();
}

QString WriteTestServer(const QString &serverAddress, const QString &serverPort)
{
    Writer w;
    w.start(QStringLiteral("testServerFunction"));
    w.leaf(QStringLiteral("serverAddress"), serverAddress.trimmed());
    w.leaf(QStringLiteral("serverPort"), serverPort.trimmed());
    w.end();
    return w.done();
}

bool ReadAlarmEvents(const QString &xml, AlarmEvents &doc, ReadFailure &failure)
{
    doc = AlarmEvents();
    RequestXml::Element root;
    // The chain stops at the first failure, so its report is not overwritten. siteID may already
    // be set when groupID is missing, so callers must go by the result.
    if (!parse(xml, root, failure) || !textAt(root, kAlarmEvent + QStringLiteral("/siteID"), doc.siteID, failure)
        || !textAt(root, kAlarmEvent + QStringLiteral("/groupID"), doc.groupID, failure))
        return false;
    // An empty selection is no error: the document then reads as one without alarms.
    const auto alarms = RequestXml::select(root, kAlarmEvent + QStringLiteral("/alarms/alarm"));
    int index = 0;
    for (const RequestXml::Element *e : alarms) {
        ++index;
        AlarmEvent a;
        // All seven are required. Children are found by name, so this order only decides which
        // missing one is reported first.
        const std::pair<const char *, QString *> fields[] = {
            {"deviceID", &a.deviceID},       {"deviceType", &a.deviceType}, {"alarmCategory", &a.alarmCategory},
            {"alarmType", &a.alarmType},     {"deviceText", &a.deviceText}, {"alarmText", &a.alarmText},
            {"alarmActiveTime", &a.alarmActiveTime}};
        for (const auto &[name, value] : fields) {
            const RequestXml::Element *c = e->child(QLatin1String(name));
            if (!c) {
                // One incomplete alarm discards those read before it. The report counts from 1, as
                // in "alarmType in alarm 2".
                doc.alarms.clear();
                return missing(failure, QStringLiteral("%1 in alarm %2").arg(QLatin1String(name)).arg(index));
            }
            *value = c->text;
        }
        // Comes after the presence check, so a missing deviceID is still a failure and only an
        // empty one becomes "0".
        if (a.deviceID.isEmpty())
            a.deviceID = QStringLiteral("0");
        doc.alarms.append(a);
    }
    return true;
}

bool ReadClearLog(const QString &xml, QString &clearLog, ReadFailure &failure)
{
    RequestXml::Element root;
    return parse(xml, root, failure) && textAt(root, QStringLiteral("/clearFunction/clearLog"), clearLog, failure);
}

bool ReadClearEntry(const QString &xml, QString &msgId, ReadFailure &failure)
{
    RequestXml::Element root;
    return parse(xml, root, failure) && textAt(root, QStringLiteral("/clearFunction/clearEntry"), msgId, failure);
}

bool ReadTestServer(const QString &xml, QString &serverAddress, QString &serverPort, ReadFailure &failure)
{
    RequestXml::Element root;
    // serverAddress may be filled even though the result is false, when only serverPort is
    // missing.
    return parse(xml, root, failure)
           && textAt(root, QStringLiteral("/testServerFunction/serverAddress"), serverAddress, failure)
           && textAt(root, QStringLiteral("/testServerFunction/serverPort"), serverPort, failure);
}

bool TestServerPortNumber(const QString &text, int &port)
{
    bool ok = false;
    // Base 10 is fixed, so "0025" is 25 and not octal, and "0x19" is refused. A number too large
    // for an int also clears ok.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok || n < 0 || n > 65535)
        return false;
    // Reached only with a number in range, so a refused text leaves port as it was.
    port = n;
    return true;
}
}
