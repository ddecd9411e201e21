// Check + dispatch + field decoding over a corpus of built replies; reports bytes per second.
#include "ReplyBuilder.h"
#include "ReplyCheck.h"
#include "parser.h"
#include "utilities.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace ReplyBuilder;

// An inventory record: tank, product, status, field count, seven values.
QByteArray inventoryRecord(int tank)
{
    QByteArray r = dec(tank, 2) + "1" + "0000" + "07";
    for (int v = 0; v < 7; ++v) r += single(1000.0f * tank + 17.25f * v);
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
            const bool ok = parser::CheckAndDispatch(1, StorageNone, true, r, ends, false);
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

}

BENCHMARK_MAIN();
