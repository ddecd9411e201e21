// Converting an old database of 1,000,000 inventory and 200,000 alarm rows into a fresh template
// database through the real ODBC driver. Reports rows/s over the conversion and the peak memory.
#include "ConversionDriver.h"
#include "DBAccess.h"
#include "TemplateDatabase.h"
#include "modModelessMsgBox.h"
#include "../support/BenchMain.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>

namespace {
constexpr int kInventory = 1000000;
constexpr int kAlarms = 200000;

// Keeps the progress numbers, because the interface lets the driver read them back, and drops the
// status texts. A modem question gets an empty name at once, so no run waits for an operator.
class QuietView : public ConversionView {
public:
    int value = 0, maximum = 1;
    void showStatus(const QString &) override {}
    void setProgressMaximum(int m) override { maximum = m; }
    void setProgressValue(int v) override { value = v; }
    int progressValue() const override { return value; }
    int progressMaximum() const override { return maximum; }
    QString askModem(int) override { return QString(); }
    QList<clsModemSettings> installedModems() const override { return {}; }
};

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is a high-water mark and does
// not fall when memory is freed.
double peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The old database is made by the sqlite3 program, so its making counts nothing in this process.
struct World {
    // Must stay the first member: members are initialized in the order of declaration, and both
    // paths below are built from it.
    QTemporaryDir dir;
    QString oldPath = dir.filePath(QStringLiteral("old.db"));
    QString newPath = dir.filePath(QStringLiteral("new.db"));
    World()
    {
        qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
        // Without a handler of its own the benchmark could stop at a message box; here the text
        // goes to stderr and the default button is taken.
        modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &) {
            std::fprintf(stderr, "%s\n", qPrintable(prompt));
            return modModelessMsgBox::defaultResult(style);
        });
        QFile f(QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/converter/old-4.1.sql"));
        f.open(QIODevice::ReadOnly);
        // One transaction around the fixture and both bulk inserts spares a commit for each
        // statement.
        QByteArray sql = "BEGIN;\n" + f.readAll();
        // x runs from 1 to 1,000,000, one minute apart. The first column cycles through 1 to 32 (x
        // = 31 gives 32, x = 32 gives 1) and the last through 1000 to 5999. The blank after each
        // modulo sign matters: arg() would take %3 for a place marker.
        sql += QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                              "INSERT INTO [Inventory Data] SELECT x % 32 + 1, datetime('2004-01-01', '+' || x || ' minutes'), "
                              "1000 + x % 5000 FROM n;\n").arg(kInventory).toUtf8();
        sql += QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                              "INSERT INTO [Alarm Data] SELECT 3, x % 16, datetime('2004-01-01', '+' || x || ' minutes'), "
                              "'02', '05', CAST(x % 3 AS TEXT), '1', 0 FROM n;\nCOMMIT;\n").arg(kAlarms).toUtf8();
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {oldPath});
        p.write(sql);
        // sqlite3 reads its input to the end; with the channel left open the endless wait below
        // would not return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        DBAccess::Connection cn(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(newPath));
        DbError error;
        cn.open(&error);
        TemplateDatabase::apply(cn.db(), TemplateDatabase::script(QStringLiteral("Ombrix")));
    }
};

World &world() { return BenchMain::shared<World>(); }

void BM_ConvertOldDatabase(benchmark::State &state)
{
    World &w = world();
    QuietView view;
    ConversionDriver driver(view);
    // Taken after world() has built the files, so the growth reported is what the conversion adds
    // to the peak.
    const double before = peakMb();
    qint64 rows = 0;
    for (auto _ : state) {
        // Each iteration converts into the same new file, so the second one starts from a filled
        // database and not from a fresh template.
        if (driver.Convert(0, w.oldPath, w.newPath) != ConversionDriver::Outcome::Converted)
            state.SkipWithError("conversion failed");
        // Counts the bulk rows only, 1,200,000 an iteration; the fixture's own few rows are left
        // out.
        rows += kInventory + kAlarms;
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMb();
    state.counters["peak_growth_MB"] = peakMb() - before;
}
// A fixed count keeps the library from repeating so long a run to reach its minimum time. Real
// time also makes rows/s a wall-clock rate.
BENCHMARK(BM_ConvertOldDatabase)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
