#pragma once
#include "uNRVCmdCom.h"
#include "uNRVCom.h"

// The Halvix command set: the NRV one with its own product-label action.
class THalvixCmdCom : public TNRVCmdCom {
    Q_OBJECT
public:
    using TNRVCmdCom::TNRVCmdCom;
    TNRVResults TankProductLabels() override;

protected:
    QString TagName() const override { return QStringLiteral("HalvixCmdCom"); }
};

// The Halvix stations: the NRV module with the station-definition number 7 and the Halvix set.
class THalvixComModule : public TNRVComModule {
    Q_OBJECT
public:
    THalvixComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                     const TDataStore &dataStore);
    QString UnitName() const override { return QStringLiteral("uHalvixCom"); }
    void CreateCmdCom() override;
};

namespace uHalvixCom {
void Register();
}
