#pragma once
#include "InventoryRecord.h"
#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <array>

// Inventory and tank status replies and the live tank values (i201, i205, i214, i234; model M2 100).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace tank {
void ParseInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityInventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseMassDensityInventoryReport234(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition);
void ParseTankStatusReport(const QByteArray &reply, qint32 endPosition);
void ParseM2InventoryReport(bool displayFlag, qint16 item, const QByteArray &reply, qint32 endPosition, qint16 unitsCode);

// The last values decoded with the display flag, by tank number 0..32, for the site window.
struct LiveTankValueTable {
    template <typename T> using PerTank = std::array<T, 33>;
    PerTank<double> Volume{}, TCVolume{}, Ullage{}, Height{}, WaterVolume{}, WaterHeight{}, Temperature{};
    PerTank<double> Mass{}, Density{}, EnteredDensity{}, TCDensity{};
};
LiveTankValueTable &LiveTankValues();

// Copies one decoded record into LiveTankValues (groups of values, each only when the record
// carries it). A tank number outside 0..32 changes nothing.
void StoreLiveInventory(const InventoryRecord &r);

// Mass and density readings are kept per site and tank with the date of the reply they came
// from; an inventory row takes them only from its own site and when they were read at most this
// long before its own reply.
inline constexpr qint64 kMassDensityPairingSecs = 10 * 60;
// Puts into MassDensityReadings, for the tank of the reply being decoded, the readings that
// belong with it (zeros when there are none). Called right before each inventory row is written.
void SelectMassDensityReadings(int tankNumber);
// Forgets every kept reading (tests).
void ResetMassDensityReadings();
}
}
