/*
 * Holds three database connections for one LQT station, plus the lookups and writes from which
 * saving a configuration or archives is built. The constructor opens all three or throws, run
 * sends a statement to the connection it is given, and the destructor closes them. The owner is
 * kept as a plain pointer and supplies the data store and the station definition number, so it
 * must outlive the calls made here. Definition and node lookups throw when they find nothing,
 * while FindObject answers 0.
 */
#include "dm_LQTCom.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include "uStrings.h"
#include "unt_StatComModule.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>

using uStrings::Fmt;

namespace {
QString text(int n) { return StringTable::text(n); }
std::atomic<int> g_instances{0};
const QString kStations = QStringLiteral("Stations");
const QString kIndex = QStringLiteral("0");

// Returns the connection name that run and close take later. The instance number keeps objects
// apart: the first one gets "Trellon2.LQTCom.1" for the data source "Trellon2".
QString open(const QString &dsn, int instance)
{
    const QString name = QStringLiteral("%1.LQTCom.%2").arg(dsn).arg(instance);
    QString error;
    if (!OmbrixADODB::OpenDataSource(dsn, name, dsn, &error)) {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        throw EFatalError(QStringLiteral("Could not open the data source %1.").arg(dsn) + QLatin1String(CRLF) + error);
    }
    return name;
}

void close(const QString &name)
{
    // An empty name means the connection was never opened, which happens when the constructor
    // fails part way.
    if (name.isEmpty())
        return;
    {
        // The block ends the handle's life before removeDatabase, which expects no copy of it to
        // remain.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant now() { return OmbrixADODB::sqlValue(Clock::now()); }
}

TdmLQTCom::TdmLQTCom(TStatComModule *owner) : m_owner(owner)
{
    const int n = ++g_instances;
    // A throwing constructor skips the destructor, so the connections opened so far are closed
    // here. m_archives is opened last and so has nothing to close.
    try {
        m_objects = open(QStringLiteral("Trellon2"), n);
        m_settings = open(QStringLiteral("Trellon2LQT"), n);
        m_archives = open(QStringLiteral("Trellon2Archives"), n);
    } catch (...) {
        close(m_objects);
        close(m_settings);
        throw;
    }
}

TdmLQTCom::~TdmLQTCom()
{
    close(m_objects);
    close(m_settings);
    close(m_archives);
}

// Binds the values by position after passing each through sqlValue. A failed prepare or execution
// throws, so callers can use the returned query without checking for an error.
QSqlQuery TdmLQTCom::run(const QString &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.prepare(sql))
        throw Exception(q.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, OmbrixADODB::sqlValue(values.at(i)));
    if (!q.exec())
        throw Exception(q.lastError().text() + QLatin1String(CRLF) + sql);
    return q;
}

int TdmLQTCom::StationNumber()
{
    // Once found, the number is kept for the life of the object; -1 marks it as not yet known.
    if (m_statNo > 0)
        return m_statNo;
    QString value;
    try {
        m_owner->DS.ReadConfigDataStore(kStations, kIndex, QStringLiteral("StatNo"), value);
    } catch (const Exception &) {
        value.clear(); // a station without the key
    }
    bool ok = false;
    int n = value.trimmed().toInt(&ok);
    // Text that is no number, zero and negative values are treated like a missing key.
    if (!ok || n <= 0) {
        // Both tables are searched so that a number used in only one of them is not given out
        // again. With 7 as the highest the station becomes 8; with both empty the NULL maximum
        // reads as 0 and gives 1.
        QSqlQuery q = run(m_objects, QStringLiteral("SELECT max(m) FROM (SELECT max([StatNo]) AS m FROM [Nodes]"
                                                    " UNION ALL SELECT max([StatNo]) FROM [Objects])"));
        n = (q.next() ? q.value(0).toInt() : 0) + 1;
        m_owner->DS.WriteConfigDataStore(kStations, kIndex, QStringLiteral("StatNo"), QString::number(n));
    }
    // Set only after the write, so if that throws, the next call starts over.
    m_statNo = n;
    return n;
}

// Reads the stored text on each call, so a change through SetVersion shows at once. Empty or
// non-numeric text throws, but any integer passes; channelsOf sorts out the unknown models.
int TdmLQTCom::Version()
{
    const QString stored = m_owner->GetStoredVersion();
    bool ok = false;
    const int v = stored.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(stored));
    return v;
}

void TdmLQTCom::SetVersion(int value)
{
    if (value != 2000 && value != 3000 && value != 4000 && value != 9000)
        throw EFatalError(Fmt(text(64774), {value}) + QStringLiteral("  [dmLQTCom.SetVersion]"));
    m_owner->SetStoredVersion(QString::number(value));
}

int TdmLQTCom::CheckedPumpCount(const TLQTConfig &config)
{
    // A configuration that is not of the 4000's class counts as having no pumps.
    const auto *c = dynamic_cast<const TLQT4000Config *>(&config);
    const int n = c ? c->NumPumps : 0;
    if (n < 0 || n > 4)
        throw ENonFatalError(QStringLiteral("The monitor reports %1 pumps; 0 to 4 are possible.").arg(n)
                             + QStringLiteral(" [dmLQTCom.SaveConfig]"));
    return n;
}

void TdmLQTCom::SaveVersion(const QString &version)
{
    m_owner->DS.WriteConfigDataStore(kStations, kIndex, QStringLiteral("Version2"), version);
}

void TdmLQTCom::SaveAlarmStatus(int status)
{
    m_owner->DS.WriteConfigDataStore(kStations, kIndex, QStringLiteral("AlarmStatus"), QString::number(status));
}

// A missing definition throws here, so callers never store a row with definition number 0.
int TdmLQTCom::FindObjectDef(int statDefNo, const QString &genericType)
{
    QSqlQuery q = run(m_objects, QStringLiteral("SELECT [ObjDefNo] FROM [ObjDef] WHERE [GenericType] = ? AND [StatDefNo] = ?"),
                      {genericType, statDefNo});
    if (!q.next())
        throw ENonFatalError(Fmt(text(64733), {genericType}) + QStringLiteral(" [dmLQTCom.FindObjectDef]"));
    return q.value(0).toInt();
}

// The node must already exist, which SaveConfig sees to before it calls this. If several match,
// the lowest NodeNo is taken.
int TdmLQTCom::FindNodeNo(int stationNo, const QString &genericType)
{
    QSqlQuery q = run(m_objects, QStringLiteral("SELECT [Nodes].[NodeNo] FROM [Nodes] INNER JOIN [NodeDef] ON"
                                                " [Nodes].[NodeDefNo] = [NodeDef].[NodeDefNo] WHERE [NodeDef].[GenericType] = ?"
                                                " AND [Nodes].[StatNo] = ? AND [NodeDef].[StatDefNo] = ? ORDER BY [Nodes].[NodeNo]"),
                      {genericType, stationNo, int(m_owner->StatDefNo)});
    if (!q.next())
        throw ENonFatalError(Fmt(text(64734), {genericType}) + QStringLiteral(" [dmLQTCom.FindNodeNo]"));
    return q.value(0).toInt();
}

int TdmLQTCom::FindObject(int statNo, int nodeNo, int channel, int objDefNo)
{
    QSqlQuery q = run(m_objects, QStringLiteral("SELECT [ObjNo] FROM [Objects] WHERE ([StatNo] = ?) and ([NodeNo] = ?) and"
                                                " ([Channel] = ?) and ([ObjDefNo] = ?) ORDER BY [ObjNo]"),
                      {statNo, nodeNo, channel, objDefNo});
    // 0 means not found: UpdateObject then inserts a row, and DisableObject does nothing.
    return q.next() ? q.value(0).toInt() : 0;
}

int TdmLQTCom::UpdateObject(int statNo, int nodeNo, const QString &name, int channel, int objDefNo)
{
    int objNo = FindObject(statNo, nodeNo, channel, objDefNo);
    if (objNo == 0) {
        // Only the station, node and channel go in here; the UPDATE below fills in the rest for
        // new and existing rows alike.
        run(m_objects, QStringLiteral("INSERT INTO [Objects] ([StatNo], [NodeNo], [Channel]) VALUES (?, ?, ?)"), {statNo, nodeNo, channel});
        // SQLite keeps this value per connection, so it must be read on m_objects before another
        // insert there.
        QSqlQuery q = run(m_objects, QStringLiteral("SELECT last_insert_rowid()"));
        objNo = q.next() ? q.value(0).toInt() : 0;
    }
    // Channel 3 of "Sensor" becomes "Sensor #3", while channel 0 keeps the plain name.
    const QString objName = channel > 0 ? name + QStringLiteral(" #") + QString::number(channel) : name;
    // Also brings back an object that DisableObject switched off earlier, under its old number,
    // and resets its alarm state.
    QSqlQuery u = run(m_objects, QStringLiteral("UPDATE [Objects] SET [ObjName] = ?, [ObjDefNo] = ?, [GroupNo] = 0, [Enabled] = -1,"
                                                " [Configured] = -1, [AlarmStatus] = 0, [AlarmDetail] = 0, [Deleted] = 0,"
                                                " [LastChanged] = ?, [ReconLink] = [ObjNo] WHERE [ObjNo] = ?"),
                      {objName, objDefNo, now(), objNo});
    if (u.numRowsAffected() == 0)
        throw ENonFatalError(Fmt(text(64732), {objNo}) + QStringLiteral(" [dmLQTCom.UpdateObject]"));
    return objNo;
}

void TdmLQTCom::DisableObject(int statNo, int nodeNo, const QString &, int channel, int objDefNo)
{
    const int objNo = FindObject(statNo, nodeNo, channel, objDefNo);
    // The row is kept, so its ObjNo stays valid for the history that refers to it.
    if (objNo)
        run(m_objects, QStringLiteral("UPDATE [Objects] SET [Enabled] = 0, [Configured] = 0 WHERE [ObjNo] = ?"), {objNo});
}

void TdmLQTCom::SaveProbeTarget(int statNo, int objNo, int target)
{
    // The conflict clause needs a unique key on StatNo and ObjNo; saving again replaces the target
    // instead of adding a row.
    run(m_settings, QStringLiteral("INSERT INTO [LQTProbeTarget] ([StatNo], [ObjNo], [ProbeTarget]) VALUES (?, ?, ?)"
                                   " ON CONFLICT ([StatNo], [ObjNo]) DO UPDATE SET [ProbeTarget] = excluded.[ProbeTarget]"),
        {statNo, objNo, target});
}
