// Storing an inventory reply of 16 tanks: duplicate checks and inserts through the real ODBC path on
// the default WAL database, beside raw SQLite (the C API, prepared statements, one transaction per
// reply) storing the same rows in a copy of the same database. Reports rows per second of each and
// the ratio of the reply road to raw SQLite.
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
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>

namespace {
constexpr int kSite = 70;
constexpr int kTanks = 16;

// A private base folder, data source and database for the run.
struct World {
    QTemporaryDir dir;
    World()
    {
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + QStringLiteral("/odbc.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
        modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &) {
            std::fprintf(stderr, "%s\n", qPrintable(prompt));
            return modModelessMsgBox::defaultResult(style);
        });
        QString error;
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        QSqlQuery q(OmbrixADODB::MainConnection());
        q.exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Type]) VALUES (%1, '3')").arg(kSite));
        for (int t = 1; t <= kTanks; ++t)
            q.exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) "
                                  "VALUES (%1, %2, 2)").arg(kSite).arg(t));
        CurrentSite() = SiteSEtupADOR::LoadSiteSetup(kSite);
    }
};

// The last measured rate of each way of storing (rows per second).
double g_replyRate = 0, g_rawRate = 0;

World &world()
{
    static World w;
    return w;
}

// Each stored reply carries the next minute, so every record is a new row after its check.
QDateTime nextMinute()
{
    static QDateTime t(QDate(2005, 1, 1), QTime(0, 0));
    t = t.addSecs(60);
    return t;
}

void BM_InventoryRecordsToRows(benchmark::State &state)
{
    world();
    parser::DecodingContext &ctx = parser::context();
    InventoryRecord r;
    r.markInventoryNotReported();
    r.Volume = 1234.5;
    r.Temperature = 15.5;
    qint64 rows = 0;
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
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InventoryRecordsToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_InventoryReplyToRows(benchmark::State &state)
{
    world();
    using namespace ReplyBuilder;
    QByteArray data;
    for (int t = 1; t <= kTanks; ++t) {
        data += dec(t, 2) + "1" + hex(0, 4) + hex(7, 2);
        for (int v = 0; v < 7; ++v)
            data += single(1000.0f * t + 17.25f * v);
    }
    const ReplyEndStrings ends;
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const QDateTime when = nextMinute();
        const QByteArray reply = computer("i20100", data, kETX, when.toString(QStringLiteral("yyMMddHHmm")).toLatin1());
        parser::CheckAndDispatch(kSite, StorageDatabase, false, reply, ends);
        rows += kTanks;
    }
    g_replyRate = double(rows) * 1e9 / double(clock.nsecsElapsed());
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InventoryReplyToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same rows stored by raw SQLite: a copy of the suite's database (same schema, indexes and
// settings), the duplicate check and insert as one prepared statement, one transaction per reply.
void BM_RawSqliteReplyToRows(benchmark::State &state)
{
    world();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("raw.db"));
    QSqlQuery q(OmbrixADODB::MainConnection());
    if (!q.exec(QStringLiteral("VACUUM INTO '%1'").arg(copy))) {
        state.SkipWithError("cannot copy the database");
        return;
    }
    QList<qint64> tankIds;
    q.exec(QStringLiteral("SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = %1 ORDER BY [Tank Number]").arg(kSite));
    while (q.next())
        tankIds << q.value(0).toLongLong();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the copy");
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type], [Volume], [Ullage], "
                       "[TC Volume], [Height], [Water Volume], [Water Height], [Temperature], [Mass], [Density]) "
                       "SELECT ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM [Inventory Data] "
                       "WHERE [Tank ID] = ? AND [Date & time] >= ? AND [Date & time] < ?)",
                       -1, &insert, nullptr);
    QDateTime minute(QDate(2005, 1, 1), QTime(0, 0));
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        minute = minute.addSecs(60);
        const QByteArray at = minute.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        const QByteArray next = minute.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int t = 0; t < tankIds.size(); ++t) {
            sqlite3_bind_int64(insert, 1, tankIds[t]);
            sqlite3_bind_text(insert, 2, at.constData(), int(at.size()), SQLITE_TRANSIENT);
            for (int v = 0; v < 7; ++v)
                sqlite3_bind_double(insert, 3 + v, 1000.0 * (t + 1) + 17.25 * v);
            sqlite3_bind_int64(insert, 10, tankIds[t]);
            sqlite3_bind_text(insert, 11, at.constData(), int(at.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 12, next.constData(), int(next.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        rows += tankIds.size();
    }
    g_rawRate = double(rows) * 1e9 / double(clock.nsecsElapsed());
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawSqliteReplyToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_replyRate > 0 && g_rawRate > 0)
        std::printf("reply road %.0f rows/s, raw SQLite %.0f rows/s, ratio %.2f\n", g_replyRate, g_rawRate,
                    g_replyRate / g_rawRate);
    return 0;
}
