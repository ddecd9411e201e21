#pragma once
#include "uExceptions.h"
#include "uTempDataStore.h"
#include "unt_ComModule.h"
#include <QStringList>

// The common base of the console module and the station modules: link settings from the client's
// connection arguments, the modem initialisation command, the operations every station module
// provides, and the shared status, error-text and station-key routines.
class TStatComModule : public TComModule {
    Q_OBJECT
public:
    TStatComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                   const TDataStore &dataStore);
    ~TStatComModule() override;

    void PreConnectHousekeeping(const TAddress &address, const TCommSettings &settings) override;
    void SetupCommunications(IComPortSetup *port, IModemSetup *modem) override;
    QString UnitName() const override { return QStringLiteral("unt_StatComModule"); }
    // Builds the error text M + "  [Unit.Routine]" + CR LF + E's message; sets the statuses.
    virtual QString ReportError(const QString &message, const Exception *e, TConnectStatus connectStatus,
                                TTaskStatus taskStatus, TStatusType statusType, const QString &routine);
    virtual void VirtualFetchArchives(const QStringList &archiveTypes);
    virtual void VirtualForceSendConfiguration();
    virtual void VirtualFetchConfiguration();
    virtual QDateTime GetClock();
    virtual void SetClock(const QDateTime &value);
    virtual void VirtualTankSnapshot();
    // Only the console module sends raw packets.
    virtual void DirectSend(const QByteArray &packet) { Q_UNUSED(packet); }
    virtual void PrepareTempConfig();
    // Each station module answers console commands itself; it may extend code with the item.
    virtual void ZtCommand(QString &code, const QString &item) { Q_UNUSED(code); Q_UNUSED(item); }

    void UpdateStatusFlags(TConnectStatus connectStatus, TTaskStatus taskStatus, const QString &message,
                           TStatusType statusType, int step, int stepCount);
    // archiveTypes: a list of texts (a QStringList or a QVariantList).
    void RetrieveArchives(const QVariant &archiveTypes);
    void ReportArchiveStart(const QString &name);
    void ReportArchiveDone(const QString &name);
    void TankSnapshot() { VirtualTankSnapshot(); }
    QDateTime GetLastCalled();
    void SetLastCalled(const QDateTime &value);
    QString GetStoredVersion();
    void SetStoredVersion(const QString &version);

    quint8 StatDefNo = 0;
    TMTblArchiveData ArchiveLookup;
};
