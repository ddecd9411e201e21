/*
 * Updates single columns of a tank's set-up row. SaveTankSetup turns the selector into a column
 * name and a record value, looks up the tank key and runs one UPDATE. SaveTankActiveFlag does the
 * same for one fixed column, with the site given by the caller and no look at the storage mode.
 */
#include "TankSetupWriter.h"
#include "DecodingContext.h"
#include "OmbrixADODB.h"
#include "ombrixdb.h"

namespace dbutil {
void SaveTankSetup(int selector, const InventoryRecord &r)
{
    if (!parser::context().storesRows())
        return;
    QString column;
    QVariant value;
    switch (selector) {
    case TankSetupSelector::ActiveFlag: column = QStringLiteral("[Active Flag]"); value = r.ActiveFlag; break;
    case TankSetupSelector::ProductCode: column = QStringLiteral("[Product Code]"); value = r.ProductCode; break;
    case TankSetupSelector::Label: column = QStringLiteral("[Label]"); value = r.Label; break;
    case TankSetupSelector::Capacity: column = QStringLiteral("[Capacity]"); value = r.Capacity; break;
    case TankSetupSelector::Diameter: column = QStringLiteral("[Diameter]"); value = r.Diameter; break;
    case TankSetupSelector::MaxProduct: column = QStringLiteral("[Max Product]"); value = r.MaxProduct; break;
    case TankSetupSelector::HighProduct: column = QStringLiteral("[High Product]"); value = r.HighProduct; break;
    case TankSetupSelector::OverfillLimit: column = QStringLiteral("[Overfill Limit]"); value = r.OverfillLimit; break;
    case TankSetupSelector::DeliveryLimit: column = QStringLiteral("[Delivery Limit]"); value = r.DeliveryLimit; break;
    case TankSetupSelector::LowProduct: column = QStringLiteral("[Low Product]"); value = r.LowProduct; break;
    case TankSetupSelector::EnteredDensity: column = QStringLiteral("[Entered Density]"); value = r.EnteredDensity; break;
    case TankSetupSelector::ActualDensity: column = QStringLiteral("[Actual Density]"); value = r.Density; break;
    case TankSetupSelector::ThermalCoefficient:
        column = QStringLiteral("[Thermal Coefficient]");
        value = r.ThermalCoefficient;
        break;
    case TankSetupSelector::Profile: column = QStringLiteral("[Profile]"); value = r.Profile; break;
    default:
        // The manifold selectors follow one another, so the tank number is worked out instead of
        // listed: 12 gives n = 1 and 43 gives n = 32. The range check keeps n within 1..32 before
        // it indexes ManifoldedWith.
        if (selector >= TankSetupSelector::FirstManifold && selector <= TankSetupSelector::LastManifold) {
            const int n = selector - 11;
            column = QStringLiteral("[Manifolds w/ tank %1]").arg(n);
            value = r.ManifoldedWith[n];
        }
    }
    // A selector without a column, such as 1 or 48, leaves the name empty and ends here, before
    // the key lookup.
    if (column.isEmpty())
        return;
    bool ok = false;
    const qint64 tankId = ombrixdb::GetTankID(parser::ParseSiteID(), r.TankNumber, &ok);
    if (!ok)
        return;
    // The column name comes only from the fixed texts above, since SQL cannot bind a name; the
    // value and the key are bound.
    OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Tank Setup Information] SET ") + column
                                     + QStringLiteral(" = ? WHERE [Tank ID] = ?"),
                                 {value, tankId});
}

void SaveTankActiveFlag(qint32 siteId, int tankNumber, int activeFlag)
{
    bool ok = false;
    const qint64 tankId = ombrixdb::GetTankID(siteId, tankNumber, &ok);
    if (ok)
        OmbrixADODB::ExecuteSqlNoRet(QStringLiteral("UPDATE [Tank Setup Information] SET [Active Flag] = ? WHERE [Tank ID] = ?"),
                                     {activeFlag, tankId});
}
}
