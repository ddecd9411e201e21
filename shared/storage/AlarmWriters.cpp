#include "AlarmWriters.h"
#include "StoredText.h"
#include "CaptureLines.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "PreparedStatements.h"
#include "WriterUnit.h"
#include "ombrixdb.h"
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <vector>

using StoreValues::date;
using StoreValues::minuteRange;
using StoreValues::twoDigits;

namespace {
qint32 site() { return parser::ParseSiteID(); }
int usable(int count, const AlarmArray &a) { return qBound(0, count, int(a.size()) - 1); }

const char *kInsert = "INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Date & time], [Alarm Category], [Alarm Type], "
                      "[Sensor Category], [State], [Priority Code], [Alarm Viewed]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)";

QVariantList insertValues(qint64 key, const AlarmRecord &a, const char *priority)
{
    return {site(), key, date(a.DateTime), twoDigits(a.Category), twoDigits(a.AlarmType), twoDigits(a.SensorCategory),
            QString::number(a.State), QString::fromLatin1(priority)};
}

// A current alarm row of the site as the writers compare it.
struct StoredAlarm {
    qint64 id = 0;
    bool complete = false;    // no column is null
    bool hasCategory = false; // a null category is in no category the synchronisation looks at
    qint64 device = 0;
    QString category, type;
    bool stateOk = false;
    double state = 0;
};

bool step(const QString &sql, const QVariantList &params, ErrorReport::Failure &f)
{
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(sql, params, &e);
    if (!q) {
        f = OmbrixADODB::DatabaseFailure(e);
        return false;
    }
    q->finish();
    return true;
}

// The site's current alarm rows in the order of their [ID], one value a column.
bool readCurrentRows(std::vector<StoredAlarm> &rows, ErrorReport::Failure &f)
{
    rows.clear();
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(QStringLiteral("SELECT [ID], [Device ID], [Alarm Category], [Alarm Type], [State] "
                                                          "FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3' "
                                                          "ORDER BY [ID]"),
                                           {site()}, &e);
    if (!q) {
        f = OmbrixADODB::DatabaseFailure(e);
        return false;
    }
    while (q->next()) {
        StoredAlarm r;
        r.id = q->value(0).toLongLong();
        const QVariant device = q->value(1), category = q->value(2), type = q->value(3), state = q->value(4);
        r.complete = !device.isNull() && !category.isNull() && !type.isNull() && !state.isNull();
        r.hasCategory = !category.isNull();
        r.device = device.toLongLong();
        r.category = category.toString();
        r.type = type.toString();
        r.state = state.toString().trimmed().toDouble(&r.stateOk);
        rows.push_back(std::move(r));
    }
    const QSqlError after = q->lastError();
    q->finish();
    if (after.isValid()) {
        f = OmbrixADODB::DatabaseFailure(after);
        return false;
    }
    return true;
}

// One SQL literal of quote(): NULL, an integer, a text between single quotes (a quote doubled
// inside), or anything else (a real or a blob), which the caller reads the other way.
struct Literal {
    enum Kind { Null, Integer, Text, Other } kind = Other;
    qint64 integer = 0;
    QString text;
};

bool nextLiteral(QStringView s, qsizetype &at, Literal &out)
{
    if (at >= s.size()) return false;
    out.text.clear();
    if (s[at] == u'\'') {
        qsizetype i = at + 1;
        for (;;) {
            const qsizetype close = s.indexOf(u'\'', i);
            if (close < 0) return false;
            out.text += s.sliced(i, close - i);
            if (close + 1 < s.size() && s[close + 1] == u'\'') {
                out.text += u'\'';
                i = close + 2;
                continue;
            }
            at = close + 1;
            break;
        }
        out.kind = Literal::Text;
    } else {
        qsizetype end = s.indexOf(u' ', at);
        if (end < 0) end = s.size();
        const QStringView word = s.sliced(at, end - at);
        at = end;
        bool ok = false;
        if (word == u"NULL") {
            out.kind = Literal::Null;
        } else if (out.integer = word.toLongLong(&ok); ok) {
            out.kind = Literal::Integer;
            out.text = word.toString();
        } else {
            out.kind = Literal::Other;
        }
    }
    if (at < s.size()) {
        if (s[at] != u' ') return false;
        ++at;
    }
    return true;
}

// The site's current rows as one text: per row its [ID], [Device ID] as an SQL literal, and
// [Alarm Category], [Alarm Type] and [State] as quoted texts or NULL, blank-separated (one value to
// fetch instead of five a row). With it the connection's data version (it changes when another
// connection commits) and its total of changed rows (it changes when this one changes a row);
// when both are the two numbers given, the rows are not read (NULL).
const char *kCurrentRowsText =
    "SELECT v.data_version, total_changes(), CASE WHEN v.data_version = ? AND total_changes() = ? THEN NULL ELSE "
    "(SELECT group_concat(printf('%d %s %Q %Q %Q', [ID], quote([Device ID]), [Alarm Category], [Alarm Type], [State]), ' ') "
    "FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3') END FROM pragma_data_version() AS v";

enum class RowsText { Read, Failed, Odd };

struct Versions {
    qint64 data = -1, changes = -1;
    bool operator==(const Versions &o) const { return data == o.data && changes == o.changes; }
};

// `seen` are the versions the caller already holds the rows of; `now` the versions the text is of.
RowsText readCurrentText(QString &text, ErrorReport::Failure &f, const Versions &seen = {}, Versions *now = nullptr)
{
    QSqlError e;
    QSqlQuery *q = PreparedStatements::run(QString::fromLatin1(kCurrentRowsText), {seen.data, seen.changes, site()}, &e);
    if (!q) {
        f = OmbrixADODB::DatabaseFailure(e);
        return RowsText::Failed;
    }
    const bool row = q->next();
    const QVariant data = row ? q->value(0) : QVariant(), changes = row ? q->value(1) : QVariant(),
                   v = row ? q->value(2) : QVariant();
    const QSqlError after = q->lastError();
    q->finish();
    if (after.isValid()) {
        f = OmbrixADODB::DatabaseFailure(after);
        return RowsText::Failed;
    }
    if (!row) return RowsText::Odd;
    if (now) *now = Versions{data.toLongLong(), changes.toLongLong()};
    text = v.isNull() ? QString() : v.toString();
    return RowsText::Read;
}

// The rows of that text, as readCurrentRows reads them; false for a value of another kind than
// the columns normally hold.
bool rowsOfText(QStringView s, std::vector<StoredAlarm> &rows)
{
    rows.clear();
    qsizetype at = 0;
    Literal id, device, category, type, state;
    const auto text = [](const Literal &l) { return l.kind == Literal::Text || l.kind == Literal::Integer; };
    while (at < s.size()) {
        if (!nextLiteral(s, at, id) || !nextLiteral(s, at, device) || !nextLiteral(s, at, category)
            || !nextLiteral(s, at, type) || !nextLiteral(s, at, state))
            return false;
        if (id.kind != Literal::Integer || (device.kind != Literal::Integer && device.kind != Literal::Null)
            || (!text(category) && category.kind != Literal::Null) || (!text(type) && type.kind != Literal::Null)
            || (!text(state) && state.kind != Literal::Null))
            return false;
        StoredAlarm r;
        r.id = id.integer;
        r.complete = device.kind != Literal::Null && category.kind != Literal::Null && type.kind != Literal::Null
                     && state.kind != Literal::Null;
        r.hasCategory = category.kind != Literal::Null;
        r.device = device.kind == Literal::Integer ? device.integer : 0;
        r.category = category.text;
        r.type = type.text;
        r.state = state.text.trimmed().toDouble(&r.stateOk);
        rows.push_back(std::move(r));
    }
    std::sort(rows.begin(), rows.end(), [](const StoredAlarm &a, const StoredAlarm &b) { return a.id < b.id; });
    return true;
}

// The site's current alarm rows in the order of their [ID].
bool readCurrent(std::vector<StoredAlarm> &rows, ErrorReport::Failure &f)
{
    QString text;
    const RowsText read = readCurrentText(text, f);
    if (read == RowsText::Failed) return false;
    return (read == RowsText::Read && rowsOfText(text, rows)) || readCurrentRows(rows, f);
}

struct CurrentSteps {
    bool deleteComm = false; // the site's communication alarms go first
    bool add = false;        // the reported alarms not stored yet are added
    bool sync = false;       // the stored ones no reported entry vouches for are deleted
    int m2Mode = 0;          // the categories the synchronisation looks at (model M2: 1, 2)
};

bool syncedCategory(const QString &category, int m2Mode)
{
    if (category == QLatin1String("99")) return false;
    if (m2Mode == 1) return category == QLatin1String("05") || category == QLatin1String("02");
    if (m2Mode == 2) return category == QLatin1String("05") || category == QLatin1String("98");
    return true;
}

// What the current-alarm writers of one reply change, worked out from the site's current rows:
// the communication alarms to delete, the reported alarms to add, the rows no reported alarm
// vouches for (matched entries of `work` get Category 9999).
struct CurrentChanges {
    bool deleteComm = false;
    QList<int> inserts;   // entries of the reply
    QList<qint64> deletes; // row [ID]s
    bool none() const { return !deleteComm && inserts.isEmpty() && deletes.isEmpty(); }
};

struct CurrentKeys {
    QList<qint64> key;
    QList<bool> known;
    bool all = true;
};

CurrentKeys lookUpKeys(int n, const AlarmArray &alarms)
{
    CurrentKeys k{QList<qint64>(n + 1, 0), QList<bool>(n + 1, false), true};
    for (int i = 1; i <= n; ++i) {
        bool ok = false;
        k.key[i] = ombrixdb::GetDeviceID(site(), alarms[i].Category, alarms[i].DeviceNumber, &ok);
        k.known[i] = ok;
        k.all = k.all && ok;
    }
    return k;
}

CurrentChanges planCurrent(int n, AlarmArray &work, std::vector<StoredAlarm> rows, const CurrentKeys &k,
                           const CurrentSteps &steps)
{
    CurrentChanges c;
    // The entries' codes as stored, once.
    QList<QString> category(n + 1), type(n + 1);
    for (int i = 1; i <= n; ++i) {
        category[i] = twoDigits(work[i].Category);
        type[i] = twoDigits(work[i].AlarmType);
    }
    if (steps.deleteComm) {
        const auto comm = [](const StoredAlarm &r) { return r.hasCategory && r.category == QLatin1String("99"); };
        c.deleteComm = std::any_of(rows.begin(), rows.end(), comm);
        rows.erase(std::remove_if(rows.begin(), rows.end(), comm), rows.end());
    }
    for (int i = 1; steps.add && i <= n; ++i) {
        if (!k.known[i]) continue;
        const AlarmRecord &a = work[i];
        StoredAlarm added;
        added.complete = added.hasCategory = added.stateOk = true;
        added.device = k.key[i];
        added.category = category[i];
        added.type = type[i];
        added.state = a.State;
        const bool stored = std::any_of(rows.begin(), rows.end(), [&](const StoredAlarm &r) {
            return r.complete && r.type == added.type && r.device == added.device && r.category == added.category;
        });
        if (stored) continue;
        c.inserts << i;
        rows.push_back(std::move(added)); // matched by its own entry below, never deleted
    }
    // Without every key, a reported alarm could not vouch for its row: delete nothing.
    if (!steps.sync || !k.all) return c;
    for (const StoredAlarm &r : rows) {
        if (!r.hasCategory || !syncedCategory(r.category, steps.m2Mode)) continue;
        bool found = false;
        for (int i = 1; r.complete && i <= n; ++i) {
            AlarmRecord &a = work[i];
            if (a.Category == 9999) continue;
            if (r.device == k.key[i] && r.category == category[i] && r.type == type[i] && r.stateOk && r.state == a.State) {
                a.Category = 9999;
                found = true;
            }
        }
        // Only the row that no entry vouched for goes: its twin that an entry matched stays.
        if (!found && r.id != 0) c.deletes << r.id;
    }
    return c;
}

// The last reply whose current alarms needed no change. A reply with the same reported entries,
// keys and steps needs none either and marks its entries the same way, without the rows worked out
// again, when the rows are the same: nothing committed since on any connection (the same versions
// of the same connection), or the same rows text read again.
struct Unchanged {
    bool valid = false;
    quint64 connection = 0; // PreparedStatements::generation() when the rows were read
    Versions versions;
    QString rows;
    qint32 site = 0;
    int deleteComm = 0, add = 0, sync = 0, m2Mode = 0;
    QList<std::array<int, 4>> entries; // Category, AlarmType, DeviceNumber, State of entries 1..n
    QList<qint64> keys;
    QList<bool> known;
    QList<int> categories; // Category of entries 1..n afterwards

    static QList<std::array<int, 4>> entriesOf(int n, const AlarmArray &alarms)
    {
        QList<std::array<int, 4>> e(n + 1);
        for (int i = 1; i <= n; ++i)
            e[i] = {alarms[i].Category, alarms[i].AlarmType, alarms[i].DeviceNumber, alarms[i].State};
        return e;
    }
    bool sameInputs(const CurrentSteps &s, int n, const AlarmArray &alarms, const CurrentKeys &k) const
    {
        if (!valid || site != ::site() || deleteComm != s.deleteComm || add != s.add || sync != s.sync
            || m2Mode != s.m2Mode || entries.size() != n + 1 || keys != k.key || known != k.known)
            return false;
        for (int i = 1; i <= n; ++i) {
            const AlarmRecord &a = alarms[i];
            if (entries[i] != std::array<int, 4>{a.Category, a.AlarmType, a.DeviceNumber, a.State}) return false;
        }
        return true;
    }
    void remember(const CurrentSteps &s, int n, const AlarmArray &alarms, const AlarmArray &work, const CurrentKeys &k)
    {
        valid = true;
        site = ::site();
        deleteComm = s.deleteComm;
        add = s.add;
        sync = s.sync;
        m2Mode = s.m2Mode;
        entries = entriesOf(n, alarms);
        keys = k.key;
        known = k.known;
        categories = QList<int>(n + 1);
        for (int i = 1; i <= n; ++i) categories[i] = work[i].Category;
    }
};

Unchanged &unchanged()
{
    static Unchanged u;
    return u;
}

// The current-alarm writers of one reply: one read of the site's current rows (none when nothing
// was committed since the same reply last needed no change); when that shows a change, one unit of
// the access layer (a savepoint of the reply's unit when it runs inside one) that reads them again
// and makes only the changes. A failure rolls the unit back and is reported once.
void storeCurrent(int count, AlarmArray &alarms, const CurrentSteps &steps, const QString &function)
{
    if (parser::context().DatabaseUnavailable) return;
    const int n = usable(count, alarms);
    std::vector<StoredAlarm> rows;
    ErrorReport::Failure ignored;
    Unchanged &last = unchanged();
    if (OmbrixADODB::TransactionDepth() == 0 && OmbrixADODB::IsOpen()) {
        const CurrentKeys keys = lookUpKeys(n, alarms);
        const bool same = last.sameInputs(steps, n, alarms, keys) && last.connection == PreparedStatements::generation();
        QString text;
        Versions now;
        const RowsText read = readCurrentText(text, ignored, same ? last.versions : Versions{}, &now);
        if (read == RowsText::Read && same && last.connection == PreparedStatements::generation()
            && (now == last.versions || text == last.rows)) {
            last.versions = now;
            for (int i = 1; i <= n; ++i) alarms[i].Category = last.categories[i];
            return;
        }
        if (read != RowsText::Failed) {
            const bool fromText = read == RowsText::Read && rowsOfText(text, rows);
            if (fromText || readCurrentRows(rows, ignored)) {
                // Nothing to change (the usual repeat of the same list): no write transaction at all.
                AlarmArray work = alarms;
                if (planCurrent(n, work, rows, keys, steps).none()) {
                    last.valid = false;
                    if (fromText) {
                        last.remember(steps, n, alarms, work, keys);
                        last.connection = PreparedStatements::generation();
                        last.versions = now;
                        last.rows = std::move(text);
                    }
                    alarms = work;
                    return;
                }
            }
        }
    }
    last.valid = false;
    AlarmArray work;
    const bool done = OmbrixADODB::InTransaction(
        function,
        [&](ErrorReport::Failure &f) {
            // The keys inside the unit: a data source that does not open fails the unit alone.
            const CurrentKeys keys = lookUpKeys(n, alarms);
            work = alarms; // the entries as reported, each attempt
            if (!readCurrent(rows, f)) return OmbrixADODB::Unit::Failed;
            const CurrentChanges c = planCurrent(n, work, rows, keys, steps);
            if (c.deleteComm
                && !step(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Category] = '99' "
                                        "AND [Priority Code] = '3'"),
                         {site()}, f))
                return OmbrixADODB::Unit::Failed;
            for (int i : c.inserts)
                if (!step(QString::fromLatin1(kInsert), insertValues(keys.key[i], alarms[i], "3"), f))
                    return OmbrixADODB::Unit::Failed;
            for (qint64 id : c.deletes)
                if (!step(QStringLiteral("DELETE FROM [Alarm Data] WHERE [ID] = ?"), {id}, f))
                    return OmbrixADODB::Unit::Failed;
            return OmbrixADODB::Unit::Done;
        },
        QStringLiteral("dbUtil"));
    if (done) alarms = work;
}
}

namespace dbutil {
void DeleteCurrentAlarms(qint32 siteId)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Priority Code] = '3'"),
                                 {siteId});
}

void DeleteCurrentCommAlarms(qint32 siteId)
{
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("DELETE FROM [Alarm Data] WHERE [Site ID] = ? AND [Alarm Category] = '99' "
                                                "AND [Priority Code] = '3'"),
                                 {siteId});
}

void AddCurrentAlarms(int count, AlarmArray &alarms)
{
    CurrentSteps steps;
    steps.add = true;
    storeCurrent(count, alarms, steps, QStringLiteral("AddCurrentAlarms"));
}

void SyncCurrentAlarms(int count, AlarmArray &alarms) { SyncCurrentAlarmsM2(count, alarms, 0); }

void SyncCurrentAlarmsM2(int count, AlarmArray &alarms, int mode)
{
    CurrentSteps steps;
    steps.sync = true;
    steps.m2Mode = mode;
    storeCurrent(count, alarms, steps, QStringLiteral("SyncCurrentAlarms"));
}

void StoreCurrentAlarms(int count, AlarmArray &alarms, int m2Mode)
{
    CurrentSteps steps;
    steps.deleteComm = steps.add = steps.sync = true;
    steps.m2Mode = m2Mode;
    storeCurrent(count, alarms, steps, QStringLiteral("AddCurrentAlarms"));
}

void InsertCurrentAlarm(const AlarmRecord &a)
{
    const qint64 key = ombrixdb::GetDeviceID(site(), a.Category, a.DeviceNumber);
    OmbrixADODB::ExecuteSqlNoRet(QString::fromLatin1(kInsert), insertValues(key, a, "3"));
}

void InsertCurrentAlarm(const AlarmArray &alarms)
{
    if (alarms.size() > 1)
        InsertCurrentAlarm(alarms[1]);
}

void SaveAlarmHistory(int count, const AlarmArray &entries, bool historyFlag)
{
    const parser::DecodingContext &ctx = parser::context();
    const int n = usable(count, entries);
    if (n < 1)
        return;
    if (ctx.storesCaptureLines())
        WriteAlarmHistoryLines(n, entries, historyFlag);
    if (!historyFlag || !ctx.storesRows())
        return;
    const bool priority = entries[1].IsPriority != 0;
    // Compared as the stored clock texts: an hour that a change of offset skips or repeats on this
    // computer keeps its place among the console's times.
    QString newest = StoredText::dateTime(QDate(1899, 12, 30), QTime(0, 0));
    Recordset rs;
    if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT Max([Date & time]) || '' AS [Newest] FROM [Alarm Data] "
                                                   "WHERE [Site ID] = ? AND [Priority Code] = ?"),
                                    rs, {site(), priority ? QStringLiteral("1") : QStringLiteral("2")})
        && !rs.eof()) {
        const QVariant v = rs.value(QStringLiteral("Newest"));
        if (!v.isNull() && !v.toString().isEmpty())
            newest = v.toString();
    }
    for (int i = 1; i <= n; ++i) {
        const AlarmRecord &a = entries[i];
        const QDateTime when = date(a.DateTime);
        if (StoredText::dateTime(when.date(), when.time()) <= newest)
            continue;
        bool ok = false;
        const qint64 key = ombrixdb::GetDeviceID(site(), a.Category, a.DeviceNumber, &ok);
        if (!ok)
            continue;
        WriterUnit::run(QStringLiteral("SaveAlarmHistory"), [&](WriterUnit &u) {
            if (u.exists(QStringLiteral("SELECT 1 FROM [Alarm Data] WHERE [Site ID] = ? AND [Device ID] = ? "
                                        "AND [Date & time] >= ? AND [Date & time] < ? AND [Alarm Category] = ? "
                                        "AND [Alarm Type] = ? AND [Sensor Category] = ?"),
                         QVariantList{site(), key} + minuteRange(a.DateTime)
                             + QVariantList{twoDigits(a.Category), twoDigits(a.AlarmType), twoDigits(a.SensorCategory)}))
                return true;
            if (u.failed())
                return false;
            return u.exec(QString::fromLatin1(kInsert), insertValues(key, a, a.IsPriority != 0 ? "1" : "2"));
        });
    }
}
}
