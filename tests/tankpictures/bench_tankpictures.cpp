// DrawTanks of one page (16 pictures) of a 32-tank site in a window of 1600 x 1000 pixels, in
// graphics style 1 and style 2, and the text build of one picture. CPU time per call.
#include "decoders/InventoryDecoders.h"
#include "SiteSetupRecord.h"
#include "TankPictureText.h"
#include "TankPicturesWidget.h"
#include "TankSetupArrays.h"
#include "../support/BenchMain.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
// Fills the program-wide site, set-up and live tables that both benchmarks read, so each of them
// calls this before its timed loop. Slots 1 to 32 are used.
void site(int style)
{
    CurrentSite().TankCount = 32;
    CurrentSite().MassDensity = 1;
    CurrentSite().SoftwareVersion = QStringLiteral("26A");
    TankSetupArrayTable &s = TankSetupArrays();
    auto &v = decoders::tank::LiveTankValues();
    for (std::size_t t = 1; t <= 32; ++t) {
        s.TankActiveFlag[t] = 2;
        s.TankGraphicsStyle[t] = style;
        s.TankLabel[t] = QStringLiteral("Tank %1 Unleaded").arg(t);
        s.TankColorBackground[t] = 0xFFFFFF;
        s.TankColorFill[t] = 0x3050C0;
        s.TankColorEmpty[t] = 0xE0E0E0;
        s.TankColorText[t] = 0;
        s.TankCapacity[t] = 20000;
        s.TankMaxProduct[t] = 19000;
        s.TankHighProduct[t] = 18000;
        s.TankOverfillLimit[t] = 19500;
        s.TankDeliveryLimit[t] = 4000;
        s.TankLowProduct[t] = 1000;
        s.TankDiameter[t] = 96;
        // Volumes rise from 500 to 16000 in tanks of 20000, so the pictures have different fill
        // levels, and volume plus ullage stays at the capacity.
        v.Volume[t] = 500.0 * double(t);
        v.Ullage[t] = 20000 - v.Volume[t];
        v.TCVolume[t] = v.Volume[t] * 0.995;
        v.Height[t] = 20.5 + double(t);
        v.WaterVolume[t] = 3;
        v.WaterHeight[t] = 0.5;
        v.Temperature[t] = 14.75;
        v.Mass[t] = 1234.5;
    }
}

void DrawTanksPage(benchmark::State &state)
{
    // The set-up, showing and arranging stay outside the loop, so only DrawTanks is timed.
    site(int(state.range(0)));
    TankPicturesWidget w;
    w.setTwipsPerPixel(15, 15);
    w.resize(1600, 1000);
    w.show();
    w.ArrangeTankPictures();
    w.ArrangeTankPictures();
    for (auto _ : state)
        w.DrawTanks();
    state.counters["pictures"] = 16;
}
// The argument is the graphics style; each style is measured for at least one second.
BENCHMARK(DrawTanksPage)->Arg(1)->Arg(2)->ArgName("style")->Unit(benchmark::kMillisecond)->MinTime(1.0);

void TextPerPicture(benchmark::State &state)
{
    const int style = int(state.range(0));
    site(style);
    int t = 0;
    for (auto _ : state) {
        // Steps through tanks 1 to 32 and back to 1, never reaching 0.
        t = t % 32 + 1;
        // DoNotOptimize keeps the compiler from dropping a text that nothing else uses.
        benchmark::DoNotOptimize(style == 1 ? TankPictureText::Style1Text(t, 40) : TankPictureText::Style2Values(t));
    }
}
BENCHMARK(TextPerPicture)->Arg(1)->Arg(2)->ArgName("style")->Unit(benchmark::kMicrosecond);
}

int main(int argc, char **argv)
{
    // The platform must be set before QApplication is built, which reads it; a value given by the
    // caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return BenchMain::run(argc, argv);
}
