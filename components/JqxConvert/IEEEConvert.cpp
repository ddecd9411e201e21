/*
 * Turns a double into hex text by copying its bits, whole or narrowed to a single, into an
 * integer, splitting that into bytes and letting BytesToHex write them in reverse. The bytes are
 * picked by shifts, so the machine's byte order does not matter. The constructors and the
 * destructor share an atomic count of live objects, which DllCanUnloadNow reads.
 */
#include "IEEEConvert.h"
#include <atomic>
#include <bit>

namespace {
std::atomic<int> g_liveObjects{0};
}

IEEEConvert::IEEEConvert() { ++g_liveObjects; }
// A copy gets its own destructor call, so it must be counted too, or the count would drop too low.
IEEEConvert::IEEEConvert(const IEEEConvert &) { ++g_liveObjects; }
IEEEConvert::~IEEEConvert() { --g_liveObjects; }

bool DllCanUnloadNow() { return g_liveObjects.load() == 0; }

// n bytes held least significant first, written most significant first, high nibble first.
QString IEEEConvert::BytesToHex(const unsigned char *bytes, int n)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(2 * n, QLatin1Char('0'));
    for (int i = 0; i < n; ++i) {
        // For 1.0 as a single the array holds 00 00 80 3F; i = 0 takes the last byte and writes
        // "3F".
        const unsigned char b = bytes[n - 1 - i];
        text[2 * i] = QLatin1Char(digits[b >> 4]);
        text[2 * i + 1] = QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

int32_t IEEEConvert::FloatAsHex(double Value, QString *pVal) const
{
    if (!pVal)
        return kEPointer;
    // The standard conversion: round to nearest even, overflow to infinity, NaN stays quiet.
    const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(Value));
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    *pVal = BytesToHex(bytes, 4);
    return kSuccess;
}

int32_t IEEEConvert::DoubleAsHex(double Value, QString *pVal) const
{
    if (!pVal)
        return kEPointer;
    const uint64_t bits = std::bit_cast<uint64_t>(Value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    *pVal = BytesToHex(bytes, 8);
    return kSuccess;
}

QString IEEEConvert::FloatAsHex(double Value) const
{
    QString text;
    // The result can be dropped, as a null pointer is the only failure.
    FloatAsHex(Value, &text);
    return text;
}

QString IEEEConvert::DoubleAsHex(double Value) const
{
    QString text;
    DoubleAsHex(Value, &text);
    return text;
}
