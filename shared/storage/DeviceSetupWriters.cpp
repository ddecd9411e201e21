/*
 * Keeps the database copy of a site's devices in step with decoded set-up records, along with the
 * feature flags that tell which device types the site has. A Kind describes each set-up table, so
 * one upsert and one label routine serve them all; the key comes from the ombrixdb lookups, whose
 * cache must be refreshed after an insert. Flags live twice, in CurrentSite and in [Site Setup],
 * with -1 for set and 0 for clear. Set-up writers that store a blank label overwrite an earlier
 * one, so a device's label has to be saved after its set-up.
 */
#include "DeviceSetupWriters.h"
#include "DecodingContext.h"
#include "FollowUpRequests.h"
#include "OmbrixADODB.h"
#include "SiteSetupRecord.h"
#include "WriterUnit.h"
#include "ombrixdb.h"

using ombrixdb::KeyCache;

namespace {
using Lookup = qint64 (*)(qint32, int, int, bool *);

// The constants below fill this by position, so the field order must match theirs. The names are
// put into SQL between brackets and are therefore written without them. Every lookup takes site,
// device type, device number and a success flag, in that order.
struct Kind {
    const char *writer;
    const char *table;
    const char *keyColumn;
    const char *numberColumn;
    KeyCache cache;
    Lookup lookup;
};

const Kind kSensor{"SaveSensorSetup", "Sensor Setup Information", "Sensor ID", "Sensor Number", KeyCache::Sensor,
                   &ombrixdb::GetSensorID};
const Kind kRelay{"SaveRelaySetup", "Relay Setup Information", "Relay ID", "Relay Number", KeyCache::Relay,
                  &ombrixdb::GetRelayID};
const Kind kInput{"SaveInputSetup", "Input Setup Information", "Input ID", "Input Number", KeyCache::Input,
                  &ombrixdb::GetInputID};
const Kind kContact{"SaveContactSetup", "Contact Setup Information", "Contact ID", "Contact Number", KeyCache::Contact,
                    &ombrixdb::GetContactID};
const Kind kComm{"SaveCommSetup", "Comm Setup Information", "Comm ID", "Comm Number", KeyCache::Comm,
                 &ombrixdb::GetCommID};
// The number column is called "Line Leak Number" in this table, which breaks the pattern of the
// other kinds.
const Kind kLine{"SaveLineSetup", "Line Setup Information", "Line ID", "Line Leak Number", KeyCache::Line,
                 &ombrixdb::GetLineID};
const Kind kPump{"SavePumpSetup", "Pump Setup Information", "Pump ID", "Pump Number", KeyCache::Pump,
                 &ombrixdb::GetPumpID};

QString name(const char *s) { return QString::fromLatin1(s); }
bool storesRows() { return parser::context().storesRows(); }
qint32 site() { return parser::ParseSiteID(); }

// Insert or update of one device row by its key. `bySite`: the existence test and the update also
// name the site (pumps and lines are found by their key alone).
void upsert(const Kind &k, const DeviceRecord &r, const QString &label, bool withLabel, bool bySite)
{
    bool ok = false;
    // The success flag separates a lookup that failed from a device that merely has no row yet;
    // only the first stops the write.
    const qint64 key = k.lookup(site(), r.DeviceType, r.DeviceNumber, &ok);
    if (!ok)
        return;
    const QString table = QLatin1Char('[') + name(k.table) + QLatin1Char(']');
    const QString keyCol = QLatin1Char('[') + name(k.keyColumn) + QLatin1Char(']');
    const QString numberCol = QLatin1Char('[') + name(k.numberColumn) + QLatin1Char(']');
    const QString where = bySite ? QStringLiteral(" WHERE [Site ID] = ? AND ") + keyCol + QStringLiteral(" = ?")
                                 : QStringLiteral(" WHERE ") + keyCol + QStringLiteral(" = ?");
    // The values must mirror the question marks of the condition above: site then key, or the key
    // alone. In the update they come after the values of the SET part.
    const QVariantList whereParams = bySite ? QVariantList{site(), key} : QVariantList{key};
    bool inserted = false;
    WriterUnit::run(name(k.writer), [&](WriterUnit &u) {
        // Cleared at the start of the body as well, so that a result from an earlier run of it
        // cannot survive into the next.
        inserted = false;
        if (u.exists(QStringLiteral("SELECT 1 FROM ") + table + where, whereParams)) {
            // Without a label the column is left out of the statement, so pumps and lines keep the
            // label they have when their set-up is saved again.
            if (withLabel)
                return u.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + numberCol
                                  + QStringLiteral(" = ?, [Label] = ?, [Type] = ?") + where,
                              QVariantList{r.DeviceNumber, label, r.DeviceType} + whereParams);
            return u.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + numberCol
                              + QStringLiteral(" = ?, [Type] = ?") + where,
                          QVariantList{r.DeviceNumber, r.DeviceType} + whereParams);
        }
        // Tells a failed search from an empty one; going on after a failure could add a second row
        // for the same device.
        if (u.failed())
            return false;
        // The key column is not listed, so the database has to supply the key of the new row.
        inserted = withLabel ? u.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ([Site ID], ") + numberCol
                                          + QStringLiteral(", [Label], [Type]) VALUES (?, ?, ?, ?)"),
                                      {site(), r.DeviceNumber, label, r.DeviceType})
                             : u.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ([Site ID], ") + numberCol
                                          + QStringLiteral(", [Type]) VALUES (?, ?, ?)"),
                                      {site(), r.DeviceNumber, r.DeviceType});
        return inserted;
    });
    // The cached keys do not know the new row yet. Marking the cache as not loaded and asking once
    // more brings the new key in for later lookups; the result of that call is not needed. An
    // update changes no key and skips this.
    if (inserted) {
        ombrixdb::MarkNotLoaded(k.cache);
        k.lookup(site(), r.DeviceType, r.DeviceNumber, nullptr);
    }
}

// The assignments are SQL text, such as "[Liquid] = -1", and may be a list separated by commas.
// The storage mode is not tested here, so a caller that depends on it must test it first.
void setSiteFlags(const QString &assignments)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Site Setup] SET ") + assignments
                                     + QStringLiteral(" WHERE [Site ID] = ?"),
                                 {site()});
}

// The sensor flag of a device type: its [Site Setup] column and CurrentSite field.
int *sensorFlag(int type, QString &column)
{
    // The returned pointer leads into the shared site record, so writing through it changes the
    // current site at once. For an unlisted type the result is null and the column text stays as
    // it was.
    SiteSetupRecord &s = CurrentSite();
    switch (type) {
    case 3: column = QStringLiteral("[Liquid]"); return &s.Liquid;
    case 4: column = QStringLiteral("[Vapor]"); return &s.Vapor;
    case 7: column = QStringLiteral("[Groundwater]"); return &s.Groundwater;
    case 8: column = QStringLiteral("[2-Wire]"); return &s.TwoWire;
    case 12: column = QStringLiteral("[3-Wire]"); return &s.ThreeWire;
    case 13: column = QStringLiteral("[Universal]"); return &s.Universal;
    case 28: column = QStringLiteral("[Smart]"); return &s.Smart;
    case 59: column = QStringLiteral("[Zorv]"); return &s.Zorv;
    default: return nullptr;
    }
}

// Works like sensorFlag for line types. The two share no type number, which lets
// ClearSensorFeatureFlags try one after the other.
int *lineFlag(int type, QString &column)
{
    SiteSetupRecord &s = CurrentSite();
    switch (type) {
    case 6: column = QStringLiteral("[GEXD]"); return &s.GEXD;
    case 21: column = QStringLiteral("[QEXD]"); return &s.QEXD;
    case 26: column = QStringLiteral("[WQEXD]"); return &s.WQEXD;
    default: return nullptr;
    }
}

// Finds the row by site and key and also rewrites its device number. It is a plain update, so a
// key without a row changes nothing.
void saveLabel(const Kind &k, const DeviceRecord &r)
{
    if (!storesRows())
        return;
    bool ok = false;
    const qint64 key = k.lookup(site(), r.DeviceType, r.DeviceNumber, &ok);
    if (!ok)
        return;
    // The arguments fill table, number column and key column; the values themselves are bound in
    // the order of the question marks.
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [%1] SET [%2] = ?, [Label] = ? WHERE [Site ID] = ? AND [%3] = ?")
                                     .arg(name(k.table), name(k.numberColumn), name(k.keyColumn)),
                                 {r.DeviceNumber, r.Label, site(), key});
}
}

namespace dbutil {
void SaveSensorSetup(const DeviceRecord &r)
{
    if (!storesRows())
        return;
    // The fixed blank replaces whatever label the row had, which is why the label writers have to
    // come later.
    upsert(kSensor, r, QStringLiteral(" "), true, true);
    QString column;
    // A type without a flag, for example one used only by other writers, still gets its row but
    // touches no site setting.
    if (int *flag = sensorFlag(r.DeviceType, column)) {
        *flag = -1;
        // The flag in CurrentSite is already raised when the follow-up requests are queued; the
        // database column follows afterwards.
        if (r.DeviceType == 8)
            QueueTwoWireSetupRequests();
        else if (r.DeviceType == 12)
            QueueThreeWireSetupRequests();
        setSiteFlags(column + QStringLiteral(" = -1"));
    }
}

void SaveZorvSensorSetup(const DeviceRecord &r)
{
    if (!storesRows())
        return;
    upsert(kSensor, r, QStringLiteral(" "), true, true);
    // Raises the flag in memory only. The [Zorv] column is written by SaveZorvFlag, or by
    // SaveSensorSetup for a record of type 59.
    if (r.DeviceType == 59) {
        CurrentSite().Zorv = -1;
        QueueZorvSetupRequests();
    }
}

void SaveLinePressureSensorSetup(const DeviceRecord &r)
{
    if (storesRows())
        upsert(kSensor, r, QStringLiteral(" "), true, true);
}
void SaveRelaySetup(const DeviceRecord &r)
{
    if (storesRows())
        upsert(kRelay, r, QStringLiteral(" "), true, true);
}
void SaveInputSetup(const DeviceRecord &r)
{
    if (storesRows())
        upsert(kInput, r, QStringLiteral(" "), true, true);
}
void SaveContactSetup(const DeviceRecord &r)
{
    // Contacts pass the label of their own record, so they need no separate label writer.
    if (storesRows())
        upsert(kContact, r, r.Label, true, true);
}
void SaveCommSetup(const DeviceRecord &r)
{
    if (storesRows())
        upsert(kComm, r, QStringLiteral(" "), true, true);
}
void SavePumpSetup(const DeviceRecord &r)
{
    // The empty text is a placeholder: with withLabel false it reaches no statement. The search
    // goes by key alone.
    if (storesRows())
        upsert(kPump, r, QString(), false, false);
}

void SaveLineSetup(const DeviceRecord &r)
{
    if (!storesRows())
        return;
    upsert(kLine, r, QString(), false, false);
    QString column;
    if (int *flag = lineFlag(r.DeviceType, column)) {
        *flag = -1;
        // One statement sets the general line-leak flag with the flag of the type, so a type 21
        // record gives "[LineLeak] = -1, [QEXD] = -1". Only the type's own flag is changed in
        // CurrentSite here.
        setSiteFlags(QStringLiteral("[LineLeak] = -1, ") + column + QStringLiteral(" = -1"));
    }
}

// In every storage mode, as ClearSensorFeatureFlags.
void SaveZorvFlag(bool flag) { setSiteFlags(flag ? QStringLiteral("[Zorv] = -1") : QStringLiteral("[Zorv] = 0")); }

void ClearSensorFeatureFlags(const DeviceRecord &r)
{
    // Type 59 is left out because its flag is handled by SaveZorvFlag; otherwise sensorFlag would
    // find it and clear it here.
    if (r.DeviceType == 59)
        return;
    QString column;
    int *flag = sensorFlag(r.DeviceType, column);
    // Sensor types are tried first, then line types. If neither knows the type, column is still
    // empty and no statement may be built from it.
    if (!flag)
        flag = lineFlag(r.DeviceType, column);
    if (!flag)
        return;
    *flag = 0;
    setSiteFlags(column + QStringLiteral(" = 0"));
}

void SaveSensorLabel(const DeviceRecord &r) { saveLabel(kSensor, r); }
void SaveZorvSensorLabel(const DeviceRecord &r) { saveLabel(kSensor, r); }
void SaveLinePressureLabel(const DeviceRecord &r) { saveLabel(kSensor, r); }
void SaveRelayLabel(const DeviceRecord &r) { saveLabel(kRelay, r); }
void SaveInputLabel(const DeviceRecord &r) { saveLabel(kInput, r); }
void SaveCommLabel(const DeviceRecord &r) { saveLabel(kComm, r); }
void SaveLineLabel(const DeviceRecord &r) { saveLabel(kLine, r); }

// Unlike SaveLineLabel this asks for no key: number, site and type select the row directly, so it
// does not depend on the key cache. The device number is a condition here and is not rewritten.
void SaveLineLabelByNumber(const DeviceRecord &r)
{
    if (storesRows())
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Line Setup Information] SET [Label] = ? "
                                                    "WHERE [Line Leak Number] = ? and [Site ID] = ? and [Type] = ?"),
                                     {r.Label, r.DeviceNumber, site(), r.DeviceType});
}

void SavePumpLabel(const DeviceRecord &r)
{
    if (storesRows())
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Pump Setup Information] SET [Label] = ? "
                                                    "WHERE [Pump Number] = ? and [Site ID] = ? and [Type] = ?"),
                                     {r.Label, r.DeviceNumber, site(), r.DeviceType});
}

void SaveVantroSensorType(int sensorNumber, int smartType)
{
    if (!storesRows())
        return;
    bool ok = false;
    // These sensors are stored under device type 28; the smart type is a further property of the
    // row and plays no part in the key.
    const qint64 key = ombrixdb::GetSensorID(site(), 28, sensorNumber, &ok);
    if (!ok)
        return;
    OmbrixADODB::ExecuteSqlNoRet(
        QStringLiteral("UPDATE [Sensor Setup Information] SET [Smart Type] = ? WHERE [Site ID] = ? AND [Sensor ID] = ?"),
        {smartType, site(), key});
    // Each of the two smart types raises its flag in the database and in CurrentSite. Other values
    // raise nothing, and a flag raised earlier is not lowered when a sensor changes its type.
    if (smartType == 8) {
        setSiteFlags(QStringLiteral("[ZSLD] = -1"));
        CurrentSite().ZSLD = -1;
    } else if (smartType == 9) {
        setSiteFlags(QStringLiteral("[Vac] = -1"));
        CurrentSite().Vac = -1;
    }
}

// A plain insert without a search, so the same reading saved twice gives two rows. The 20 values
// are bound by position and must keep the order of the column list; the four dates go through
// date() first.
void SaveVacSensorDiag(const VacSensorDiagRecord &r)
{
    if (!storesRows())
        return;
    using StoreValues::date;
    OmbrixADODB::ExecuteSqlNoRet(
        QStringLiteral("INSERT INTO [Vac Sensor Diag Data] ([SiteID], [DiagDate], [VantroSensorNumber], [SerialNumber], "
                       "[EvacState], [FluidStatus], [VacuumControlValveState], [ValidLeakRate], [LeakRateDate], "
                       "[LeakRate], [ValidTimeToNoVacuum], [TimeToNoVacuumDate], [TimeToNoVacuumMins], "
                       "[ValidEvacRatio], [EvacRatioDate], [EvacRatio], [EvacRatioPressure], [SensorFaultBits], "
                       "[CompensatedPressure], [UncompensatedPressure]) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {site(), date(r.DiagDate), r.VantroSensorNumber, r.SerialNumber, r.EvacState, r.FluidStatus,
         r.VacuumControlValveState, r.ValidLeakRate, date(r.LeakRateDate), r.LeakRate, r.ValidTimeToNoVacuum,
         date(r.TimeToNoVacuumDate), r.TimeToNoVacuumMins, r.ValidEvacRatio, date(r.EvacRatioDate), r.EvacRatio,
         r.EvacRatioPressure, r.SensorFaultBits, r.CompensatedPressure, r.UncompensatedPressure});
}

// The line type is needed for the key, as the same number can occur under several types.
void SaveLineShutdownRate(int lineNumber, int lineType, int shutdownRate)
{
    if (!storesRows())
        return;
    bool ok = false;
    const qint64 key = ombrixdb::GetLineID(site(), lineType, lineNumber, &ok);
    if (!ok)
        return;
    OmbrixADODB::ExecuteSqlNoRet(
        QStringLiteral("UPDATE [Line Setup Information] SET [Shutdown Rate] = ? WHERE [Site ID] = ? AND [Line ID] = ?"),
        {shutdownRate, site(), key});
}

// The type is fixed in the condition, so a line of another type with the same number keeps its
// manifold.
void SaveLineManifold(int lineNumber, int manifold)
{
    if (!storesRows())
        return;
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Line Setup Information] SET [Manifold] = ? "
                                                "WHERE [Site ID] = ? AND [Line Leak Number] = ? AND [Type] = 66"),
                                 {manifold, site(), lineNumber});
}

// Works in three steps that must stay in order: make sure the product row exists, read its key
// afresh, then write that key into the rows of the record's tanks.
qint64 SaveTankProduct(qint32 siteId, const DPXRecord &r)
{
    // The product row is added only when no program added it since the cache was loaded.
    WriterUnit::run(QStringLiteral("SaveTankProduct"), [&](WriterUnit &u) {
        if (u.exists(QStringLiteral("SELECT 1 FROM [Product Setup Information] WHERE [Site ID] = ? AND [Product Number] = ?"),
                     {siteId, r.ProductNumber}))
            return true;
        if (u.failed())
            return false;
        return u.exec(QStringLiteral("INSERT INTO [Product Setup Information] ([Site ID], [Product Number], [Label]) "
                                     "VALUES (?, ?, ' ')"),
                      {siteId, r.ProductNumber});
    });
    // Done even when no row was inserted, because a row added by another program is missing from
    // the cache too. Without it the lookup below could still answer from the old keys.
    ombrixdb::MarkNotLoaded(KeyCache::Product);
    const qint64 productId = ombrixdb::GetProductID(siteId, r.ProductNumber);
    if (productId == 0)
        return 0;
    // Tanks is read from index 1, and the limit of 32 holds whatever count the record claims: 40
    // gives 32 and a negative count gives no pass at all.
    const int count = qBound(0, r.ProductTankCount, 32);
    for (int i = 1; i <= count; ++i) {
        bool ok = false;
        const qint64 tankId = ombrixdb::GetTankID(parser::ParseSiteID(), r.Tanks[i], &ok);
        // A tank without a usable key is skipped and the rest are still linked. The product key is
        // returned whether or not any tank was updated.
        if (ok && tankId != 0)
            OmbrixADODB::ExecuteSqlNoRet(
                QStringLiteral("UPDATE [Tank Setup Information] SET [Product ID] = ? WHERE [Tank ID] = ?"),
                {productId, tankId});
    }
    return productId;
}

bool DeleteSiteRows(const QString &table, qint32 siteId)
{
    // A table name cannot be bound as a value and is placed between brackets in the text. A
    // closing bracket inside it would end the name early, so such a name is refused with false
    // before any statement runs.
    if (table.contains(QLatin1Char(']')))
        return false;
    return OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE [Site ID] = ?"),
                                        {siteId});
}
}
