/*
 * Reads and edits single parts of a site's stored configuration through OmbrixADODB, without
 * loading the whole record. The lookups take a site or group id and fall back to a plain value
 * when a query fails. The resets, the manifold clears and the collected mark work on CurrentSite,
 * so that must be the intended site before they are called. The resets change its fields first and
 * then send the same values to the database through runReset. Custom alarms go into the shared
 * CustomAlarmLabels table.
 */
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "FieldReader.h"
#include "GeneralSettings.h"
#include "OmbrixADODB.h"
#include "SiteSEtupADOR.h"
#include "ombrixdb.h"
#include <QSet>
#include <QStringList>

namespace {
// Columns are numbered from 1: last = 2 gives "[Manifolds w/ tank 1] = 0, [Manifolds w/ tank 2] =
// 0". last must be at least 1, or SET would be left without a column.
QString manifoldAssignments(int last)
{
    QStringList parts;
    for (int n = 1; n <= last; ++n)
        parts << QStringLiteral("[Manifolds w/ tank %1] = 0").arg(n);
    return parts.join(QStringLiteral(", "));
}

bool isType(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// The feature columns both resets clear, with the fields of CurrentSite they mirror.
void clearFeatureFields(SiteSetupRecord &s)
{
    // These fields must match the columns of kFeatureAssignments one for one, or memory and the
    // row differ after a reset. Zorv is in neither list.
    s.LineLeak = s.QEXD = s.WQEXD = s.GEXD = s.dpx = s.Liquid = s.Vapor = s.Groundwater = 0;
    s.TwoWire = s.ThreeWire = s.TankerLoad = s.Universal = s.Smart = s.Vac = s.ZSLD = 0;
}

const char *kFeatureAssignments = "[LineLeak] = 0, [QEXD] = 0, [WQEXD] = 0, [GEXD] = 0, [dpx] = 0, [Liquid] = 0, "
                                  "[Vapor] = 0, [Groundwater] = 0, [2-Wire] = 0, [3-Wire] = 0, [Tanker Load] = 0, "
                                  "[Universal] = 0, [Smart] = 0, [Vac] = 0, [ZSLD] = 0";

// Sends only the SQL; the callers have already changed the fields of CurrentSite. The assignments
// are pasted into the statement as they are, so they must be fixed texts of the program, while the
// site id is bound. The tank update is sent whatever the outcome of the first one.
void runReset(const QStringList &collectAssignments)
{
    SiteSetupRecord &s = CurrentSite();
    QString sql = QStringLiteral("UPDATE [Site Setup] SET ") + QString::fromLatin1(kFeatureAssignments);
    for (const QString &a : collectAssignments)
        sql += QStringLiteral(", ") + a;
    sql += QStringLiteral(" WHERE [Site Id] = ?");
    OmbrixADODB::ExecuteSqlNoRet(sql, {s.SiteID});
    OmbrixADODB::ExecuteSqlNoRet(
        QStringLiteral("UPDATE [Tank Setup Information] SET [Product Code] = 'NA' WHERE [Site ID] = ?"), {s.SiteID});
}
}

namespace SiteSEtupADOR {
int GetSiteCollectionType(qint32 siteId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Collection Type ID] FROM [Site Setup] WHERE [Site Id] = ?"),
                                     rs, {siteId}))
        return 0;
    if (rs.eof())
        return -99;
    return FieldReader::int16(rs, QStringLiteral("Collection Type Id"), 0);
}

bool OpenSiteSetupForEdit(qint32 siteId, Recordset &rs)
{
    return OmbrixADODB::OpenTableEdit(QStringLiteral("[Site Setup]"), rs, QStringLiteral("[Site Id] = ?"), {siteId});
}

bool OpenTankSetupForEdit(qint32 siteId, Recordset &rs)
{
    return OmbrixADODB::OpenTableEdit(QStringLiteral("[Tank Setup Information]"), rs, QStringLiteral("[Site ID] = ?"),
                                      {siteId});
}

// The site's own row is excluded, so keeping its label is no clash. A failed query also gives
// false, the same answer as for a free label.
bool IsSiteLabelInUse(const QString &label, qint32 siteId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(
            QStringLiteral("SELECT [Site ID] FROM [Site Setup] WHERE upper(Label) = upper(?) AND [Site Id] <> ?"), rs,
            {label, siteId}))
        return false;
    return !rs.eof();
}

QString GetSiteLanguage(qint32 siteId)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Language] FROM [Site Setup] WHERE [Site Id] = ?"), rs,
                                     {siteId})
        || rs.eof())
        return QString();
    return rs.text(QStringLiteral("Language"));
}

// Builds one placeholder per id, so " 4,7," becomes "?,?" with 4 and 7 bound. A part that is no
// number, as in "4,x", gives 0 without a query. Rows are counted, not distinct sites: a site with
// a row in two of the groups counts twice.
int CountSitesInGroups(const QString &groupIds)
{
    QVariantList ids;
    QStringList marks;
    for (const QString &part : groupIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok)
            return 0;
        ids << id;
        marks << QStringLiteral("?");
    }
    if (ids.isEmpty())
        return 0;
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT count(*) AS n FROM [Group Data] WHERE [Group ID] in (")
                                         + marks.join(QLatin1Char(',')) + QStringLiteral(") And [Site ID] <> 0"),
                                     rs, ids)
        || rs.eof())
        return 0;
    return int(rs.integer(QStringLiteral("n")));
}

// Walks the tree breadth first: pass holds one level while added collects the next. With groups 2
// and 3 under 1, and 4 under 2, the passes are 1, then 2 and 3, then 4. A group with nothing below
// it gives just its own id.
QString GetDescendantGroupIds(qint32 groupId)
{
    constexpr int kMaxBelow = 1000;
    QString list = QString::number(groupId);
    // Holds the start group from the outset, so a loop back to it ends there; the limit is
    // therefore the start group plus 1000 others.
    QSet<qint64> seen{groupId};
    QList<qint64> pass{groupId};
    while (!pass.isEmpty() && seen.size() <= kMaxBelow) {
        QList<qint64> added;
        for (qint64 id : pass) {
            Recordset rs;
            // A failed query leaves out only what would be reached through this group; the rest of
            // the walk goes on.
            if (!OmbrixADODB::ExecuteSqlWRet(
                    QStringLiteral("SELECT [Group ID] FROM [Group Data] WHERE [Parent Group ID] = ? and [Site ID] = 0"),
                    rs, {id}))
                continue;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                const qint64 child = rs.integer(QStringLiteral("Group ID"));
                // A group met twice (a loop in the tree) is listed once.
                if (seen.contains(child) || seen.size() > kMaxBelow)
                    continue;
                seen.insert(child);
                added << child;
                list += QLatin1Char(',') + QString::number(child);
            }
        }
        pass = added;
    }
    return list;
}

void SetSiteCharset()
{
    General::LoadDefaultCharset();
    SiteCharset() = General::LanguageCode;
    const QString &lang = CurrentSite().Language;
    if (lang == QLatin1String("10"))
        SiteCharset() = 161;
    else if (lang == QLatin1String("11"))
        SiteCharset() = 204;
    else if (lang == QLatin1String("12"))
        SiteCharset() = 162;
    else
        SiteCharset() = 0;
}

// CurrentSite must already hold its type, since "D" and "3" also lose the adjusted delivery and
// DPX rules. Each assignment text has a matching field change, and the two must be edited
// together.
void ResetSiteFeatures()
{
    SiteSetupRecord &s = CurrentSite();
    QStringList collect;
    if (isType(s.EquipmentType, {"D", "3"})) {
        collect << QStringLiteral("[Collect Adjusted Delivery] = 0") << QStringLiteral("[Collect DPX] = 0");
        s.CollectAdjustedDelivery = 0;
        s.CollectDPX = 0;
    }
    collect << QStringLiteral("[Collect Line Leak Test] = 0") << QStringLiteral("[Collect Sensor Test] = 0")
            << QStringLiteral("[Collect Tanker Load] = 0");
    s.CollectLineLeakTest = 0;
    s.CollectSensorTest = 0;
    s.CollectTankerLoad = 0;
    clearFeatureFields(s);
    runReset(collect);
}

// Type "B" gets adjusted delivery 0, DPX 0, line leak test -1 and tanker load 0, and its sensor
// test rule stays as it is. "5" also clears adjusted delivery and DPX, "6" adjusted delivery
// alone, and other types keep both. Outside "B", line leak test and sensor test go to 0.
void ResetSiteFeaturesForCollection()
{
    SiteSetupRecord &s = CurrentSite();
    QStringList collect;
    if (isType(s.EquipmentType, {"6", "5", "B"})) {
        collect << QStringLiteral("[Collect Adjusted Delivery] = 0");
        s.CollectAdjustedDelivery = 0;
    }
    if (isType(s.EquipmentType, {"B", "5"})) {
        collect << QStringLiteral("[Collect DPX] = 0");
        s.CollectDPX = 0;
    }
    const bool b = s.EquipmentType == QLatin1String("B");
    collect << (b ? QStringLiteral("[Collect Line Leak Test] = -1") : QStringLiteral("[Collect Line Leak Test] = 0"));
    s.CollectLineLeakTest = b ? -1 : 0;
    if (!b) {
        collect << QStringLiteral("[Collect Sensor Test] = 0");
        s.CollectSensorTest = 0;
    }
    collect << QStringLiteral("[Collect Tanker Load] = 0");
    s.CollectTankerLoad = 0;
    clearFeatureFields(s);
    runReset(collect);
}

bool &bSiteSetUpCollected()
{
    static bool collected = false;
    return collected;
}

// The flag stays set afterwards, and only the database row changes, not the field of CurrentSite.
void SetSiteSetUpCollected()
{
    if (!bSiteSetUpCollected())
        return;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET [Site Set Up Collected] = -1 WHERE [Site Id] = ?"),
                                 {CurrentSite().SiteID});
}

void ClearSiteManifolds()
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Tank Setup Information] SET ") + manifoldAssignments(32)
                                     + QStringLiteral(" WHERE [Site ID] = ?"),
                                 {CurrentSite().SiteID});
}

void ClearTankManifolds(int tankNumber)
{
    bool ok = false;
    // The update selects the row by tank ID, so the number is translated first; when that fails,
    // nothing is written.
    const qint64 tankId = ombrixdb::GetTankID(parser::ParseSiteID(), tankNumber, &ok);
    if (!ok)
        return;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Tank Setup Information] SET ") + manifoldAssignments(16)
                                     + QStringLiteral(" WHERE [Site ID] = ? and [Tank ID] = ?"),
                                 {CurrentSite().SiteID, tankId});
}

void ClearCustomAlarms()
{
    for (CustomAlarmLabel &l : CustomAlarmLabels())
        l.DeviceType = 0;
}

void LoadCustomAlarms(qint32 siteId)
{
    // Done before the query, so a site without rows, or a failed query, does not leave the
    // previous site's DeviceType values in place.
    ClearCustomAlarms();
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT * FROM [Custom Alarms] WHERE [Site ID] = ?"), rs, {siteId})
        || rs.eof())
        return;
    CustomAlarmLabel &l = CustomAlarmLabels()[1];
    l.DeviceType = FieldReader::int16(rs, QStringLiteral("Alarm Category"), 0);
    l.AlarmType = FieldReader::int16(rs, QStringLiteral("Alarm Type"), 0);
    l.BEEP = rs.yes(QStringLiteral("BEEP")) ? -1 : 0;
    l.Text = rs.text(QStringLiteral("Alarm Text"));
    l.LCD = rs.yes(QStringLiteral("LCD")) ? -1 : 0;
    l.LED = rs.yes(QStringLiteral("LED")) ? -1 : 0;
    l.PRINTOUT = rs.yes(QStringLiteral("PRINTOUT")) ? -1 : 0;
    l.DeviceNumber = FieldReader::int16(rs, QStringLiteral("Device No"), 0);
}
}
