/*
 * Builds fixed messages and loopback settings for the transport tests and runs one send through to
 * its result. The two builders give the same content on every call, so that tests can compare the
 * text exactly, and callers change single fields before sending. sendAndWait listens for
 * messageDone, hands the message to the processor and copies the first result into a SendResult. A
 * refused message returns at once with reported false and both numbers at -1.
 */
#include "TransportTestMessage.h"
#include <QSignalSpy>
#include <QTimeZone>

using namespace MailTransport;

OutgoingMessage threeRecipientMessage(qint32 msgId)
{
    OutgoingMessage m;
    m.MsgID = msgId;
    m.recipients = {{QStringLiteral("ann@example.org"), QStringLiteral("Ann")},
                    {QStringLiteral("bob@example.org"), QString()},
                    {QStringLiteral("cyd@example.org"), QStringLiteral("Cyd")}};
    m.header = {QStringLiteral("Site 12"), QStringLiteral("MAIN ST"), QStringLiteral("ROUTE 9"),
                QStringLiteral("SPRINGFIELD"), QStringLiteral("555-0100")};
    m.group = {QStringLiteral("Leaks"), QStringLiteral("Night crew")};
    m.alarms = {{QStringLiteral("Leak Alarm"), QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)), QStringLiteral("Tank"),
                 QStringLiteral("2"), QStringLiteral("REGULAR"), QStringLiteral("Leak test failed")},
                {QStringLiteral("Fuel Alarm"), QDateTime(QDate(2024, 3, 15), QTime(8, 0)), QStringLiteral("Line"),
                 QStringLiteral("1"), QStringLiteral("L1"), QString()}};
    m.date = QDateTime(QDate(2024, 3, 4), QTime(9, 30), QTimeZone::utc());
    return m;
}

OutgoingMessage largeMessage(qint32 msgId, int bytes)
{
    OutgoingMessage m = threeRecipientMessage(msgId);
    const AlarmInfo line = m.alarms.first();
    // Adds one alarm for each started hundred bytes: 1000 gives 10 more, 1001 gives 11, and 0 or
    // less none. The alarm is copied beforehand because appending may move the list's storage.
    for (int n = 0; n * 100 < bytes; ++n)
        m.alarms.append(line);
    return m;
}

TransportSettings localSettings(quint16 port)
{
    TransportSettings s;
    s.ServerName = QStringLiteral("127.0.0.1");
    // The port is kept as text, which lets tests put in values that are no valid port.
    s.PortNumber = QString::number(port);
    s.ReplyToEmailAddress = QStringLiteral("alarms@fuel.example");
    s.ReplyToFullName = QStringLiteral("Fuel Alarms");
    s.replyTimeoutMs = 10000; // generous for a loaded machine; tests of silence shorten it
    s.libraryConnectTimeoutMs = 10000;
    s.libraryTimeoutMs = 20000;
    return s;
}

SendResult sendAndWait(frmEmailProcessor &processor, const TransportSettings &settings, const OutgoingMessage &message,
                       int timeoutMs)
{
    // The spy must be connected before SendMessage, or a result given during that call would be
    // lost.
    QSignalSpy spy(&processor, &frmEmailProcessor::messageDone);
    SendResult r;
    r.accepted = processor.SendMessage(settings, message);
    if (!r.accepted)
        return r;
    // wait() only notices signals that come after it starts, so one already recorded has to be
    // checked for first.
    r.reported = spy.size() > 0 || spy.wait(timeoutMs);
    if (r.reported) {
        r.msgId = spy.first().at(0).toInt();
        r.code = spy.first().at(1).toInt();
    }
    return r;
}
