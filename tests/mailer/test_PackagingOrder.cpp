// The packaging run's matching on a mixed world: the messages it writes, and their alarms in order,
// are those that the plain statement (every pair of the alarm group tried for each alarm) gives;
// and the statement finds the pairs of each alarm by the pairs' node index, so its work follows the
// alarms waiting and the pairs they meet.
#include "MessagePackaging.h"
#include "OmbrixADODB.h"
#include "PackagerFixture.h"
#include "modMessagePackager.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace mp = modMessagePackager;
using namespace MailerWorld;

namespace {
// The matching as one statement with the OR of the site's and the groups' pairs.
const QString kPlainMatching = QStringLiteral(
    "SELECT n.DeviceID, n.AlarmCategory, n.AlarmType, n.AlarmText, n.SiteID, a.AlarmGroup, a.EmailGroup "
    "FROM NewAlarmsBefore n "
    "JOIN UserDefinedAlarmList l ON l.AlarmCategory = n.AlarmCategory AND l.AlarmType = n.AlarmType "
    "JOIN SiteToAlarmGroupToEmailGroupAssociation a ON a.AlarmGroup = l.AlarmGroup "
    "WHERE ((a.SiteOrGroupType = 'S' AND a.SiteOrGroupID = n.SiteID) "
    "OR (a.SiteOrGroupType = 'G' AND a.SiteOrGroupID IN "
    "(SELECT t.ParentID FROM Temp_SiteAncestorGroupIdTable t WHERE t.SiteID = n.SiteID))) "
    "ORDER BY n.SiteID, a.AlarmGroup, a.EmailGroup, n.ID");

QList<QStringList> select(const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    QList<QStringList> out;
    if (!q.exec())
        return {{QStringLiteral("failed: ") + q.lastError().text()}};
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c).toString();
        out << row;
    }
    return out;
}

// Messages as "site/alarm group/e-mail group: alarm, alarm, ..." (an alarm: device, kind, text).
QStringList messagesOf(const QList<QStringList> &matched)
{
    QStringList out;
    QString key;
    for (const QStringList &r : matched) {
        const QString alarm = r[0] + QLatin1Char(' ') + r[1] + QLatin1Char('/') + r[2] + QLatin1Char(' ') + r[3];
        const QString k = r[4] + QLatin1Char('/') + r[5].toLower() + QLatin1Char('/') + r[6].toLower();
        if (out.isEmpty() || k != key) {
            key = k;
            out << r[4] + QLatin1Char('/') + r[5] + QLatin1Char('/') + r[6] + QStringLiteral(": ") + alarm;
        } else {
            out.last() += QStringLiteral(", ") + alarm;
        }
    }
    return out;
}

QStringList writtenMessages()
{
    QStringList out;
    for (const QStringList &m : select("SELECT MsgID, SiteID, AlarmGroup, EmailGroup FROM AuditTrail ORDER BY MsgID")) {
        QStringList alarms;
        for (const QStringList &a : select("SELECT DeviceID, AlarmCategory, AlarmType, AlarmText FROM AuditTrail_Alarms "
                                           "WHERE MsgID = ? ORDER BY ID",
                                           {m[0]}))
            alarms << a[0] + QLatin1Char(' ') + a[1] + QLatin1Char('/') + a[2] + QLatin1Char(' ') + a[3];
        out << m[1] + QLatin1Char('/') + m[2] + QLatin1Char('/') + m[3] + QStringLiteral(": ") + alarms.join(QStringLiteral(", "));
    }
    return out;
}
}

TEST_F(PackagerTest, MatchingGivesThePlainStatementsMessagesInItsOrder)
{
    // Root 2 > 5 > {17, 18}; 2 > 40. Sites 12, 13 in 17; 14, 15 in 18; 30 in the root; 41 in 40.
    ASSERT_TRUE(addGroup(5, 2) && addGroup(17, 5) && addGroup(18, 5) && addGroup(40, 2));
    ASSERT_TRUE(addSite(12, 17, "Twelve") && addSite(13, 17, "Thirteen") && addSite(14, 18, "Fourteen")
                && addSite(15, 18, "Fifteen") && addSite(30, 2, "Thirty") && addSite(41, 40, "Forty-one"));
    for (const Kind &k : QList<Kind>{{"02", "05"}, {"02", "03"}, {"03", "01"}, {"02", "06"}})
        ASSERT_TRUE(addAlarmType(k, k.first + k.second));
    ASSERT_TRUE(addAlarmGroup("High", {{"02", "05"}}) && addAlarmGroup("Tanks", {{"02", "05"}, {"02", "03"}})
                && addAlarmGroup("Sensors", {{"03", "01"}}));
    ASSERT_TRUE(addEmailGroup("Ops", {{"ann@example.test", "Ann"}, {"bob@example.test", "Bob"}})
                && addEmailGroup("Night", {}) && addEmailGroup("Day", {{"dan@example.test", "Dan"}}));
    const struct {
        char kind;
        qint32 id;
        const char *alarmGroup, *emailGroup;
    } pairs[] = {
        {'G', 5, "High", "Ops"},     {'S', 12, "High", "Night"}, {'S', 12, "High", "Ops"}, // the site and its group
        {'G', 2, "Tanks", "Day"},    {'G', 17, "Sensors", "Ops"}, {'S', 14, "HIGH", "Day"}, // a name in other case
        {'G', 40, "Tanks", "Ops"},   {'S', 30, "Sensors", "Night"}, {'G', 18, "High", "Ops"},
        {'S', 99, "High", "Ops"},    {'G', 77, "Tanks", "Ops"},   // nodes without alarms
    };
    for (const auto &p : pairs)
        ASSERT_TRUE(pair(QLatin1Char(p.kind), p.id, p.alarmGroup, p.emailGroup));
    // Documents in an order of their own; site 15's alarms come once with group 18 and once with 17.
    const struct {
        qint32 site, group;
        int alarms;
        Kind kind;
    } pushes[] = {{13, 17, 2, {"02", "05"}}, {12, 17, 3, {"02", "05"}}, {41, 40, 2, {"02", "03"}},
                  {12, 17, 2, {"03", "01"}}, {30, 2, 1, {"03", "01"}},  {14, 18, 2, {"02", "05"}},
                  {15, 18, 1, {"02", "05"}}, {15, 17, 1, {"02", "05"}}, {13, 17, 1, {"02", "06"}},
                  {12, 17, 1, {"02", "03"}}, {30, 2, 2, {"02", "05"}}};
    for (const auto &p : pushes) {
        MailDocuments::AlarmEvents doc = alarms(p.site, p.group, p.alarms, p.kind);
        for (MailDocuments::AlarmEvent &a : doc.alarms)
            a.alarmText += QStringLiteral(" of %1 %2%3").arg(p.site).arg(p.kind.first, p.kind.second);
        push(doc);
    }
    ASSERT_TRUE(exec("CREATE TABLE NewAlarmsBefore AS SELECT * FROM NewAlarms"));
    packagingRun();
    ASSERT_EQ(count("NewAlarms"), 0);

    const QStringList expected = messagesOf(select(kPlainMatching));
    ASSERT_EQ(expected.size(), 15) << expected.join('\n').toStdString();
    EXPECT_EQ(writtenMessages(), expected);
    // The same pair on the site and on its group lists each alarm twice.
    EXPECT_EQ(count("AuditTrail_Alarms", "MsgID = (SELECT MsgID FROM AuditTrail WHERE SiteID = 12 AND AlarmGroup = 'High' "
                                         "AND EmailGroup = 'Ops')"),
              6);
    EXPECT_EQ(count("AuditTrail", "SiteID = 15"), 2); // High/Ops once, Tanks/Day
}

// Each branch of the statement goes from the alarm to the pairs of its own node by the pairs' node
// index (site and node id), never through every pair of the alarm group.
TEST_F(PackagerTest, MatchingFindsThePairsByTheirNode)
{
    standardWorld();
    for (qint32 site = 1000; site < 1200; ++site)
        ASSERT_TRUE(pair('S', site, "High", "Ops"));
    const QList<QStringList> plan = select(QStringLiteral("EXPLAIN QUERY PLAN ") + mp::mPackager_matchingStatement(), {1, 1});
    QStringList details;
    for (const QStringList &row : plan)
        details << row.last();
    EXPECT_EQ(details.filter("SEARCH a USING INDEX ix SiteToAlarmGroupToEmailGroupAssociation node "
                             "(SiteOrGroupType=? AND SiteOrGroupID=?)").size(),
              2)
        << details.join('\n').toStdString();
    EXPECT_TRUE(details.filter(QRegularExpression("^SCAN a\\b")).isEmpty()) << details.join('\n').toStdString();
    EXPECT_TRUE(details.filter("SEARCH t USING COVERING INDEX ix Temp_SiteAncestorGroupIdTable site (SiteID=?)").size() == 1)
        << details.join('\n').toStdString();
}
