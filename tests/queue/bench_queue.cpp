// Speed of the queue of a large fleet: rebuilding the queue rows of 10,000 sites of one collection
// type (8 schedule lines) and finding the sites with open items, on the default database.
#include "Clock.h"
#include "OmbrixADODB.h"
#include "PollDB.h"
#include "../support/BenchMain.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSites = 10000;

// Builds the database once, in its constructor, and holds the temporary directory it lives in for
// the rest of the process.
struct Fleet {
    QTemporaryDir dir;
    Fleet()
    {
        // The environment has to point into the temporary directory before the connection is
        // opened; set later, it could not steer where this database is made.
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QString error;
        OmbrixADODB::AllowDatabaseCreation(true);
        if (!OmbrixADODB::OpenConnection(QString(), &error))
            qFatal("%s", qPrintable(error));
        // A fixed clock makes the due times computed by the rebuild the same on each run.
        Clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 20)));
        QSqlDatabase db = OmbrixADODB::MainConnection();
        QSqlQuery q(db);
        // One transaction covers the 8 schedule lines and 10,000 sites; otherwise each insert
        // would be committed by itself and the setup would crawl.
        q.exec("BEGIN");
        const char *rows[][5] = {// period, data type, minutes, time, day
                                 {"1", "5", "00", "08:00 AM", "0"}, {"2", "7", "00", "08:00 AM", "0"},
                                 {"3", "1", "00", "08:00 AM", "0"}, {"4", "4", "15", "08:00 AM", "0"},
                                 {"5", "9", "00", "06:00 AM", "0"}, {"5", "6", "00", "07:30 PM", "0"},
                                 {"6", "8", "00", "08:00 AM", "1"}, {"7", "10", "00", "02:00 AM", "0"}};
        q.prepare("INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Storage Type],"
                  " [Enable], [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Day-of-Month],"
                  " [Minutes Past Hour]) VALUES (2, 'Fleet', '0', 1, 3, ?, ?, ?, ?, 1, ?)");
        for (const auto &r : rows) {
            // Values are bound in the order of the SQL columns, which differs from the order in
            // the table above: data type, period, time, day, then minutes.
            q.addBindValue(r[1]);
            q.addBindValue(r[0]);
            q.addBindValue(r[3]);
            q.addBindValue(r[4]);
            q.addBindValue(r[2]);
            q.exec();
        }
        q.prepare("INSERT INTO [Site Setup] ([Site ID], [Collection Type Id], [Label], [Type], [DispType],"
                  " [Site Set Up Collected], [Remove]) VALUES (?, 2, ?, '2', '0', -1, 0)");
        // IDs run from 2 to 10001.
        for (int site = 2; site < 2 + kSites; ++site) {
            q.addBindValue(site);
            q.addBindValue(QStringLiteral("Site %1").arg(site));
            q.exec();
        }
        q.exec("COMMIT");
    }
};

// The local static is built on the first call, ahead of the timed loop, and both benchmarks then
// work on the same database.
Fleet &fleet()
{
    static Fleet f;
    return f;
}

// Times the rebuild together with its transaction, commit included. The row count is read after
// the loop so that it does not enter the measurement.
void BM_RebuildTypeQueue(benchmark::State &state)
{
    fleet();
    for (auto _ : state) {
        if (!OmbrixADODB::InTransaction("bench", [] { return PollDB::RebuildTypeQueue(2); }))
            state.SkipWithError("rebuild failed");
    }
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.exec("SELECT count(*) FROM [Polling Queue]");
    q.next();
    state.counters["rows"] = q.value(0).toDouble();
}
BENCHMARK(BM_RebuildTypeQueue)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SitesWithOpenItems(benchmark::State &state)
{
    fleet();
    // The clock goes back first, because this function can be entered several times and its
    // previous run left the clock at 10:06. Rebuilding at 10:00:20 and then moving on makes the
    // new rows due.
    Clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 20)));
    OmbrixADODB::InTransaction("bench", [] { return PollDB::RebuildTypeQueue(2); });
    Clock::set(QDateTime(QDate(2026, 12, 14), QTime(10, 6, 0))); // every site has its 5-minute item due
    size_t sites = 0;
    for (auto _ : state) {
        const QList<qint32> open = PollDB::GetSitesWithOpenItems();
        sites = size_t(open.size());
        // Keeps the optimiser from dropping a result that is otherwise hardly used.
        benchmark::DoNotOptimize(open);
    }
    state.counters["sites"] = double(sites);
}
BENCHMARK(BM_SitesWithOpenItems)->Unit(benchmark::kMillisecond);
}

int main(int argc, char **argv)
{
    // Qt needs an application object to load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    const int status = BenchMain::run(argc, argv);
    // Closed while the application object still exists and before the static fleet, destroyed
    // after main returns, removes the directory holding the database.
    OmbrixADODB::CloseConnection();
    return status;
}
