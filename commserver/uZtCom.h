#pragma once
#include "unt_StatComModule.h"
#include <memory>

class QTcpSocket;
class TZtCmdCom;
class TZtTextInterface;

// The com module of the tank-gauge consoles: a direct link over a serial line, a modem or TCP;
// raw commands for DirectSend and the console's clock for GetTime and SetTime.
class TZtComModule : public TStatComModule {
    Q_OBJECT
public:
    TZtComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                 const TDataStore &dataStore);
    ~TZtComModule() override;
    QString UnitName() const override { return QStringLiteral("uZtCom"); }

    void VirtualConnect() override;
    void VirtualDisconnect(bool force) override;
    void GetCallbackInfo(QString &text, int &reason) override;
    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void DirectSend(const QByteArray &packet) override;
    void CreateCmdCom(TComModule *owner, TZtTextInterface *textInterface, QObject *stationData);
    void SendPostConnect();
    // Serves a station that called in over TCP: its connection, with that station's security code.
    void ServeCall(std::unique_ptr<QTcpSocket> socket, const QByteArray &securityCode);
    bool CalledIn = false;

    TZtTextInterface *TextInterface = nullptr;
    std::unique_ptr<TZtCmdCom> CmdCom;
    QString TraceFileName;
};

namespace uZtCom {
// Registers the class with the communication manager.
void Register();
}
