// Check + dispatch + field decoding over a corpus of built replies; reports bytes per second.
//   bench_replies [benchmark flags]       the benchmarks below
//   bench_replies --corpus FILE           writes the mixed corpus (each reply: 4-byte big-endian length,
//                                         bytes)
//   bench_replies --corpus FILE inventory writes the inventory corpus: 20,000 distinct inventory
//                                         replies of 16 tanks (about 21 MB)
//   bench_replies --road FILE ROUNDS      the road (check, dispatch, the decoders) over that file's
//                                         replies ROUNDS times, as one process: the figure its yardstick
//                                         (replies_yardstick.py, the same road in Python) is measured
//                                         against, process by process
// Each run works in a private base folder and database of its own (the alarm reply stores its
// current alarms); it fails when that cannot be made.
#include "BenchWorld.h"
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include "parser.h"
#include "utilities.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace ReplyBuilder;

// An inventory record: tank, product, status, field count, seven values (`shift` makes them distinct).
QByteArray inventoryRecord(int tank, int shift = 0)
{
    QByteArray r = dec(tank, 2) + "1" + "0000" + "07";
    for (int v = 0; v < 7; ++v) r += single(1000.0f * tank + 17.25f * v + 0.5f * float(shift));
    return r;
}

QByteArray inventoryReply(int tanks)
{
    QByteArray data;
    for (int t = 1; t <= tanks; ++t) data += inventoryRecord(t);
    return computer("i20100", data);
}

std::vector<QByteArray> corpus()
{
    std::vector<QByteArray> c;
    c.push_back(inventoryReply(31)); // about 2 KB
    c.push_back(inventoryReply(4));
    QByteArray alarms;
    for (int i = 0; i < 40; ++i) alarms += "02" + dec(i % 7, 2) + dec(i % 9 + 1, 2);
    c.push_back(computer("i10100", alarms));
    c.push_back(computer("i50100", "0512311430"));
    c.push_back(m2("100", QByteArray(120, '5')));
    c.push_back(display("I7B100", {"METER MAP", "01 02 03 04", "05 06 07 08"}));
    c.push_back(QByteArray("\x01" "9999FF1B\x03"));
    return c;
}

// Reads the records the way a decoder does: position from 18 up to the end position or "&".
double decodeInventory(const QByteArray &r)
{
    const qint32 end = qint32(r.size()) - 6;
    double sum = 0;
    qint32 pos = 18;
    while (pos < end && utilities::CharCodeAt(r, pos) != '&') {
        qint16 tank = 0, count = 0;
        pos += utilities::ReadIntField(r, pos, 2, tank);
        pos += 1;
        pos += 4;
        pos += utilities::ReadIntField(r, pos, 2, count);
        for (int i = 0; i < count; ++i) {
            double v = 0;
            pos += utilities::ReadHexSingle(r, pos, v);
            sum += v;
        }
    }
    return sum;
}

void BM_CheckDispatchDecode(benchmark::State &state)
{
    const std::vector<QByteArray> replies = corpus();
    const ReplyEndStrings ends;
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &r : replies) {
            const bool ok = parser::CheckAndDispatch(1, StorageNone, true, r, ends, false).accepted;
            benchmark::DoNotOptimize(ok);
            if (r.startsWith("\x01i201")) benchmark::DoNotOptimize(decodeInventory(r));
            bytes += r.size();
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CheckDispatchDecode);

void BM_InventoryReply2KB(benchmark::State &state)
{
    const QByteArray r = inventoryReply(31);
    const ReplyEndStrings ends;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser::CheckAndDispatch(1, StorageNone, true, r, ends, false));
        benchmark::DoNotOptimize(decodeInventory(r));
    }
    state.SetBytesProcessed(state.iterations() * r.size());
    state.SetLabel(std::to_string(r.size()) + " bytes");
}
BENCHMARK(BM_InventoryReply2KB);

// The same corpus with the decoders skipped: check, routing and the field reads above only.
void BM_CheckRouteFieldsOnly(benchmark::State &state)
{
    parser::setDecoderObserver([](const parser::DecoderCall &) { return false; });
    const std::vector<QByteArray> replies = corpus();
    const ReplyEndStrings ends;
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &r : replies) {
            benchmark::DoNotOptimize(parser::CheckAndDispatch(1, StorageNone, true, r, ends, false));
            if (r.startsWith("\x01i201")) benchmark::DoNotOptimize(decodeInventory(r));
            bytes += r.size();
        }
    }
    parser::setDecoderObserver(nullptr);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CheckRouteFieldsOnly);

// One reply per family through check and dispatch, to find the hot spots of each decoder.
void runReply(benchmark::State &state, const QByteArray &r)
{
    const ReplyEndStrings ends;
    for (auto _ : state) benchmark::DoNotOptimize(parser::CheckAndDispatch(1, StorageNone, true, r, ends, false));
    state.SetBytesProcessed(state.iterations() * r.size());
    state.SetLabel(std::to_string(r.size()) + " bytes");
}

void BM_FamilyInventory(benchmark::State &state) { runReply(state, inventoryReply(31)); }
BENCHMARK(BM_FamilyInventory);

void BM_FamilyAlarms(benchmark::State &state) { runReply(state, corpus()[2]); }
BENCHMARK(BM_FamilyAlarms);

void BM_FamilySystemDate(benchmark::State &state) { runReply(state, corpus()[3]); }
BENCHMARK(BM_FamilySystemDate);

void BM_FamilyMeterMap(benchmark::State &state) { runReply(state, corpus()[5]); }
BENCHMARK(BM_FamilyMeterMap);

void BM_Check(benchmark::State &state)
{
    const QByteArray r = inventoryReply(31);
    const ReplyEndStrings ends;
    for (auto _ : state) benchmark::DoNotOptimize(General::CheckReplyChecksum(r, ends));
    state.SetBytesProcessed(state.iterations() * r.size());
}
BENCHMARK(BM_Check);

// 20,000 distinct inventory replies of 16 tanks, each at its own minute.
std::vector<QByteArray> inventoryCorpus()
{
    std::vector<QByteArray> c;
    const QDateTime start(QDate(2005, 1, 1), QTime(0, 0));
    for (int i = 0; i < 20000; ++i) {
        QByteArray data;
        for (int t = 1; t <= 16; ++t) data += inventoryRecord(t, i);
        c.push_back(computer("i20100", data, kETX, start.addSecs(60 * i).toString(QStringLiteral("yyMMddHHmm")).toLatin1()));
    }
    return c;
}

bool writeCorpus(const char *path, const std::vector<QByteArray> &replies)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &r : replies) {
        const quint32 n = quint32(r.size());
        const char size[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        f.write(size, 4);
        f.write(r);
    }
    return f.flush();
}

std::vector<QByteArray> readCorpus(const char *path)
{
    std::vector<QByteArray> out;
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray data = f.readAll();
    for (qsizetype at = 0; at + 4 <= data.size();) {
        const auto *b = reinterpret_cast<const unsigned char *>(data.constData() + at);
        const qsizetype n = (qsizetype(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        out.push_back(data.mid(at + 4, n));
        at += 4 + n;
    }
    return out;
}

int road(const char *path, int rounds)
{
    const std::vector<QByteArray> replies = readCorpus(path);
    if (replies.empty()) {
        std::fprintf(stderr, "no replies in %s\n", path);
        return 1;
    }
    const ReplyEndStrings ends;
    qint64 bytes = 0, accepted = 0;
    double sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (const QByteArray &r : replies) {
            accepted += parser::CheckAndDispatch(1, StorageNone, true, r, ends, false) ? 1 : 0;
            bytes += r.size();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The digest the yardstick prints too: the inventory values of every round (read once more
    // here, outside the time).
    for (const QByteArray &r : replies)
        if (r.startsWith("\x01i201"))
            sum += decodeInventory(r) * rounds;
    std::printf("MB_per_s %.2f accepted %lld sum %.1f\n", double(bytes) / seconds / 1e6, accepted, sum);
    return 0;
}
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--corpus") == 0)
        return writeCorpus(argv[2], corpus()) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--corpus") == 0 && std::strcmp(argv[3], "inventory") == 0)
        return writeCorpus(argv[2], inventoryCorpus()) ? 0 : 1;
    QCoreApplication app(argc, argv);
    const BenchWorld world;
    if (!world.isOpen()) {
        std::fprintf(stderr, "bench_replies: cannot make its database: %s\n", qPrintable(world.error()));
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--road") == 0)
        return road(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
