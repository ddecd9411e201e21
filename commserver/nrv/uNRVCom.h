#pragma once
#include "uNRVData.h"
#include "unt_StatComModule.h"
#include <memory>

class TdmNRVCom;
class TNRVCmdCom;
class TNRVTextInterface;

// The com module of the NRV stations (NRV 5000, NRV 9000 and the Halvix 1000): the NRV connect
// sequence, the station clock, archives and console-format answers built from them.
class TNRVComModule : public TStatComModule {
    Q_OBJECT
public:
    TNRVComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                  const TDataStore &dataStore);
    ~TNRVComModule() override;
    QString UnitName() const override { return QStringLiteral("uNRVCom"); }

    void SetEquipmentType(quint8 value) override;
    void SetRequestAbort(bool value) override;
    void VirtualConnect() override;
    void VirtualDisconnect(bool force) override;
    void GetCallbackInfo(QString &text, int &reason) override;
    void VirtualFetchArchives(const QStringList &archiveTypes) override;
    void VirtualForceSendConfiguration() override;
    void VirtualFetchConfiguration() override { PrepareTempConfig(); }
    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void VirtualTankSnapshot() override;
    void PrepareTempConfig() override;
    void ZtCommand(QString &code, const QString &item) override;

    virtual void CreateCmdCom();
    virtual TdmNRVCom *CreateDataModule();
    virtual void GetStationSetup();
    void TestPumps();
    void ResetAlarms();
    void CheckVersion(int revision);
    void CheckAbort();
    void RefreshTempConfig();

    TNRVTextInterface *TextInterface = nullptr;
    TdmNRVCom *DataModule = nullptr;
    std::unique_ptr<TNRVCmdCom> CmdCom;
    int TankCount = 0;

protected:
    // The module's operations around a command-set call: task status, two steps, tsIdle after.
    void clientOperation(TTaskStatus status, int opening, int closing, const std::function<void()> &work);

private:
    int m_keptTankCount = 0;
    TNRVResults m_keptLabels, m_keptDiameters;
    QStringList m_keptHeaders;
};

namespace uNRVCom {
// Registers the class with the communication manager.
void Register();
}
