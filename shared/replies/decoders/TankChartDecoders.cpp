// Tank charts, the 50-point chart format, probe set-up and diagnostics, and the density tests.
#include "TankChartDecoders.h"
#include "DecodeLog.h"
#include "ConsoleSetupModel.h"
#include "SiteSetupRecord.h"
#include "SiteSetupSetters.h"
#include "SystemSetupDecoders.h"
#include "TankConfigDecoders.h"
#include "TankRecords.h"
#include "utilities.h"

namespace decoders {
namespace tank {
namespace {
namespace u = utilities;

ChartProbeMembers &charts() { return consoleSetupModel().charts; }

// The record loop of the diagnostics replies: nothing when there is no data.
template <class F>
void diagnostics(const QByteArray &reply, qint32 endPosition, F record)
{
    try {
        // This look at position 18 happens before eachTankRecord and so outside its trap, which is
        // why it has a trap of its own.
        if (u::CharCodeAt(reply, 18) == '&' || endPosition < 19) return;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
        return;
    }
    eachTankRecord(reply, endPosition, record);
}

qint16 hex16(const QByteArray &reply, qint32 pos, int width) { return u::HexFieldValue(reply, pos, width); }
} // namespace

void ParseTankCharts(const QByteArray &reply)
{
    // No trap of its own: an error here ends the dispatch.
    const QByteArray data = reply.mid(17, qMax<qsizetype>(0, reply.size() - 17 - 7));
    // A block is 162 characters: 2 for the tank number and 20 values of 8. The quotient is rounded
    // to the nearest whole number, so 330 characters (2.04) give 2 blocks.
    const int blocks = WholeNumber(data.size() / 162.0);
    for (int k = 0; k < blocks; ++k) {
        const qint32 start = k * 162 + 1;
        const QByteArray tankText = u::Mid(data, start, 2);
        bool ok = false;
        const int tank = recordSlot(tankText.trimmed().toInt(&ok));
        // A text that is not a number converts to 0, which passes recordSlot, so ok has to be
        // tested before the entry is used.
        if (!ok) throw u::FieldError("tank number is not a number");
        TankChartEntry &e = charts().TankChartTable[tank];
        for (int j = 1; j <= 20; ++j) {
            double v = 0;
            // Value j starts 2 + 8 * (j - 1) characters into the block, so the 20th fills its last
            // 8. When the conversion fails, the point keeps its earlier value and the loop goes
            // on.
            if (u::HexToSingle(u::Mid(data, start + 2 + 8 * (j - 1), 8), v)) e.ChartPoints[j] = WholeNumber(v);
        }
    }
}

void ParseTankDiagnosticsA30(const QByteArray &reply, qint32 endPosition)
{
    diagnostics(reply, endPosition, [&](int t, qint32 pos) {
        pos += u::ReadIntField(reply, pos, 2, charts().TankChartTable[t].ChartType);
        return pos + 8; // a value that is not kept
    });
}

void ParseTankChartXFF(const QByteArray &reply, qint32 endPosition)
{
    // The points go straight into the stored entry, so a bad field leaves the new values before it
    // and the old ones after it. Unlike in ParseTankCharts, an error is trapped by the record
    // loop.
    diagnostics(reply, endPosition, [&](int t, qint32 pos) {
        TankChartEntry &e = charts().TankChartTable[t];
        pos += u::ReadIntField(reply, pos, 2, e.ChartType);
        for (int j = 1; j <= 20; ++j) {
            double v = 0;
            pos += u::ReadHexSingle(reply, pos, v);
            e.ChartPoints[j] = WholeNumber(v);
        }
        return pos;
    });
}

void ParseChartFormatFlag(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        // The flag is assigned only once the digit has been read, so a failure keeps the previous
        // format.
        charts().FiftyPointChartFormat = u::IntField(reply, 18, 1) != 0;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseFiftyPointCharts(const QByteArray &reply, qint32 endPosition, const bool &fiftyPointChartFormat)
{
    try {
        // The charts are emptied before the flag is tested, so old points go even when the flag is
        // set and nothing is decoded.
        for (int t = 1; t <= 32; ++t) charts().FiftyPointCharts[t] = FiftyPointChartEntry{};
        if (fiftyPointChartFormat) return;
        qint32 pos = 18;
        while (u::CharCodeAt(reply, pos) != '&' && pos < endPosition) {
            qint16 tank = 0, unused = 0;
            pos += u::ReadIntField(reply, pos, 2, tank);
            FiftyPointChartEntry &e = charts().FiftyPointCharts[recordSlot(tank)];
            pos += u::ReadIntField(reply, pos, 1, unused);
            pos += u::ReadHexSingle(reply, pos, e.TankDiameter);
            pos += u::ReadHexSingle(reply, pos, e.FullVolume);
            pos += 2; // the point count, not used
            // The pairs run up to the end of the data and not to the transmitted count. This loop
            // stops on the same condition as the outer one, so one reply fills the chart of one
            // tank.
            for (int n = 1; !atRecordEnd(reply, pos, endPosition); ++n) {
                // Tested before the pair is stored: a 51st pair ends the decoding with the first
                // 50 kept.
                if (n > 50) throw u::FieldError("more than 50 chart points");
                pos += u::ReadHexSingle(reply, pos, e.ChartPairs[n].Height);
                pos += u::ReadHexSingle(reply, pos, e.ChartPairs[n].Volume);
                // Counted only after both height and volume are read, so a failure halfway through
                // a pair leaves that pair out of the count.
                e.PointCount = qint16(n);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseMassDensitySetup(const QByteArray &reply, qint32 endPosition)
{
    try {
        // Stays false for a reply without records, which then switches mass and density off for
        // the site.
        bool found = false;
        if (u::CharCodeAt(reply, 18) != '&' && endPosition > 18) {
            qint32 pos = 18;
            do {
                // A record is 27 characters: tank 2, one skipped, type 2, id 4, length 8, serial
                // number 6 and four skipped.
                qint16 tank = 0;
                pos += u::ReadIntField(reply, pos, 2, tank);
                ProbeConfigEntry &p = charts().ProbeConfig[recordSlot(tank)];
                pos += 1;
                pos += u::ReadIntField(reply, pos, 2, p.ProbeType);
                pos += u::ReadTextField(reply, pos, 4, p.ProbeId);
                pos += u::ReadHexSingle(reply, pos, p.ProbeLength);
                pos += u::ReadTextField(reply, pos, 6, p.SerialNumber);
                pos += 4;
                // Both signs are needed for an absent probe; an id of "0000" with another type
                // still counts as a probe. Present is stored as -1, absent as 0.
                if (p.ProbeId == QLatin1String("0000") && p.ProbeType == 0) {
                    p.HasProbe = 0;
                } else {
                    p.HasProbe = -1;
                    if (!found) found = IsDensityTableCode(p.ProbeId);
                }
            } while (pos < endPosition && u::CharCodeAt(reply, pos) != '&');
        }
        // Written only after the loop, since IsDensityTableCode may read the earlier MassDensity
        // through ConsoleVersionAtLeast while the records are decoded. On an error the site keeps
        // its old setting, though probe entries already read stay changed.
        CurrentSite().MassDensity = found ? 1 : 0;
        dbutil::SaveMassDensityEnabled();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseTankDiagnosticsA02(const QByteArray &reply, qint32 endPosition)
{
    diagnostics(reply, endPosition, [&](int t, qint32 pos) {
        pos += 3;
        const qint16 n = hex16(reply, pos, 2);
        pos += 2;
        pos += u::ReadHexSingle(reply, pos, charts().ProbeConfig[t].Gradient);
        // n counts the values of the record, of which the first is kept: with n 3, the 8
        // characters of the gradient are read and the next 16 passed over.
        return pos + 8 * (n - 1);
    });
}

void ParseTankDiagnosticsA12(const QByteArray &reply, qint32 endPosition)
{
    diagnostics(reply, endPosition, [&](int t, qint32 pos) {
        qint16 k = 0;
        pos += u::ReadIntField(reply, pos, 3, k);
        // A zero here means that the record ends after these three digits, so the next tank number
        // follows at once.
        if (k == 0) return pos;
        pos += u::ReadHexField(reply, pos, 4, charts().ProbeConfig[t].SampleCount);
        const qint16 n = hex16(reply, pos, 2);
        pos += 2;
        // The count is hexadecimal: "0A" passes over 10 values, or 80 characters.
        return pos + 8 * n; // values read and not kept
    });
}

bool ConsoleVersionAtLeast(const QString &version)
{
    const SiteSetupRecord &s = CurrentSite();
    const QString &t = s.EquipmentType;
    // The version asked for matters only in the last branch. Types "3" and "D" are measured
    // against a fixed 5, types "E" and "4" against a fixed "003.B".
    if (t == QLatin1String("3") || t == QLatin1String("D"))
        return utilities::DecimalValue(s.SoftwareVersion.toLatin1()) >= 5;
    // Characters 4 to 8 of the version are compared as text, so "003.C" passes and "003.A" does
    // not.
    if (t == QLatin1String("E") || t == QLatin1String("4"))
        return QString::compare(s.SoftwareVersion.mid(3, 5), QStringLiteral("003.B"), Qt::CaseSensitive) >= 0;
    if (s.MassDensity == 0) return false;
    // Mode 3 is "first not below second", with the leading numbers padded to equal width.
    return system::CompareVersionString(s.SoftwareVersion, version, 3);
}

bool IsDensityTableCode(const QString &tableCode)
{
    return ConsoleVersionAtLeast(QStringLiteral("25B"))
        && (tableCode == QLatin1String("D041") || tableCode == QLatin1String("D042") || tableCode == QLatin1String("D043"));
}

bool TankHasMassDensity(int tankNumber)
{
    // A number outside the table gives false and not a raise, so callers can ask without checking
    // the range first.
    if (tankNumber < 0 || tankNumber > 32) return false;
    return CurrentSite().MassDensity != 0 && IsDensityTableCode(charts().ProbeConfig[tankNumber].ProbeId);
}

}
}
