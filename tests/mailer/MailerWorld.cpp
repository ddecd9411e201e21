/*
 * Fills the database tables the sender packages from and builds the alarm documents pushed to it.
 * The writers go through one `exec` with bound values and return false at the first statement that
 * fails. Rows refer to each other by plain ids and names, so a test has to use the same group id,
 * alarm group name and e-mail group name in the calls that belong together.
 */
#include "MailerWorld.h"
#include "OmbrixADODB.h"
#include <QDateTime>

namespace MailerWorld {
namespace {
bool exec(const QString &sql, const QVariantList &params) { return OmbrixADODB::ExecuteSqlNoRet(sql, params); }
}

bool addGroup(qint32 groupId, qint32 parentId)
{
    // Site ID 0 marks a row that stands for a group itself; `addSite` writes a real site id into
    // the same table.
    return exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)"),
                {groupId, parentId});
}

bool addSite(qint32 siteId, qint32 groupId, const QString &label, const QString &header1)
{
    // The site's tree row carries `groupId` as both group and parent, so the group's own place in
    // the tree comes only from `addGroup`. If the first insert fails the second is not tried.
    return exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Header1], [Header2], [Header3], "
                               "[Header4]) VALUES (?, ?, ?, 'Springfield', '', ' ')"),
                {siteId, label, header1})
        && exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)"),
                {groupId, groupId, siteId});
}

bool addAlarmType(const Kind &kind, const QString &text, int textCode)
{
    return exec(QStringLiteral("INSERT OR REPLACE INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], "
                               "[Alarm Type Text], [Alarm Text Code]) VALUES (?, ?, ?, ?)"),
                {kind.first, kind.second, text, textCode});
}

bool addAlarmGroup(const QString &name, const QList<Kind> &kinds)
{
    // An existing group is kept, so a second call with the same name adds further kinds to it. An
    // empty list leaves a group without kinds and still succeeds.
    if (!exec(QStringLiteral("INSERT OR IGNORE INTO UserDefinedAlarmGroups (AlarmGroup) VALUES (?)"), {name}))
        return false;
    for (const Kind &k : kinds)
        if (!exec(QStringLiteral("INSERT INTO UserDefinedAlarmList (AlarmGroup, AlarmCategory, AlarmType) "
                                 "VALUES (?, ?, ?)"),
                  {name, k.first, k.second}))
            return false;
    return true;
}

bool addEmailGroup(const QString &name, const QList<Member> &members)
{
    if (!exec(QStringLiteral("INSERT OR IGNORE INTO UserDefinedEmailGroups (EmailGroup) VALUES (?)"), {name}))
        return false;
    // One address may belong to several groups: its contact row is ignored when already there,
    // while the membership row is written for each group.
    for (const Member &m : members)
        if (!exec(QStringLiteral("INSERT OR IGNORE INTO EmailList (EmailAddress, ContactName) VALUES (?, ?)"),
                  {m.first, m.second})
            || !exec(QStringLiteral("INSERT INTO UserDefinedEmailList (EmailAddress, ContactName, EmailGroup) "
                                    "VALUES (?, ?, ?)"),
                     {m.first, m.second, name}))
            return false;
    return true;
}

bool pair(QChar kind, qint32 id, const QString &alarmGroup, const QString &emailGroup)
{
    return exec(QStringLiteral("INSERT INTO SiteToAlarmGroupToEmailGroupAssociation (SiteOrGroupType, SiteOrGroupID, "
                               "AlarmGroup, EmailGroup) VALUES (?, ?, ?, ?)"),
                {QString(kind), id, alarmGroup, emailGroup});
}

MailDocuments::AlarmEvents alarms(qint32 siteId, qint32 groupId, int count, const Kind &kind, const QString &deviceType)
{
    MailDocuments::AlarmEvents doc{QString::number(siteId), QString::number(groupId), {}};
    // A fixed start keeps the documents the same on every run. Each alarm is one minute older than
    // the one before: with a count of 3, devices 1, 2 and 3 get 07:08, 07:07 and 07:06. A count of
    // 0 gives a document with no alarms.
    const QDateTime t(QDate(2024, 5, 6), QTime(7, 8, 0));
    for (int i = 0; i < count; ++i)
        doc.alarms.append({MailDocuments::AlarmActiveTimeText(t.addSecs(-60 * i)), deviceType, QString::number(i + 1),
                           kind.first, kind.second, QStringLiteral("Device %1").arg(i + 1),
                           QStringLiteral("alarm %1").arg(i + 1)});
    return doc;
}

QString document(const MailDocuments::AlarmEvents &events) { return MailDocuments::WriteAlarmEvents(events); }
}
