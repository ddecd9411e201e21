#pragma once
#include "MailDocuments.h"
#include <QList>
#include <QString>
#include <utility>

// The rows the sender packages from, written on the test's main connection: the groups-and-sites
// tree, the alarm catalogue, alarm groups, e-mail groups with their members, and the pairs.
namespace MailerWorld {
using Kind = std::pair<QString, QString>;       // alarm category, alarm type
using Member = std::pair<QString, QString>;     // address, name

bool addGroup(qint32 groupId, qint32 parentId);
bool addSite(qint32 siteId, qint32 groupId, const QString &label, const QString &header1 = QStringLiteral("Main St 1"));
bool addAlarmType(const Kind &kind, const QString &text, int textCode = 1);
bool addAlarmGroup(const QString &name, const QList<Kind> &kinds);
bool addEmailGroup(const QString &name, const QList<Member> &members);
// kind 'S' (site) or 'G' (group).
bool pair(QChar kind, qint32 id, const QString &alarmGroup, const QString &emailGroup);

// `count` alarms of one kind for a site, device numbers 1.., newest first.
MailDocuments::AlarmEvents alarms(qint32 siteId, qint32 groupId, int count, const Kind &kind,
                                  const QString &deviceType = QStringLiteral("2"));
QString document(const MailDocuments::AlarmEvents &events);
}
