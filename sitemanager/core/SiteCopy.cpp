/*
 * Builds a new site from an existing one and finds the sites reached through a box. CopySiteRows
 * loads the source record, sets its modem speed and opens one transaction, in which the site row
 * comes first because its new id keys the group row and the tank rows. Tank looks begin as
 * defaults and are overlaid with what the source has stored, so a source with few tank rows still
 * yields a full set. BoxSiteIds stands apart and only reads.
 */
#include "SiteCopy.h"
#include "GroupRecords.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "ombrixdbLookups.h"
#include <array>

namespace SiteCopy {
namespace {
// Bounds the query, the arrays and the insert loop alike. Arrays have one element more, so a tank
// number is its own index and element 0 stays unused.
constexpr int kTanks = 32;

struct TankLook {
    ombrixdb::TankColours colours;
    int style = 0;
};

// A tank the source site has no row for gets the default picture.
std::array<TankLook, kTanks + 1> defaultTanks()
{
    std::array<TankLook, kTanks + 1> tanks{};
    for (int n = 1; n <= kTanks; ++n)
        tanks[size_t(n)] = {ombrixdb::DefaultTankColours(n), ombrixdb::kDefaultGraphicsStyle};
    return tanks;
}

bool readTanks(qint32 sourceId, std::array<TankLook, kTanks + 1> &tanks, ErrorReport::Failure &f)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteStep(QStringLiteral("SELECT * FROM [Tank Setup Information] WHERE [Site ID] = ?"
                                                 " AND [Tank Number] BETWEEN 1 AND ?"),
                                  {sourceId, kTanks}, f, &rs))
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 n = rs.integer(QStringLiteral("Tank Number"));
        // The number is used as an array index below, so it is checked here as well as in the
        // query.
        if (n < 1 || n > kTanks)
            continue;
        TankLook &t = tanks[size_t(n)];
        t.colours.fill = qint32(rs.integer(QStringLiteral("Color - Fill")));
        t.colours.level = qint32(rs.integer(QStringLiteral("Color - Level")));
        t.colours.empty = qint32(rs.integer(QStringLiteral("Color - Empty")));
        t.colours.outline = qint32(rs.integer(QStringLiteral("Color - Outline")));
        t.colours.text = qint32(rs.integer(QStringLiteral("Color - Text")));
        t.colours.background = qint32(rs.integer(QStringLiteral("Color - Background")));
        t.style = qint16(rs.integer(QStringLiteral("Graphics Style")));
    }
    return true;
}
}

QString StoredLabel(const QString &name) { return name.trimmed().left(60); }

Copy CopySiteRows(qint32 sourceId, qint32 groupId, const QString &name, const QString &currentType)
{
    Copy out;
    if (sourceId == 0)
        sourceId = 1;
    out.source = SiteSEtupADOR::LoadSiteSetup(sourceId);
    // Set before the insert, so the stored row and the record handed back carry the same speed:
    // type "4" gives 9600, an empty type 2400.
    out.source.ModemSpeed = (currentType == QLatin1String("E") || currentType == QLatin1String("4")) ? 9600 : 2400;
    if (!OmbrixADODB::IsOpen() && !OmbrixADODB::OpenConnection()) {
        out.failure = {QStringLiteral("Ombrix"), -2147467259, QStringLiteral("The database is not open")};
        return out;
    }
    qint32 id = 0;
    ErrorReport::Failure failure;
    const bool ok = OmbrixADODB::InTransaction(QStringLiteral("CopySite"), [&](ErrorReport::Failure &f) {
        id = SiteSEtupADOR::AddNewSiteSetup(out.source, StoredLabel(name), &f);
        std::array<TankLook, kTanks + 1> tanks = defaultTanks();
        // Each step runs only if the one before succeeded. The source's tanks are read before the
        // first tank row is written, so a failed read ends the unit early.
        bool done = id > 0 && ombrixdb::Steps::AppendGroupData(groupId, groupId, id, f) && readTanks(sourceId, tanks, f);
        for (int n = 1; done && n <= kTanks; ++n)
            done = ombrixdb::AppendTankGraphics(id, n, tanks[size_t(n)].style, tanks[size_t(n)].colours, &f);
        if (!done) {
            // Copied to the outer variable because the caller of the unit gets only a bool back.
            failure = f;
            return OmbrixADODB::Unit::GiveUp; // one attempt: nothing of the copy stays
        }
        return OmbrixADODB::Unit::Done;
    });
    // The id may be set although a later step failed and the row was given up, so it is passed on
    // only after success.
    if (ok)
        out.siteId = id;
    else
        out.failure = failure.description.isEmpty() ? ErrorReport::Failure{QStringLiteral("Ombrix"), -2147467259,
                                                                           QStringLiteral("The copy was not stored")}
                                                    : failure;
    return out;
}

QSet<qint32> BoxSiteIds()
{
    QSet<qint32> out;
    Recordset rs;
    // Only rows that can be box sites travel; the leading-number rule decides on them.
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Site ID], [DispType] FROM [Site Setup] WHERE [Remove] = 0"
                                                    " AND trim([DispType]) NOT IN ('', '0')"),
                                     rs))
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Values are read by position: 0 is the site id, 1 the [DispType].
        const QVariant disp = rs.value(1);
        if (!disp.isNull() && PollDB::IsBoxSite(disp))
            out.insert(qint32(rs.value(0).toLongLong()));
    }
    return out;
}
}
