#pragma once
#include "DecodingContext.h"
#include "ombrixdb.h"
#include <optional>

namespace dbutil {
// The first steps of a writer of one tank's record: its capture line in storage modes 2 and 3,
// then, in modes 1 and 3, the tank key its row is stored under. None when no row is stored (the
// other modes, or a tank number without a key).
template <typename Record>
std::optional<qint64> lineThenTankKey(const Record &r, void (*writeLine)(const Record &))
{
    const parser::DecodingContext &ctx = parser::context();
    if (ctx.storesCaptureLines())
        writeLine(r);
    if (!ctx.storesRows())
        return std::nullopt;
    bool ok = false;
    const qint64 key = ombrixdb::GetTankID(ctx.ParseSiteID, r.TankNumber, &ok);
    return ok ? std::optional<qint64>(key) : std::nullopt;
}
}
