// The site window's cost per one-second tick: a 32-tank site with page 2 shown, the console
// simulator answering "i20100" for 32 tanks on loopback TCP every tick and the pictures redrawn;
// then idle ticks. Reports CPU time per tick, the busy tick against the pictures drawn alone in the
// same rounds (the ratio scripts/bench judges) and peak resident memory.
#include "ConsoleFixtures.h"
#include "NativeLinks.h"
#include "OmbrixADODB.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "SiteWindowFactory.h"
#include "TankPicturesWidget.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <ctime>
#include <sys/resource.h>

namespace rb = ReplyBuilder;

namespace {
constexpr int kSite = 17, kTanks = 32;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

bool exec(const QString &sql, const QVariantList &params = {}) { return OmbrixADODB::ExecuteSqlNoRet(sql, params); }

void waitFor(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!done()) QThread::usleep(200);
    }
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir, fixtures;
    qputenv("OMBRIX_HOME", dir.path().toLocal8Bit());
    qputenv("ODBCINI", (dir.path() + "/odbc.ini").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    QString error;
    OmbrixADODB::AllowDatabaseCreation(true);
    if (!OmbrixADODB::OpenConnection(QString(), &error)) qFatal("%s", qPrintable(error));
    SettingsStore::SaveSetting(SettingsStore::kApp, "Modem", "WaitBeforeSending_Seconds", "0");

    QByteArray inventory;
    for (int t = 1; t <= kTanks; ++t)
        inventory += rb::dec(t, 2) + "A" + rb::hex(0, 4) + rb::hex(7, 2) + rb::single(300.0f * t) + rb::single(290.0f * t)
                     + rb::single(10000 - 300.0f * t) + rb::single(40.0f + t) + rb::single(0) + rb::single(15.5f) + rb::single(0);
    ConsoleFixtures::writeReply(fixtures.path(), "i20100", rb::computer("i20100", inventory));
    ConsoleFixtures::writeReply(fixtures.path(), "i10100", rb::computer("i10100", "00"));

    SimulatorProcess console(QStringLiteral("consolesim"));
    if (!console.start({"--fixtures", fixtures.path(), "--port", "0"})) qFatal("consolesim did not start");
    const quint16 port = console.tcpPort();
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [TCPAddress], [TCPPort], [COM Port],"
         " [DispType], [QuickConnect]) VALUES (?, 'Bench', '1', '3', '127.0.0.1', ?, '0', '0', 0)",
         {kSite, port});
    for (int t = 1; t <= kTanks; ++t)
        exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Label], [Capacity],"
             " [Graphics Style], [Color - Fill], [Color - Level], [Color - Empty], [Color - Background])"
             " VALUES (?, ?, 2, ?, 10000, 2, 12611584, 0, 8454143, 32768)",
             {kSite, t, QStringLiteral("Tank %1").arg(t)});

    SiteWindowFactory windows;
    frmTankGraphics w(windows, NativeLinks::factory());
    w.setPauseFunction([](int) {});
    if (!w.Form_Load({QString::number(kSite)})) qFatal("the site window did not load");
    w.tmrOneSecond.stop();
    w.resize(1100, 760);
    RequestEngineState &s = w.logic().engine().state();
    const auto tick = [&] {
        w.logic().tick();
        waitFor([&] { return !s.bRequestInProcess && s.LinkState != LinkNone; }, 2000);
    };
    for (int i = 0; i < 400 && !(s.bSetupCollectionDone && !s.bRequestInProcess); ++i) tick();
    if (!s.bSetupCollectionDone) qFatal("the set-up collection did not end");
    w.setConnectionListVisible(false);
    w.tankPictures->TanksSlider->setValue(2);

    // Busy: each tick the inventory of 32 tanks comes in and the pictures are redrawn. Each busy
    // tick is paired with its yardstick in the same round: the pictures drawn and painted alone,
    // the part of the tick that any window showing them has to do.
    constexpr int kBusy = 60;
    int answered = 0;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&w.logic().engine(), &RequestEngine::replyAssembled, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    std::vector<double> busy, paint, ratios;
    for (int i = 0; i < kBusy; ++i) {
        double cpu = cpuSeconds();
        w.logic().engine().addRequests(0, QStringLiteral("i20100"));
        w.logic().tick();
        // Sleeps in the event loop until the reply has been handled.
        limit.start(2000);
        if (s.bRequestInProcess) loop.exec();
        answered += !s.bRequestInProcess;
        QCoreApplication::processEvents(); // the pictures the reply redrew are painted
        busy.push_back((cpuSeconds() - cpu) * 1000.0);
        cpu = cpuSeconds();
        w.drawTanks();
        QCoreApplication::processEvents();
        paint.push_back((cpuSeconds() - cpu) * 1000.0);
        ratios.push_back(paint.back() > 0 ? busy.back() / paint.back() : 0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double busyMs = median(busy), paintMs = median(paint), ratio = median(ratios);

    // Idle: the link is up and nothing is queued.
    constexpr int kIdle = 2000;
    s.RefreshTickCount = 1; // away from the refresh ticks
    const double cpu = cpuSeconds();
    for (int i = 0; i < kIdle; ++i) {
        if ((s.RefreshTickCount + 1) % 15 == 0) ++s.RefreshTickCount;
        w.logic().tick();
        QCoreApplication::processEvents();
    }
    const double idleMs = (cpuSeconds() - cpu) * 1000.0 / kIdle;
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const double rssMb = use.ru_maxrss / 1024.0;
    std::printf("site window, 32 tanks, page 2: busy tick %.3f ms CPU (%d/%d answered; drawing and painting alone %.3f ms),"
                " idle tick %.4f ms CPU, peak RSS %.1f MB\n",
                busyMs, answered, kBusy, paintMs, idleMs, rssMb);
    std::printf("busy tick against the pictures drawn and painted alone, median of %d paired rounds: ratio %.2f\n", kBusy,
                ratio);
    std::printf("idle tick against the busy tick: ratio %.3f\n", busyMs > 0 ? idleMs / busyMs : 0.0);
    console.stop();
    // Times are judged by the ratio (scripts/bench); here only what does not depend on the machine.
    const bool ok = answered == kBusy && rssMb < 80.0;
    return ok ? 0 : 1;
}
