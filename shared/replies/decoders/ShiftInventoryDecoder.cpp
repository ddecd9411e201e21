// Shift inventory report (i204).
#include "CaptureLines.h"
#include "DecodeLog.h"
#include "CaptureScope.h"
#include "GeneralText.h"
#include "RecordCursor.h"
#include "SiteSetupSetters.h"
#include "TankLeakTestDecoders.h"
#include "WallClock.h"
#include <QTime>

namespace decoders {
namespace tank {
namespace {

constexpr int kBlock = 111;

// "06:00" (also "0600" or "6:00") as a time of day on the report's date.
QDateTime startOn(const QString &text, const QDateTime &report)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid()) time = QTime::fromString(t, QStringLiteral("HHmm"));
    if (!time.isValid()) fail("shift start time is not a time");
    return WallClock::at(report.date(), time);
}

bool inUse(const QString &text) { return !text.trimmed().isEmpty() && text.trimmed() != QLatin1String("D"); }

// One value of a block; a value that does not decode is 0.
double blockValue(const QByteArray &block, int at)
{
    double v = 0;
    if (!utilities::HexToSingle(block.mid(at - 1, 8), v)) v = 0;
    return v;
}

// A two-character decimal field of a block, read as every decoder reads one.
int blockNumber(const QByteArray &block, int at)
{
    RecordCursor c(block, at, qint32(block.size()) + 1);
    return c.dec(2);
}

} // namespace

void ShiftDateTime(int shift, const QString &replyDate, const std::array<QString, 9> &startTimes,
                   QDateTime &opening, QDateTime &closing)
{
    if (shift < 1 || shift > 8) fail("shift number out of range");
    opening = closing = parser::zeroDate();
    if (startTimes[shift].trimmed() == QLatin1String("D") || replyDate.isEmpty()) return;
    bool ok = false;
    const QDateTime report = General::ParseReplyDateTime(replyDate, &ok);
    if (!ok) fail("report date is not a date");
    const QDateTime start = startOn(startTimes[shift], report);
    // Clock times, as the console's: a change of offset between them moves neither.
    opening = WallClock::addMSecs(report, -qint64(General::TimeOfDayDifference(start, report) * 86400000.0 + 0.5));
    int next = shift;
    for (int k = 1; k < 8; ++k) {
        const int candidate = (shift - 1 + k) % 8 + 1;
        if (inUse(startTimes[candidate])) {
            next = candidate;
            break;
        }
    }
    const QDateTime nextStart = startOn(startTimes[next], report);
    closing = WallClock::addMSecs(report, -qint64(General::TimeOfDayDifference(nextStart, report) * 86400000.0 + 0.5));
    if (next == shift || General::IsTimeOfDayBetween(start, nextStart, report)) opening = WallClock::addDays(opening, -1);
}

// i204: after the reply date, blocks of 111 characters, one per tank and shift:
// "01" "x" "01" "x" then six opening singles at 8, 16, ..., 48 (volume, ullage, TC volume, height,
// water height, temperature) and seven closing singles at 56, ..., 104 (the same and the total).
void ParseShiftInventoryReport(const QByteArray &reply)
{
    try {
        const parser::DecodingContext &ctx = parser::context();
        CaptureScope capture(CaptureFiles::shf);
        if (reply.isEmpty() || ctx.ParseSiteID == 0 || ctx.ParseStorageMode == StorageNone) return;
        const QString replyDate = QString::fromLatin1(utilities::Mid(reply, 8, 10));
        std::array<QString, 9> times;
        dbutil::LoadShiftTimes(ctx.ParseSiteID, times);
        const QByteArray data = reply.mid(17, qMax(0, int(reply.size()) - 17 - 7));
        const int blocks = int(std::nearbyint(double(data.size()) / kBlock));
        for (int k = 0; k < blocks; ++k) {
            const QByteArray block = data.mid(k * kBlock, kBlock);
            // A block cut short holds no shift: the blocks before it stay stored.
            if (block.size() < kBlock) break;
            const int tank = checkedTank(blockNumber(block, 1));
            const int shift = blockNumber(block, 4);
            double open[6], close[7];
            for (int i = 0; i < 6; ++i) open[i] = blockValue(block, 8 + 8 * i);
            for (int i = 0; i < 7; ++i) close[i] = blockValue(block, 56 + 8 * i);
            QDateTime opening, closing;
            ShiftDateTime(shift, replyDate, times, opening, closing);
            dbutil::SaveShiftInventory(ctx.ParseSiteID, tank, opening, 1, open[0], open[1], open[2], open[3], open[4],
                                       open[5], 0);
            dbutil::SaveShiftInventory(ctx.ParseSiteID, tank, closing, 2, close[0], close[1], close[2], close[3],
                                       close[4], close[5], close[6]);
            if (ctx.storesCaptureLines()) {
                dbutil::ShiftInventoryLine line;
                line.SiteID = ctx.ParseSiteID;
                line.TankNumber = tank;
                line.ShiftNumber = shift;
                line.Opening = opening;
                line.Closing = closing;
                line.OpenVolume = open[0];
                line.OpenUllage = open[1];
                line.OpenTCVolume = open[2];
                line.OpenHeight = open[3];
                line.OpenWaterHeight = open[4];
                line.OpenTemperature = open[5];
                line.CloseVolume = close[0];
                line.CloseUllage = close[1];
                line.CloseTCVolume = close[2];
                line.CloseHeight = close[3];
                line.CloseWaterHeight = close[4];
                line.CloseTemperature = close[5];
                line.TotalShiftValue = close[6];
                dbutil::WriteShiftInventoryLine(line);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
