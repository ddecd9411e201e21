#pragma once
#include "unt_StatComModule.h"
#include "uTextInterface.h"
#include <memory>

class TdmLQTCom;
class TLQTCmdCom;
class TLQTConfig;
class TLQTArchives;

// The text interface of the LQT module: a command goes out unchanged and the printed reply
// comes back.
class TLQTTextInterface : public TTextInterface {
    Q_OBJECT
public:
    using TTextInterface::TTextInterface;
    void SendCommand(const QByteArray &command, QByteArray &reply) override { TextCom->SendLQTCommand(command, reply); }
};

// The com module of an LQT line and pump monitor reached directly. No equipment type selects it:
// the manager creates it by its class name only.
class TLQTComModule : public TStatComModule {
    Q_OBJECT
public:
    TLQTComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                  const TDataStore &dataStore);
    ~TLQTComModule() override;
    QString UnitName() const override { return QStringLiteral("uLQTCom"); }

    void SetRequestAbort(bool value) override;
    void VirtualConnect() override;
    void VirtualDisconnect(bool force) override;
    void GetCallbackInfo(QString &text, int &reason) override;
    void VirtualFetchArchives(const QStringList &archiveTypes) override;
    void VirtualForceSendConfiguration() override {}
    void VirtualFetchConfiguration() override { RetrieveConfiguration(); }
    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void VirtualTankSnapshot() override {}
    void RetrieveConfiguration();
    void CheckAbort();

    std::unique_ptr<TdmLQTCom> DataModule;
    TLQTTextInterface *TextInterface = nullptr;
    std::unique_ptr<TLQTCmdCom> CmdCom;
    std::unique_ptr<TLQTConfig> Config;
    std::unique_ptr<TLQTArchives> Archives;

private:
    void freeRecords();
};

namespace uLQTCom {
// Registers the class with the communication manager (by name; no equipment type maps to it).
void Register();
}
