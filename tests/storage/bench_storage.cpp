// Storing an inventory reply of 16 tanks: duplicate checks and inserts through the real ODBC path on
// the default WAL database. Reports rows per second.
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
#include <benchmark/benchmark.h>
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
    for (auto _ : state) {
        const QDateTime when = nextMinute();
        const QByteArray reply = computer("i20100", data, kETX, when.toString(QStringLiteral("yyMMddHHmm")).toLatin1());
        parser::CheckAndDispatch(kSite, StorageDatabase, false, reply, ends);
        rows += kTanks;
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InventoryReplyToRows)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
