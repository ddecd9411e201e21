// Tank set-up values shown by the set-up screens, the leak test schedule and the manifolds.
#include "TankSetupDecoders.h"
#include "DecodeLog.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "DeviceSetupWriters.h"
#include "InventoryRecord.h"
#include "LastCommandSent.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "TankConfigDecoders.h"
#include "TankRecords.h"
#include "TankSetupRecord.h"
#include "TankSetupWriter.h"
#include "utilities.h"

namespace decoders {
namespace tank {
namespace {
namespace u = utilities;

TankSetupValueMembers &values() { return consoleSetupModel().tankSetup; }

// One value per tank: the tank number (2 digits), then `read` takes the value fields from the
// position and returns the characters it consumed.
template <class F>
void eachTank(const QByteArray &reply, qint32 endPosition, F read)
{
    // eachTankRecord wants the position after the record, while the readers return how many
    // characters they took; the sum turns one into the other. The slot t has already been checked
    // against 0 to 32.
    eachTankRecord(reply, endPosition, [&](int t, qint32 pos) { return pos + read(t, pos); });
}

// Per-tank Double from eight hex digits.
void singles(const QByteArray &reply, qint32 endPosition, std::array<double, kTankSlots> &target)
{
    eachTank(reply, endPosition, [&](int t, qint32 pos) { return u::ReadHexSingle(reply, pos, target[t]); });
}

// Per-tank 16-bit value from `width` digits.
void digits(const QByteArray &reply, qint32 endPosition, int width, std::array<qint16, kTankSlots> &target)
{
    eachTank(reply, endPosition, [&](int t, qint32 pos) { return u::ReadIntField(reply, pos, width, target[t]); });
}

// A leak test minimum volume and its percentage of the tank's capacity.
void minimumVolume(const QByteArray &reply, qint32 endPosition, std::array<double, kTankSlots> &volume,
                   std::array<qint16, kTankSlots> &percent)
{
    eachTank(reply, endPosition, [&](int t, qint32 pos) {
        const qint32 n = u::ReadHexSingle(reply, pos, volume[t]);
        // The capacity comes from the reply that ParseTankLimits decodes under code 0x04. If it
        // has not been decoded yet the percentage is 0, and it is not recomputed later. A volume
        // of 9500 in a tank of 10000 gives 95.
        percent[t] = PercentOf(volume[t], consoleSetupModel().tankLimits.TankCapacityWhole[t]);
        return n;
    });
}

// The hour as the console sends it (two characters); false when they are not a number.
bool hourOf(const QByteArray &field, qint16 &hour)
{
    bool ok = false;
    // Trimming lets " 7" count as 7, while two blanks are not a number. On failure the caller's
    // hour is left alone.
    const int h = field.trimmed().toInt(&ok);
    if (!ok) return false;
    hour = qint16(h);
    return true;
}
} // namespace

// This decoder and the seven after it differ only in their target array and in the form of the
// value: eight hex digits for singles, or the given number of decimal digits for digits. Each
// writes in place, so tanks missing from the reply keep their old values.
void ParseTankSetup608(const QByteArray &reply, qint32 endPosition) { singles(reply, endPosition, values().TankTilt); }
void ParseTankSetup60C(const QByteArray &reply, qint32 endPosition) { singles(reply, endPosition, values().TankStickOffset); }
void ParseTankSetup60D(const QByteArray &reply, qint32 endPosition) { digits(reply, endPosition, 2, values().TankFixedLabel); }
void ParseTankSetup610(const QByteArray &reply, qint32 endPosition) { digits(reply, endPosition, 2, values().TankDeliveryDelay); }
void ParseTankSetup61A(const QByteArray &reply, qint32 endPosition) { digits(reply, endPosition, 1, values().TankQuickMode); }
void ParseTankSetup624(const QByteArray &reply, qint32 endPosition) { singles(reply, endPosition, values().TankHighWaterLimit); }
void ParseTankSetup62F(const QByteArray &reply, qint32 endPosition) { digits(reply, endPosition, 1, values().TankFloatSize); }
void ParseTankSetup638(const QByteArray &reply, qint32 endPosition) { digits(reply, endPosition, 3, values().TankOverfillPercent); }

void ParseTankSetup615(const QByteArray &reply, qint32 endPosition)
{
    bool anyOn = false;
    eachTank(reply, endPosition, [&](int t, qint32 pos) {
        const qint32 n = u::ReadIntField(reply, pos, 1, values().TankMeterDataEnabled[t]);
        // One tank with meter data is enough. Tanks read before a bad field count too, because the
        // record loop traps the error and returns normally.
        if (values().TankMeterDataEnabled[t] != 0) anyOn = true;
        return n;
    });
    // Meter data on a console of type "1" makes it one with reconciliation (kept in memory only).
    SiteSetupRecord &s = CurrentSite();
    // The order matters: the new type has to be in place before deriveFromEquipmentType runs, and
    // dpx is set after it.
    if (anyOn && s.EquipmentType == QLatin1String("1")) {
        s.EquipmentType = QStringLiteral("0");
        s.deriveFromEquipmentType();
        s.dpx = -1;
    }
}

void ParseTankSetup62A(const QByteArray &reply, qint32 endPosition)
{
    minimumVolume(reply, endPosition, values().TankAnnualTestMinVolume, values().TankAnnualTestMinPercent);
}

void ParseTankSetup636(const QByteArray &reply, qint32 endPosition)
{
    minimumVolume(reply, endPosition, values().TankPeriodicTestMinVolume, values().TankPeriodicTestMinPercent);
}

void ParseTankSetup62D(const QByteArray &reply, qint32 endPosition)
{
    eachTank(reply, endPosition, [&](int t, qint32 pos) {
        // Three flags of one digit each, so the width is fixed and the returned lengths are not
        // needed: "01101" is tank 1 with gross 1, periodic 0 and annual 1.
        u::ReadIntField(reply, pos, 1, values().TankGrossTestFailAlarm[t]);
        u::ReadIntField(reply, pos + 1, 1, values().TankPeriodicTestFailAlarm[t]);
        u::ReadIntField(reply, pos + 2, 1, values().TankAnnualTestFailAlarm[t]);
        return 3;
    });
}

void ParseTankTestSchedule(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        // The reply is read as a single record for one tank, so there is no loop.
        qint32 pos = 18;
        qint16 tank = 0;
        pos += u::ReadIntField(reply, pos, 2, tank);
        // The reference points into the shared model, so fields change as they are read and a
        // failure midway leaves the earlier ones changed.
        TankTestScheduleEntry &e = values().TankTestSchedule[recordSlot(tank)];
        pos += u::ReadIntField(reply, pos, 2, e.TestDuration);
        pos += u::ReadIntField(reply, pos, 1, e.TestRate);
        pos += u::ReadIntField(reply, pos, 1, e.DialMethod);
        const int method = e.DialMethod;
        // Without a known method the layout of the remaining fields is undefined, so the test is
        // marked as not scheduled and the old date and time stay.
        if (method < 1 || method > 5) {
            e.TestScheduled = 0;
            return;
        }
        // The method decides which date fields are sent: 1 year, month and day; 2 month, week and
        // weekday; 3 week and weekday; 4 weekday; 5 none. Hour and minute follow in each case.
        // "01021206130230" is tank 1, duration 2, rate 1, method 2, month 6, week 1, weekday 3, at
        // 02:30.
        if (method == 1) {
            pos += u::ReadIntField(reply, pos, 2, e.Year);
            pos += u::ReadIntField(reply, pos, 2, e.Month);
            pos += u::ReadIntField(reply, pos, 2, e.Day);
        }
        if (method == 2) pos += u::ReadIntField(reply, pos, 2, e.Month);
        if (method == 2 || method == 3) pos += u::ReadIntField(reply, pos, 1, e.Week);
        if (method >= 2 && method <= 4) pos += u::ReadIntField(reply, pos, 1, e.DayOfWeek);
        QByteArray hourText;
        // Taken as text so that an hour that is not a number can be handled below and does not end
        // the decoding.
        pos += u::ReadTextField(reply, pos, 2, hourText);
        pos += u::ReadIntField(reply, pos, 2, e.Minute);

        // Read once, so that a date and a time filled in from it belong to the same moment.
        const QDateTime now = Clock::now();
        if (method == 1) {
            // A date of all zeros is replaced by today. The clock gives the full year, so no
            // century is added in this branch.
            if (e.Year == 0 && e.Month == 0 && e.Day == 0) {
                e.Year = qint16(now.date().year());
                e.Month = qint16(now.date().month());
                e.Day = qint16(now.date().day());
            } else {
                // Two-digit years from 89 belong to the 1900s and lower ones to the 2000s: 95
                // becomes 1995 and 24 becomes 2024.
                e.Year = qint16(e.Year + (e.Year >= 89 ? 1900 : 2000));
            }
        }
        if (hourOf(hourText, e.Hour)) {
            e.TestScheduled = -1;
        } else {
            // Without a readable hour the current time is filled in, replacing the minute just
            // read as well, and the test counts as not scheduled.
            e.Hour = qint16(now.time().hour());
            e.Minute = qint16(now.time().minute());
            e.TestScheduled = 0;
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseManifoldedTanks(const QByteArray &reply, qint32 endPosition)
{
    try {
        auto &matrix = values().TankManifoldMatrix;
        // Only after a command containing "612" are the old links cleared, before any record is
        // read, so that dropped partners disappear. After other commands the new links are added
        // to the existing ones.
        if (LastCommandSent().contains(QLatin1String("612"))) {
            SiteSEtupADOR::ClearSiteManifolds();
            for (int t = 1; t <= 32; ++t)
                for (int p = 1; p <= 32; ++p) matrix[t][p] = 0;
        }
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition);) {
            qint16 tank = 0, count = 0;
            pos += u::ReadIntField(reply, pos, 2, tank);
            pos += u::ReadIntField(reply, pos, 2, count);
            // Tank 0 would pass recordSlot but has no capture entry, so the range is tested here
            // from 1.
            if (tank < 1 || tank > 32) {
                // Not stored; its partners are passed over too, so they are not read as records.
                pos += 2 * qMax<qint16>(count, 0);
                continue;
            }
            // One record serves all partners of the tank, so each save carries the partners found
            // so far.
            InventoryRecord r;
            r.TankNumber = tank;
            for (int i = 0; i < count; ++i) {
                qint16 partner = 0;
                pos += u::ReadIntField(reply, pos, 2, partner);
                // Only the direction sent is marked: tank 1 listing partner 2 sets [1][2] and not
                // [2][1]. Partner 0 is marked in the matrix alone, and one above 32 raises and
                // ends the decoding.
                matrix[tank][recordSlot(partner)] = 1;
                if (partner >= 1 && partner <= 32) {
                    r.ManifoldedWith[partner] = 1;
                    // The selector is the partner number counted on from LowProduct, partner 3
                    // being LowProduct + 3, so the 32 selector values after LowProduct must stay
                    // in partner order.
                    dbutil::SaveTankSetup(dbutil::TankSetupSelector::LowProduct + partner, r);
                    TankSetupCapture()[tank - 1].ManifoldedWith[partner] = 1;
                }
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseLineManifolds(const QByteArray &reply, qint32 endPosition)
{
    try {
        for (qint32 pos = 18; u::CharCodeAt(reply, pos) != '&' && pos < endPosition;) {
            qint16 line = 0, manifold = 0;
            pos += u::ReadIntField(reply, pos, 2, line);
            pos += u::ReadIntField(reply, pos, 1, manifold);
            dbutil::SaveLineManifold(line, manifold);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
