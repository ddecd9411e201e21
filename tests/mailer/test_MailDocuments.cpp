// The request documents as the site manager writes them and the sender reads them.
#include "MailDocuments.h"
#include "OmbrixFixture.h"
#include "RequestXml.h"

using namespace MailDocuments;

namespace {
// Builds an alarm on one fixed device; only time, type and text vary. The braces fill the members
// by position, so the order here must follow the declaration of AlarmEvent.
AlarmEvent alarm(const QString &time, const QString &type, const QString &text)
{
    return {time, QStringLiteral("02"), QStringLiteral("3"), QStringLiteral("02"), type, QStringLiteral("Tank 3"), text};
}
}

// Writes a document and reads it back, checking both the text in between and the result. Three
// alarms in a known order show that the order is kept, and one text holds the characters XML has
// to escape.
TEST(MailDocuments, AlarmEventsRoundTripInOrderWithEscapedTexts)
{
    const QDateTime newest(QDate(2024, 3, 1), QTime(0, 0, 0));
    AlarmEvents doc{QStringLiteral("12"), QStringLiteral("7"),
                    {alarm(AlarmActiveTimeText(newest), QStringLiteral("05"), QStringLiteral("Fuel & <water> \"high\"")),
                     alarm(QStringLiteral("2024-02-29T23:59:58"), QStringLiteral("06"), QString()),
                     alarm(QStringLiteral("2024-02-28T08:00:00"), QStringLiteral("07"), QStringLiteral("it's low"))}};
    // An empty device id is written as an empty element and comes back as "0", so this one field
    // does not return as it went in.
    doc.alarms[1].deviceID.clear();
    const QString xml = WriteAlarmEvents(doc);
    EXPECT_TRUE(xml.startsWith("<alarmevents><alarmevent><siteID>12</siteID><groupID>7</groupID><alarms><alarm>"
                               "<alarmActiveTime>2024-03-01T00:00:00</alarmActiveTime><deviceType>02</deviceType>"));
    EXPECT_TRUE(xml.contains("&amp; &lt;water&gt;"));
    EXPECT_EQ(xml.count("<alarm>"), 3);
    // Either spelling of an empty element is valid XML, so both are accepted.
    EXPECT_TRUE(xml.contains("<deviceID></deviceID>") || xml.contains("<deviceID/>"));

    AlarmEvents back;
    ReadFailure f;
    ASSERT_TRUE(ReadAlarmEvents(xml, back, f)) << f.description.toStdString();
    EXPECT_EQ(back.siteID, "12");
    EXPECT_EQ(back.groupID, "7");
    ASSERT_EQ(back.alarms.size(), 3);
    EXPECT_EQ(back.alarms[0].alarmText, "Fuel & <water> \"high\"");
    EXPECT_EQ(back.alarms[1].deviceID, "0");
    EXPECT_EQ(back.alarms[2].alarmType, "07");
    // Midnight keeps its time and the year all four digits: the same instant comes back.
    EXPECT_EQ(AlarmActiveTimeValue(back.alarms[0].alarmActiveTime), newest);
}

// The reader finds children by name: groupID may come before siteID, and the unknown extra element
// is skipped. The second alarmevent has no ids of its own; its alarm joins the same list and the
// ids of the first one stay.
TEST(MailDocuments, ReaderTakesChildrenInAnyOrderAndEveryAlarmEventsAlarms)
{
    const QString xml = "<alarmevents><alarmevent><groupID>2</groupID><siteID>5</siteID><alarms>"
                        "<alarm><alarmText>a</alarmText><deviceID>1</deviceID><deviceType>02</deviceType><extra/>"
                        "<alarmCategory>02</alarmCategory><alarmType>01</alarmType><deviceText/>"
                        "<alarmActiveTime>2024-01-02 03:04:05</alarmActiveTime></alarm></alarms></alarmevent>"
                        "<alarmevent><alarms><alarm><alarmText>b</alarmText><deviceID>2</deviceID><deviceType>02</deviceType>"
                        "<alarmCategory>02</alarmCategory><alarmType>01</alarmType><deviceText/>"
                        "<alarmActiveTime/></alarm></alarms></alarmevent></alarmevents>";
    AlarmEvents doc;
    ReadFailure f;
    ASSERT_TRUE(ReadAlarmEvents(xml, doc, f)) << f.description.toStdString();
    ASSERT_EQ(doc.alarms.size(), 2);
    EXPECT_EQ(doc.siteID, "5");
    EXPECT_EQ(doc.alarms[1].alarmText, "b");
    // A space between date and time is read just like the T that the writer puts there.
    EXPECT_EQ(AlarmActiveTimeValue(doc.alarms[0].alarmActiveTime), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
}

// Two kinds of refusal are told apart. Text that is malformed or breaks a limit counts as a parse
// error with a number other than 0, while well-formed text that lacks a required element is
// reported by the path or name of what is missing.
TEST(MailDocuments, BadDocumentsAreRefusedWithTheirReport)
{
    const QString fullAlarm = "<alarmActiveTime/><deviceType/><deviceID/><alarmCategory/><alarmType/><deviceText/><alarmText/>";
    // The second entity would expand to four copies of the first. The document is refused for its
    // type declaration, before any expansion matters.
    const QString laughs = "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;\">]>"
                           "<alarmevents><alarmevent><siteID>&l2;</siteID><groupID/><alarms/></alarmevent></alarmevents>";
    // In the too long case the filler alone has kMaxLength characters, so the tags push it over.
    // The too deep case opens one level more than allowed and closes none, so the depth has to be
    // reported before the missing end tags. Alarms are counted from 1 in the report.
    const struct {
        const char *name;
        QString xml;
        bool parseError;
        const char *says;
    } cases[] = {
        {"cut short", "<alarmevents><alarmevent><siteID>1</siteID>", true, "XML Error: "},
        {"empty", "", true, "XML Error: "},
        {"entities of a DTD", laughs, true, "XML Error: A document type declaration"},
        {"undeclared entity", "<alarmevents><alarmevent><siteID>&x;</siteID></alarmevent></alarmevents>", true, "XML Error: "},
        {"too long", "<alarmevents>" + QString(RequestXml::kMaxLength, 'x') + "</alarmevents>", true, "XML Error: The document is longer"},
        {"too deep", QString("<a>").repeated(RequestXml::kMaxDepth + 1), true, "XML Error: The document is nested too deeply"},
        {"no siteID", "<alarmevents><alarmevent><groupID>1</groupID><alarms/></alarmevent></alarmevents>", false, "/alarmevents/alarmevent/siteID"},
        {"second alarm without deviceID",
         "<alarmevents><alarmevent><siteID>1</siteID><groupID>1</groupID><alarms><alarm>" + fullAlarm
             + "</alarm><alarm><alarmActiveTime/><deviceType/><alarmCategory/><alarmType/><deviceText/><alarmText/></alarm>"
               "</alarms></alarmevent></alarmevents>",
         false, "deviceID in alarm 2"},
    };
    for (const auto &c : cases) {
        AlarmEvents doc;
        ReadFailure f;
        EXPECT_FALSE(ReadAlarmEvents(c.xml, doc, f)) << c.name;
        EXPECT_EQ(f.parseError, c.parseError) << c.name;
        EXPECT_TRUE(f.description.contains(QLatin1String(c.says))) << c.name << ": " << f.description.toStdString();
        // Also holds where the first alarm is complete and only the second is faulty: a refused
        // document hands over no partial list.
        EXPECT_TRUE(doc.alarms.isEmpty()) << c.name;
        if (c.parseError)
            EXPECT_NE(f.number, 0) << c.name;
    }
}

TEST(MailDocuments, ClearAndTestDocuments)
{
    EXPECT_EQ(WriteClearLog("All"), "<clearFunction><clearLog>All</clearLog></clearFunction>");
    EXPECT_EQ(WriteClearEntry("42"), "<clearFunction><clearEntry>42</clearEntry></clearFunction>");
    // Spaces around both values are trimmed, but the port stays text and keeps its leading zeros.
    // Only TestServerPortNumber turns it into a number, here 0025 into 25, and it refuses text
    // with a letter in it.
    const QString test = WriteTestServer("  mail.example.test ", " 0025 ");
    EXPECT_EQ(test, "<testServerFunction><serverAddress>mail.example.test</serverAddress>"
                    "<serverPort>0025</serverPort></testServerFunction>");
    QString address, port, which;
    ReadFailure f;
    ASSERT_TRUE(ReadTestServer(test, address, port, f));
    EXPECT_EQ(address, "mail.example.test");
    int n = 0;
    EXPECT_TRUE(TestServerPortNumber(port, n));
    EXPECT_EQ(n, 25);
    EXPECT_FALSE(TestServerPortNumber("25a", n));
    // Clearing the log and clearing one entry share the same root element, so the reader tells
    // them apart by the missing clearLog child.
    EXPECT_FALSE(ReadClearLog(WriteClearEntry("1"), which, f));
    EXPECT_EQ(f.number, kMissingElement);
}

// A long list of alarms is cut into consecutive documents that each stay within the limit and
// read back whole; escaped texts count at their written length; an alarm too long for any
// document stands alone.
TEST(MailDocuments, AlarmEventsSplitIntoDocumentsWithinTheLimit)
{
    // The limit is compared with the written length. With the ampersand as fill, each text of 200
    // characters grows to 1000, so 400 alarms need at least 20 documents of 20000, where the plain
    // fill needs at least 4 for its texts.
    struct Case {
        const char *name;
        int alarms;
        int textLength;
        QChar fill;
        qsizetype limit;
    } cases[] = {
        {"one document", 3, 10, QLatin1Char('x'), 100000},
        {"several documents", 400, 200, QLatin1Char('x'), 20000},
        {"escaped characters", 400, 200, QLatin1Char('&'), 20000},
        {"an alarm longer than the limit", 3, 30000, QLatin1Char('x'), 20000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AlarmEvents doc{QStringLiteral("12"), QStringLiteral("7"), {}};
        // The alarm type carries the running number, which later shows the position of each alarm
        // across the parts. The seconds wrap at 60 to keep the time valid, so alarm 65 gets second
        // 05.
        for (int i = 0; i < c.alarms; ++i)
            doc.alarms << alarm(QStringLiteral("2024-03-01T00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')),
                                QString::number(i), QString(c.textLength, c.fill));
        const QList<AlarmEventsPart> parts = WriteAlarmEventsParts(doc, c.limit);
        // Number of the first alarm expected in the next part. Since each part must go on exactly
        // there, an alarm that is lost, repeated or moved shows up at once.
        int next = 0;
        for (const AlarmEventsPart &p : parts) {
            ASSERT_GT(p.count, 0);
            // A part may exceed the limit only when it holds a single alarm whose text alone
            // reaches it, as 30000 characters do against 20000.
            if (p.count > 1 || qsizetype(c.textLength) < c.limit)
                EXPECT_LE(p.xml.size(), c.limit);
            AlarmEvents read;
            ReadFailure failure;
            ASSERT_TRUE(ReadAlarmEvents(p.xml, read, failure)) << failure.description.toStdString();
            EXPECT_EQ(read.siteID, QStringLiteral("12"));
            EXPECT_EQ(read.groupID, QStringLiteral("7"));
            ASSERT_EQ(read.alarms.size(), p.count);
            for (int i = 0; i < p.count; ++i)
                EXPECT_EQ(read.alarms.at(i).alarmType, QString::number(next + i));
            next += p.count;
        }
        EXPECT_EQ(next, c.alarms);
        // Oversized alarms each get a part of their own, so 3 alarms give 3 parts. Texts far below
        // the limit, 3 times 10 against 100000, must share one part, and 400 times 200 against
        // 20000 must be split.
        if (c.textLength >= c.limit)
            EXPECT_EQ(parts.size(), c.alarms);
        else if (qsizetype(c.alarms) * c.textLength < c.limit / 2)
            EXPECT_EQ(parts.size(), 1);
        else
            EXPECT_GT(parts.size(), 1);
    }
    // No alarms means no document at all, not one with an empty list.
    EXPECT_TRUE(WriteAlarmEventsParts({QStringLiteral("1"), QStringLiteral("2"), {}}, 1000).isEmpty());
}
