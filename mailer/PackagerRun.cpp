// The packaging run: the alarms waiting in NewAlarms become one audit-trail message per site,
// alarm group and e-mail group, in one database unit, and a send cycle starts.
#include "Clock.h"
#include "EmailSettings.h"
#include "MessagePackaging.h"
#include "Paths.h"
#include "clsEmailOptions.h"
#include "frmSenderView.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QHash>
#include <QLabel>
#include <QSet>
#include <cmath>

namespace modMessagePackager {
namespace {
const QString kRun = QStringLiteral("mPackager_newAlarmTimerTask");
constexpr qint64 kObjectError = -2147221504 + 513; // an error of the object-defined range
constexpr qint64 kTypeMismatch = 13;

void log(const QString &line) { modUtilities::WriteSenderLog(line, true); }

// The alarms with their pairs: those of the site itself, then those of the groups above it. Each
// branch goes from the waiting alarm to its kinds and to the pairs of its own site or ancestor
// groups by the pairs' node index, so the work grows with the alarms and the pairs they meet, not
// with every pair of the alarm group. Ties of one alarm in one message keep the pairs' order.
const QString kMatchingColumns = QStringLiteral(
    "SELECT n.AlarmCategory, n.AlarmType, n.DeviceType, n.DeviceID, n.AlarmActiveTime, n.SiteID AS SiteID, n.GroupID, "
    "n.DeviceText, n.AlarmText, a.AlarmGroup AS AlarmGroup, a.EmailGroup AS EmailGroup, a.SiteOrGroupType, "
    "n.ID AS AlarmID, a.ID AS PairID "
    "FROM NewAlarms n CROSS JOIN UserDefinedAlarmList l ");
const QString kPairs = QStringLiteral(
    "CROSS JOIN SiteToAlarmGroupToEmailGroupAssociation a INDEXED BY [ix SiteToAlarmGroupToEmailGroupAssociation node] ");
const QString kMatching = kMatchingColumns + kPairs
    + QStringLiteral("WHERE n.ID <= ? AND l.AlarmCategory = n.AlarmCategory AND l.AlarmType = n.AlarmType "
                     "AND a.SiteOrGroupType = 'S' AND a.SiteOrGroupID = n.SiteID AND a.AlarmGroup = l.AlarmGroup "
                     "UNION ALL ")
    + kMatchingColumns + QStringLiteral("CROSS JOIN Temp_SiteAncestorGroupIdTable t ") + kPairs
    + QStringLiteral("WHERE n.ID <= ? AND l.AlarmCategory = n.AlarmCategory AND l.AlarmType = n.AlarmType "
                     "AND t.SiteID = n.SiteID AND a.SiteOrGroupType = 'G' AND a.SiteOrGroupID = t.ParentID "
                     "AND a.AlarmGroup = l.AlarmGroup "
                     "ORDER BY SiteID, AlarmGroup, EmailGroup, AlarmID, PairID");
const QString kInsertMessage = QStringLiteral(
    "INSERT INTO AuditTrail (MsgStatus, MsgTimeStamp, NumberOfTries, ErrorDescription, SiteID, SiteLabel, "
    "AlarmGroup, Header1, Header2, Header3, Header4, EmailGroup) VALUES (0, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertAlarm = QStringLiteral(
    "INSERT INTO AuditTrail_Alarms (MsgID, AlarmCategory, AlarmType, AlarmActiveTime, DeviceType, DeviceID, "
    "DeviceText, AlarmText) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertRecipient =
    QStringLiteral("INSERT INTO AuditTrail_Recepients (MsgID, EmailAddress, ContactName) VALUES (?, ?, ?)");

// A number as the message stores it; false for a text that is none.
bool toNumber(const QVariant &v, double &out)
{
    bool ok = false;
    out = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

struct Walk {
    qint64 msgId = 0;
    int written = 0;
    QString key;
    QHash<QString, QList<std::pair<QString, QString>>> members; // by e-mail group, read once per run
};

bool readMembers(Walk &w, const QString &emailGroup, QList<std::pair<QString, QString>> &out)
{
    const QString key = emailGroup.toLower();
    if (auto it = w.members.constFind(key); it != w.members.constEnd()) {
        out = *it;
        return true;
    }
    Recordset rs;
    if (!packagerSql(QStringLiteral("SELECT EmailAddress, ContactName FROM UserDefinedEmailList WHERE EmailGroup = ?"),
                     {emailGroup}, &rs))
        return false;
    out.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append({rs.text("EmailAddress"), rs.text("ContactName")});
    w.members.insert(key, out);
    return true;
}

// One new message for the current row: its AuditTrail row and its recipients.
bool startMessage(Walk &w, const Recordset &row)
{
    const qint64 siteId = row.integer("SiteID");
    Recordset site;
    if (!packagerSql(QStringLiteral("SELECT Label, Header1, Header2, Header3, Header4 FROM [Site Setup] "
                                    "WHERE [Site ID] = ?"),
                     {siteId}, &site))
        return false;
    // A site deleted since its alarms came keeps its message, without label and headers.
    const bool found = !site.isEmpty();
    QStringList headers;
    for (const char *name : {"Header1", "Header2", "Header3", "Header4"}) {
        const QString h = found ? modUtilities::NormaliseText(site.text(QString::fromLatin1(name))) : QString();
        headers << (h.trimmed().isEmpty() ? QStringLiteral(" ") : h);
    }
    if (!found || modUtilities::NormaliseText(site.text("Header1")).trimmed().isEmpty())
        log(QStringLiteral("WARNING: SITE'S HEADER1 EMPTY -REQUIRED"));
    const QString emailGroup = modUtilities::NormaliseText(row.text("EmailGroup"));
    if (!packagerSql(kInsertMessage,
                     {Clock::now(), packagerText(2601), siteId,
                      modUtilities::NormaliseText(found ? site.text("Label") : QString()),
                      modUtilities::NormaliseText(row.text("AlarmGroup")), headers[0], headers[1], headers[2],
                      headers[3], emailGroup}))
        return false;
    Recordset id;
    if (!packagerSql(QStringLiteral("SELECT last_insert_rowid()"), {}, &id) || id.isEmpty())
        return false;
    w.msgId = id.value(0).toLongLong();
    ++w.written;
    QList<std::pair<QString, QString>> members;
    if (!readMembers(w, row.text("EmailGroup"), members))
        return false;
    if (members.isEmpty())
        log(QStringLiteral("NO RECEPIENTS TO INSERT"));
    for (const auto &[address, name] : members)
        if (!packagerSql(kInsertRecipient,
                         {w.msgId, modUtilities::NormaliseText(address), modUtilities::NormaliseText(name)}))
            return false;
    return true;
}

bool addAlarm(const Walk &w, const Recordset &row)
{
    double deviceType = 0, deviceId = 0;
    if (!toNumber(row.value("DeviceType"), deviceType) || !toNumber(row.value("DeviceID"), deviceId)) {
        // Left out, so that one bad value does not hold every later alarm back.
        reportError({Paths::programName(), kTypeMismatch,
                     QStringLiteral("Type mismatch: DeviceType ") + row.text("DeviceType") + QStringLiteral(", DeviceID ")
                         + row.text("DeviceID")},
                    kRun);
        return true;
    }
    return packagerSql(kInsertAlarm, {w.msgId, row.value("AlarmCategory"), row.value("AlarmType"),
                                      row.value("AlarmActiveTime"), deviceType, qint64(std::nearbyint(deviceId)),
                                      modUtilities::NormaliseText(row.text("DeviceText")),
                                      modUtilities::NormaliseText(row.text("AlarmText"))});
}

// Steps 4 to 8 of the run inside one unit; false (rolled back) on a failure.
bool packageNewAlarms()
{
    return packagerTransaction([] {
        Recordset last;
        if (!packagerSql(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM NewAlarms"), {}, &last) || last.isEmpty())
            return false;
        // Only the rows read here are packaged and deleted.
        const qint64 lastId = last.value(0).toLongLong();
        if (!packagerSql(QStringLiteral("DELETE FROM Temp_SiteAncestorGroupIdTable")))
            return false;
        Recordset rows;
        if (mPackager_collectSitesAncestors(lastId) && !packagerSql(kMatching, {lastId, lastId}, &rows))
            return false;
        Walk w;
        if (rows.isEmpty()) {
            log(QStringLiteral("NO NEW ALARMS"));
        } else {
            log(QStringLiteral("NewAlarms RecordCount: ") + QString::number(rows.recordCount()));
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const QString key = rows.text("SiteID") + QLatin1Char('\n') + rows.text("AlarmGroup").toLower()
                                  + QLatin1Char('\n') + rows.text("EmailGroup").toLower();
                if (w.msgId == 0 || key != w.key) {
                    w.key = key;
                    if (!startMessage(w, rows))
                        return false;
                }
                if (!addAlarm(w, rows))
                    return false;
            }
        }
        if (w.written > 0 && state().bSendCycleOpen)
            state().bAuditTrailAltered = true;
        return packagerSql(QStringLiteral("DELETE FROM NewAlarms WHERE ID <= ?"), {lastId});
    });
}

void emailDisabledRun()
{
    packagerSql(QStringLiteral("DELETE FROM NewAlarms"));
    log(QStringLiteral(
        "ALL ITEMS IN NEW ALARMS TABLE (IF ANY) HAVE BEEN DELETED DUE TO EMAIL NOT BEING ENABLED BY THE USER."));
    if (state().bSendCycleOpen)
        return;
    failPendingMessages();
    log(QStringLiteral(
        "ANY PENDING ITEMS IN THE AUDIT TRAIL TABLE (IF ANY) HAVE BEEN FAILED DUE TO EMAIL NOT BEING ENABLED BY THE USER."));
    if (EmailSettings::IsOn(gEmailOptions().EnforceLimits())) {
        mPackager_enforceAuditTrailLimit(1, kAuditTrailLimit);
        mPackager_enforceAuditTrailLimit(2, kAuditTrailLimit);
        log(QStringLiteral("LIMITS HAVE ALSO BEEN ENFORCED ON THE AUDIT TRAIL."));
    }
}
}

QString mPackager_matchingStatement() { return kMatching; }

QString mPackager_getAncestorGroupIds(qint32 groupId)
{
    // From the group up to the root; a missing row or a loop joins the chain to the root.
    QList<qint32> chain{groupId};
    QSet<qint32> seen{groupId};
    while (chain.last() != kRootGroup) {
        Recordset rs;
        const bool read = packagerSql(QStringLiteral("SELECT [Parent Group ID] FROM [Group Data] "
                                                     "WHERE [Group ID] = ? AND [Site ID] = 0 ORDER BY [ID]"),
                                      {chain.last()}, &rs);
        qint32 parent = 0;
        if (read && !rs.isEmpty()) {
            rs.moveLast();
            parent = qint32(rs.integer("Parent Group ID"));
        }
        if (!read || rs.isEmpty() || seen.contains(parent)) {
            reportError({Paths::programName(), kObjectError,
                         QStringLiteral("Error In Ancestor Group ID List - Verify [Group Data] Table")},
                        QStringLiteral("mPackager_getAncestorGroupIds"));
            // The level whose row is missing counts as the root.
            if (!read || rs.isEmpty())
                chain.removeLast();
            chain.append(kRootGroup);
            break;
        }
        seen.insert(parent);
        chain.append(parent);
    }
    QStringList ids;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it)
        if (ids.isEmpty() || *it != kRootGroup)
            ids << QString::number(*it);
    return ids.join(QLatin1Char(','));
}

bool mPackager_collectSitesAncestors(qint64 lastAlarmId)
{
    Recordset pairs;
    if (!packagerSql(QStringLiteral("SELECT DISTINCT SiteID, GroupID FROM NewAlarms WHERE ID <= ?"), {lastAlarmId},
                     &pairs))
        return false;
    if (pairs.isEmpty())
        return false;
    QHash<qint32, QString> lists;
    // One row per site and group, also for a site whose alarms came with two groups.
    QSet<std::pair<qint64, qint64>> written;
    for (pairs.moveFirst(); !pairs.eof(); pairs.moveNext()) {
        const qint32 group = qint32(pairs.integer("GroupID"));
        if (!lists.contains(group))
            lists.insert(group, mPackager_getAncestorGroupIds(group));
        const qint64 site = pairs.integer("SiteID");
        for (const QString &id : lists.value(group).split(QLatin1Char(','))) {
            const std::pair<qint64, qint64> row{site, id.toLongLong()};
            if (written.contains(row))
                continue;
            written.insert(row);
            if (!packagerSql(QStringLiteral("INSERT INTO Temp_SiteAncestorGroupIdTable (SiteID, ParentID) VALUES (?, ?)"),
                             {row.first, row.second}))
                return false;
        }
    }
    return true;
}

void mPackager_newAlarmTimerTask()
{
    State &s = state();
    if (s.bPackagerLock)
        return;
    s.bPackagerLock = true;
    if (frmSenderView *v = modUtilities::senderView())
        v->lblNewAlarm->setText(modUtilities::TimeText());
    if (!mPackager_isEmailEnabled()) {
        emailDisabledRun();
    } else if (packageNewAlarms()) {
        log(QStringLiteral("ALL NEW ALARMS HAVE BEEN DELETED"));
        modUtilities::EnableNewAlarmTimer(false);
        if (!s.bSendCycleOpen)
            startSendCycle();
    } else {
        reportError({Paths::programName(), 0, QStringLiteral("The new alarms could not be packaged.")}, kRun);
        // The alarms wait in NewAlarms, and the pending messages with them: both go once it works.
        sendCycleLaterAfterFailure();
    }
    modUtilities::EnableNewAlarmTimer(false);
    s.bPackagerLock = false;
    flushDeferredResults();
}
}
