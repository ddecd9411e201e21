// Storing an inventory reply of 16 tanks: duplicate checks and inserts through the real ODBC path on
// the default WAL database, beside raw SQLite (the C API, prepared statements, one transaction per
// reply) storing the same rows in a copy of the same database. Every reply carries a minute no
// reply had before, so each of its rows is checked and added on both ways; each way counts the
// rows it added and fails when one is missing. After the single benchmarks the two ways run in
// alternating rounds, so that both see the same load of the machine; the line at the end gives
// rows per second of each (the best round) and the ratio of the reply road to raw SQLite (the
// median of the rounds, with the lowest and highest).
#include "BenchWorld.h"
#include "DecodingContext.h"
#include "InventoryWriters.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include "SiteSEtupADOR.h"
#include "modModelessMsgBox.h"
#include "ombrixdb.h"
#include "parser.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kSite = 70;
constexpr int kTanks = 16;

// A private base folder, data source and database for the run, with the site and its tanks.
struct World {
    BenchWorld base;
    World()
    {
        if (!base.isOpen())
            std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(base.error()));
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (%1, '3')").arg(kSite));
        for (int t = 1; t <= kTanks; ++t)
            q.exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                                  "VALUES (%1, %2, 2)").arg(kSite).arg(t));
        CurrentSite() = SiteSEtupADOR::LoadSiteSetup(kSite);
    }
};

World &world()
{
    static World w;
    return w;
}

// One minute sequence for every way of storing: each stored reply is new to both databases.
QDateTime nextMinute()
{
    static QDateTime t(QDate(2005, 1, 1), QTime(0, 0));
    t = t.addSecs(60);
    return t;
}

qint64 storedRows()
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    return q.exec(QStringLiteral("SELECT count(*) FROM [Inventory Data]")) && q.next() ? q.value(0).toLongLong() : -1;
}

// Volume, TC volume, ullage, height, water height, temperature and water volume of tank t.
double value(int t, int v) { return 1000.0 * t + 17.25 * v; }

// The reply road: an i201 reply of every tank, checked and dispatched for storage.
class ReplyRoad {
public:
    ReplyRoad()
    {
        using namespace ReplyBuilder;
        for (int t = 1; t <= kTanks; ++t) {
            m_data += dec(t, 2) + "1" + hex(0, 4) + hex(7, 2);
            for (int v = 0; v < 7; ++v)
                m_data += single(float(value(t, v)));
        }
    }
    void store()
    {
        const QByteArray when = nextMinute().toString(QStringLiteral("yyMMddHHmm")).toLatin1();
        const QByteArray reply = ReplyBuilder::computer("i20100", m_data, ReplyBuilder::kETX, when);
        parser::CheckAndDispatch(kSite, StorageDatabase, false, reply, m_ends);
    }

private:
    QByteArray m_data;
    const ReplyEndStrings m_ends;
};

// Raw SQLite on a copy of the suite's database (same schema, indexes and settings): the duplicate
// check and insert as one prepared statement per row, one transaction per reply.
class RawSqlite {
public:
    bool open(QString *why)
    {
        const QString copy = m_dir.filePath(QStringLiteral("raw.db"));
        QSqlQuery q(OmbrixADODB::MainConnection());
        if (!q.exec(QStringLiteral("VACUUM INTO '%1'").arg(copy))) {
            *why = QStringLiteral("cannot copy the database");
            return false;
        }
        q.exec(QStringLiteral("SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = %1 ORDER BY [Tank Number]").arg(kSite));
        while (q.next())
            m_tankIds << q.value(0).toLongLong();
        if (sqlite3_open_v2(copy.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            *why = QStringLiteral("cannot open the copy");
            return false;
        }
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(m_db,
                               "INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume], [Ullage], "
                               "[TC Volume], [Height], [Water Volume], [Water Height], [Temperature], [Mass], [Density]) "
                               "SELECT ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM [Inventory Data] "
                               "WHERE [Tank ID] = ? AND [Date & time] >= ? AND [Date & time] < ?)",
                               -1, &m_insert, nullptr) != SQLITE_OK) {
            *why = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        return true;
    }
    ~RawSqlite()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    // False when a statement fails.
    bool store()
    {
        const QDateTime minute = nextMinute();
        const QByteArray at = minute.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        const QByteArray next = minute.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        bool ok = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (int t = 0; t < m_tankIds.size(); ++t) {
            sqlite3_bind_int64(m_insert, 1, m_tankIds[t]);
            sqlite3_bind_text(m_insert, 2, at.constData(), int(at.size()), SQLITE_TRANSIENT);
            // The reply's order (volume, TC volume, ullage, height, water height, temperature,
            // water volume) into the columns' order.
            static const int kReplyOrder[7] = {0, 2, 1, 3, 6, 4, 5};
            for (int c = 0; c < 7; ++c)
                sqlite3_bind_double(m_insert, 3 + c, double(float(value(t + 1, kReplyOrder[c]))));
            sqlite3_bind_int64(m_insert, 10, m_tankIds[t]);
            sqlite3_bind_text(m_insert, 11, at.constData(), int(at.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insert, 12, next.constData(), int(next.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(m_insert) == SQLITE_DONE && ok;
            m_added += sqlite3_changes(m_db);
            sqlite3_reset(m_insert);
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }
    qint64 added() const { return m_added; }
    const char *error() const { return sqlite3_errmsg(m_db); }

private:
    QTemporaryDir m_dir;
    QList<qint64> m_tankIds;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    qint64 m_added = 0;
};

void BM_InventoryRecordsToRows(benchmark::State &state)
{
    world();
    parser::DecodingContext &ctx = parser::context();
    InventoryRecord r;
    r.markInventoryNotReported();
    r.Volume = 1234.5;
    r.Temperature = 15.5;
    qint64 rows = 0;
    const qint64 before = storedRows();
    for (auto _ : state) {
        ctx.ParseSiteID = kSite;
        ctx.ParseStorageMode = StorageDatabase;
        ctx.ResponseDate = nextMinute();
        for (int t = 1; t <= kTanks; ++t) {
            r.TankNumber = t;
            dbutil::SaveTankInventoryData(r);
        }
        rows += kTanks;
    }
    ctx.ParseStorageMode = StorageNone;
    if (storedRows() - before != rows)
        state.SkipWithError("a row was not stored");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InventoryRecordsToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_InventoryReplyToRows(benchmark::State &state)
{
    world();
    ReplyRoad road;
    qint64 rows = 0;
    const qint64 before = storedRows();
    for (auto _ : state) {
        road.store();
        rows += kTanks;
    }
    if (storedRows() - before != rows)
        state.SkipWithError("a row was not stored");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InventoryReplyToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RawSqliteReplyToRows(benchmark::State &state)
{
    world();
    RawSqlite raw;
    QString why;
    if (!raw.open(&why)) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        if (!raw.store())
            state.SkipWithError(raw.error());
        rows += kTanks;
    }
    if (raw.added() != rows)
        state.SkipWithError("a row was not stored");
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawSqliteReplyToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Rows per second of `replies` replies stored one way.
template <typename Way> double roundRate(Way &way, int replies)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < replies; ++i)
        way.store();
    return double(replies) * kTanks * 1e9 / double(clock.nsecsElapsed());
}

// The two ways in alternating rounds (which one goes first alternates too).
int compareInRounds()
{
    constexpr int kRounds = 9, kReplies = 300;
    world();
    ReplyRoad road;
    RawSqlite raw;
    QString why;
    if (!raw.open(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const qint64 before = storedRows();
    std::vector<double> ratios, roadRates, rawRates;
    for (int round = 0; round < kRounds; ++round) {
        double roadRate, rawRate;
        if (round % 2 == 0) {
            roadRate = roundRate(road, kReplies);
            rawRate = roundRate(raw, kReplies);
        } else {
            rawRate = roundRate(raw, kReplies);
            roadRate = roundRate(road, kReplies);
        }
        roadRates.push_back(roadRate);
        rawRates.push_back(rawRate);
        ratios.push_back(roadRate / rawRate);
    }
    const qint64 expected = qint64(kRounds) * kReplies * kTanks;
    if (storedRows() - before != expected || raw.added() != expected) {
        std::fprintf(stderr, "rows missing: reply road %lld, raw SQLite %lld of %lld\n", storedRows() - before,
                     raw.added(), expected);
        return 1;
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("in %d alternating rounds of %d replies: reply road %.0f rows/s, raw SQLite %.0f rows/s (best rounds), "
                "ratio %.2f (median; %.2f to %.2f)\n",
                kRounds, kReplies, *std::max_element(roadRates.begin(), roadRates.end()),
                *std::max_element(rawRates.begin(), rawRates.end()), ratios[kRounds / 2], ratios.front(), ratios.back());
    return 0;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return compareInRounds();
}
