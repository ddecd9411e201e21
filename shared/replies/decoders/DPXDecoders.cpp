// Reconciliation reports of group C (iC01 daily, iC03 shift, iC05 and iC07 periodic).
#include "CaptureScope.h"
#include "DecodeLog.h"
#include "DPXRecord.h"
#include "DeliveryDecoders.h"
#include "HistoryWriters.h"
#include "LastCommandSent.h"
#include "RecordCursor.h"
#include "SiteSetupRecord.h"
#include "SystemSetupDecoders.h"

namespace decoders {
namespace dpx {
namespace {

// The shift number of a shift report: the two characters five after "C03" in the last command
// sent ("iC030003" is shift 3); -1 when the command holds no "C03".
int shiftFromLastCommand()
{
    const QString &cmd = LastCommandSent();
    const qsizetype k = cmd.indexOf(QLatin1String("C03"));
    if (k < 0) return -1;
    const QString digits = cmd.mid(k + 5, 2);
    bool ok = false;
    const int shift = digits.trimmed().toInt(&ok);
    if (!ok) fail("shift number is not a number");
    return shift;
}

} // namespace

void ParseDPXReportByCode(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    switch (functionCode) {
    case 0x01: ParseDPXReport(reply, endPosition, DPXDaily); break;
    case 0x03: ParseDPXReport(reply, endPosition, DPXShift); break;
    case 0x05:
    case 0x07: ParseDPXReport(reply, endPosition, DPXPeriodic); break;
    default: break;
    }
}

// Per product: "01" "02" "01" "02" ["01"] (product, tank count, tank numbers, period count in
// periodic reports), then per period: "0512300000" "0512310000" "08" and singles: opening volume,
// deliveries, metered sales, manual adjust, calculated inventory, physical inventory, water height,
// variance.
void ParseDPXReport(const QByteArray &reply, qint32 endPosition, qint16 periodKind)
{
    try {
        CaptureScope capture(CaptureFiles::ReconciliationKind(periodKind));
        RecordCursor c(reply, 18, endPosition);
        DPXRecord r;
        using D = DPXRecord;
        const auto values = {&D::OpeningVolume, &D::Deliveries, &D::MeteredSales, &D::ManualAdjust,
                             &D::CalculatedInventory, &D::PhysicalInventory, &D::ProductWaterHeight, &D::Variance};
        const bool oldConsole =
            periodKind == DPXPeriodic
            && system::CompareVersionString(CurrentSite().SoftwareVersion, QStringLiteral("10A"), 4);
        while (!c.atEnd()) {
            r.reset();
            r.PeriodKind = periodKind;
            r.ProductNumber = c.dec(2);
            r.ProductTankCount = c.dec(2);
            if (r.ProductTankCount < 0 || r.ProductTankCount > 32) fail("more than 32 tanks");
            for (int t = 1; t <= r.ProductTankCount; ++t) r.Tanks[t] = c.dec(2);
            const int periods = periodKind == DPXPeriodic ? c.hex(2) : 1;
            for (int p = 0; p < periods; ++p) {
                r.OpeningDate = c.date();
                r.ClosingDate = c.date();
                const int n = c.hex(2);
                r.Shift = periodKind == DPXShift ? shiftFromLastCommand() : 0;
                for (double D::*v : values) r.*v = -1;
                c.singles(n, r, values);
                if (n == 0) continue;
                // Older consoles report the calculated inventory of a period wrongly: rebuild it,
                // when the period carries what it is made of.
                if (oldConsole && n >= 4)
                    r.CalculatedInventory = r.Deliveries + r.OpeningVolume - r.MeteredSales + r.ManualAdjust;
                dbutil::SaveDPXData(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
