/*
 * Adapts the NRV station code to Halvix stations, which use station-definition number 7 and a
 * product-label task of their own. Register makes the module available to ComModuleClasses under
 * its class name. CreateCmdCom then lets the base build its command object and puts a Halvix one
 * in its place.
 */
#include "uHalvixCom.h"
#include "StringTable.h"
#include "uComManager.h"
#include "uExceptions.h"

TNRVResults THalvixCmdCom::TankProductLabels()
{
    try {
        return action(QStringLiteral("GetTankProductLabelsHALVIX"));
    } catch (...) {
        throw EComAbort(StringTable::text(64815) + QStringLiteral(" [HalvixCmdCom.GetTankProductLabels]"));
    }
}

THalvixComModule::THalvixComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                                   const TDataStore &dataStore)
    : TNRVComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 7;
    SetEquipmentType(equipmentType);
}

void THalvixComModule::CreateCmdCom()
{
    // The base must run first, because the handlers copied below are read from the command object
    // it builds. The final move destroys that object, so a handler not copied before then is lost.
    TNRVComModule::CreateCmdCom();
    auto halvix = std::make_unique<THalvixCmdCom>(this, TextInterface, DataModule, StatDefNo);
    halvix->OnAddStatus = CmdCom->OnAddStatus;
    halvix->OnAddStatusFmt = CmdCom->OnAddStatusFmt;
    halvix->OnCheckAbort = CmdCom->OnCheckAbort;
    halvix->OnSetTaskStatus = CmdCom->OnSetTaskStatus;
    halvix->OnRequestAbort = CmdCom->OnRequestAbort;
    CmdCom = std::move(halvix);
}

namespace uHalvixCom {
void Register()
{
    ComModuleClasses::RegisterClass(QStringLiteral("THalvixComModule"),
                                    [](QObject *owner, quint8 type, const QString &site, QObject *supervisor, const TDataStore &ds) -> TComModule * {
                                        return new THalvixComModule(owner, type, site, supervisor, ds);
                                    });
}
}
