// Model-M2 inventory (reply code 100).
#include "CaptureScope.h"
#include "DecodeLog.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "InventoryDecoders.h"
#include "InventoryRows.h"
#include "TankSetupWriter.h"
#include "RecordCursor.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "ombrixdb.h"

namespace decoders {
namespace tank {

// 100: "12311430" (MMDDhhmm) "xx" then per tank
//      "1" "1" "1000" "12345" "012000" "00253" "003000" "015"
//      tank prod state height  volume   temp    ullage   water height (4 digits: units 2, short set-up)
void ParseM2InventoryReport(bool displayFlag, qint16, const QByteArray &reply, qint32 endPosition, qint16 unitsCode)
{
    // The tanks go to the writer together, also those read before a damaged record.
    dbutil::InventoryRows rows;
    try {
        const parser::DecodingContext &ctx = parser::context();
        CaptureScope capture(CaptureFiles::inv);
        consoleSetupModel().liveTanks.M2ActiveTankCount = 0;

        RecordCursor header(reply, 5, endPosition);
        const QByteArray when = header.text(8);
        for (char ch : when)
            if (ch < '0' || ch > '9') fail("reply date is not a date");
        parser::context().ResponseDate = utilities::ParseShortDate(when, false, 0, 0);

        const bool shortSetup = unitsCode == 2 && !consoleSetupModel().tankSetup.bM2LongSetupReply;
        const double heightDivisor = shortSetup ? 10 : 100;
        const int waterWidth = shortSetup ? 4 : 3;
        // Rows and the set-up table only when the reply is stored or shown.
        const bool touchesTables = ctx.ParseStorageMode != StorageNone || displayFlag;

        RecordCursor c(reply, 16, endPosition);
        InventoryRecord r;
        while (!c.atEnd()) {
            r.TankNumber = c.dec(1);
            r.ProductCode = QString::number(c.dec(1));
            const QByteArray state = c.text(4);
            r.ActiveFlag = utilities::DecimalValue(state.left(1)) == 0 ? 0 : 2;

            if (displayFlag) {
                qint16 &active = consoleSetupModel().liveTanks.M2ActiveTankCount;
                TankSetupArrays().TankActiveFlag[r.TankNumber] = r.ActiveFlag == 2 ? 2 : 1;
                if (r.ActiveFlag == 2) ++active;
                // Only a decode for the screen counts the active tanks, so only it sets the count.
                CurrentSite().TankCount = active;
            }
            if (touchesTables) dbutil::SaveTankActiveFlag(ctx.ParseSiteID, r.TankNumber, r.ActiveFlag);

            r.Volume = r.TCVolume = r.Ullage = r.Height = r.WaterHeight = r.Temperature = r.WaterVolume = -1;
            r.Height = c.real(5) / heightDivisor;
            r.Volume = c.real(6);
            r.Temperature = c.real(5) / 10;
            r.Ullage = c.real(6);
            r.WaterHeight = c.real(waterWidth) / 10;

            if (r.Volume > 0 || r.Ullage > 0 || r.Height > 0 || r.WaterHeight > 0 || r.Temperature > 0) {
                SelectMassDensityReadings(r.TankNumber);
                rows.add(r);
            }
            if (displayFlag) StoreLiveInventory(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
    rows.store();
}

}
}
