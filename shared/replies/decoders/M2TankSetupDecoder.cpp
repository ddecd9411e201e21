// Model-M2 tank set-up: one tank per reply (A31 to A38), in fixed positions.
#include "M2TankSetupDecoder.h"
#include "DecodeLog.h"
#include "ConsoleSetupModel.h"
#include "SiteSEtupADOR.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"
#include "TankSetupWriter.h"
#include "utilities.h"

namespace decoders {
namespace tank {
namespace {
namespace u = utilities;
namespace sel = dbutil::TankSetupSelector;

// Tanks count from 1, the capture entries from 0. A number outside 1 to 33 raises, so a reply with
// tank digit 0 ends at the first call, after its label and maximum product went to the writer.
TankSetupRecord &capture(int tank)
{
    if (tank < 1 || tank > 33) throw u::FieldError("tank number out of range");
    return TankSetupCapture()[tank - 1];
}
} // namespace

void ParseM2TankSetup(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item, qint16 unitsCode)
{
    try {
        if (item < 1 || item > 8) return;
        TankSetupValueMembers &model = consoleSetupModel().tankSetup;
        // A reply of 197 characters marks the long layout, and nothing in this function resets the
        // mark. It is set before the widths are chosen, so this same reply is already read as
        // long, and ParseM2InventoryReport picks its height divisor and water width by it.
        if (unitsCode == 2 && reply.size() == 197) model.bM2LongSetupReply = true;
        if (endPosition < 4) return;
        const bool wide = unitsCode == 2 && !model.bM2LongSetupReply;
        const int w = wide ? 4 : 2;

        InventoryRecord r;
        qint16 t = 0;
        u::ReadIntField(reply, 4, 1, t);
        r.TankNumber = t;
        TankSetupArrayTable &a = TankSetupArrays();

        u::ReadTextField(reply, 5, 20, r.Label);
        dbutil::SaveTankSetup(sel::Label, r);
        if (displayFlag) a.TankLabel[t] = r.Label;

        r.MaxProduct = -1;
        dbutil::SaveTankSetup(sel::MaxProduct, r);
        if (displayFlag) a.TankMaxProduct[t] = -1;
        capture(t).MaxProduct = -1;

        // With readers that advance by their widths, a units code other than 2 gives the positions
        // 25, 27, 33, 39, 45, 48, 52 and p = 54. A changed width moves all later fields.
        qint32 pos = 25;
        QByteArray highProduct;
        pos += u::ReadTextField(reply, pos, w, highProduct); // read, not used
        r.HighProduct = -1;
        dbutil::SaveTankSetup(sel::HighProduct, r);
        if (displayFlag) a.TankHighProduct[t] = -1;
        capture(t).HighProduct = -1;

        pos += u::ReadRealField(reply, pos, 6, r.OverfillLimit);
        dbutil::SaveTankSetup(sel::OverfillLimit, r);
        if (displayFlag) a.TankOverfillLimit[t] = r.OverfillLimit;
        capture(t).OverfillLimit = r.OverfillLimit;

        r.DeliveryLimit = -1;
        dbutil::SaveTankSetup(sel::DeliveryLimit, r);
        if (displayFlag) a.TankDeliveryLimit[t] = -1;
        capture(t).DeliveryLimit = -1;

        pos += u::ReadRealField(reply, pos, 6, r.LowProduct);
        dbutil::SaveTankSetup(sel::LowProduct, r);
        if (displayFlag) a.TankLowProduct[t] = r.LowProduct;
        capture(t).LowProduct = r.LowProduct;

        pos += 6;                          // not used
        pos += unitsCode == 2 ? 4 : 3;     // not used
        // A minus as the second character makes this field one longer, which shifts p and
        // everything read from it.
        const bool longField = wide && u::Mid(reply, pos + 1, 1) == "-";
        pos += longField ? 5 : 4;          // not used
        pos += 2;                          // not used
        const qint32 p = pos;

        u::ReadRealField(reply, p, 6, r.Capacity);
        dbutil::SaveTankSetup(sel::Capacity, r);
        if (displayFlag) a.TankCapacity[t] = r.Capacity;
        capture(t).Capacity = r.Capacity;

        double diameter = 0;
        u::ReadRealField(reply, p + 120, 5, diameter);
        // The digits 09600 give 960 in the wide layout, else 96.
        r.Diameter = diameter / (wide ? 10 : 100);
        dbutil::SaveTankSetup(sel::Diameter, r);
        if (displayFlag) a.TankDiameter[t] = r.Diameter;
        capture(t).Diameter = r.Diameter;

        // This call traps its own errors, so the product code is still read after a bad manifold
        // digit.
        ParseM2ManifoldDigits(u::Mid(reply, p + 130, 6) + "  ", 6, r);

        u::ReadTextField(reply, p + 137, 1, r.ProductCode);
        dbutil::SaveTankSetup(sel::ProductCode, r);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseM2ManifoldDigits(const QByteArray &manifolds, qint32 length, InventoryRecord &record)
{
    try {
        const int t = record.TankNumber;
        SiteSEtupADOR::ClearTankManifolds(t);
        auto &matrix = consoleSetupModel().tankSetup.TankManifoldMatrix;
        // Rows and columns 1 to 8 are zeroed for all these tanks, not just for this one.
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j) matrix[i][j] = 0;
        if (t < 1 || t > 8) return;
        for (int i = 1; i <= length; ++i) {
            const qint16 k = u::IntField(manifolds, i, 1);
            if (k < 0 || k > 32) throw u::FieldError("partner out of range");
            // Digits 130000 for tank 2 mark columns 1, 3 and 0; only partners 1 to 8 go on to the
            // record, the database and the capture.
            matrix[t][k] = 1;
            if (k >= 1 && k <= 8) {
                record.ManifoldedWith[k] = 1;
                // Partner k is saved under the selector k places after LowProduct, so the order of
                // that enumeration matters here.
                dbutil::SaveTankSetup(sel::LowProduct + k, record);
                TankSetupCapture()[t - 1].ManifoldedWith[k] = 1;
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
