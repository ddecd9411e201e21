#pragma once
#include "IZtReplyBuilder.h"
#include "unt_StatComModule.h"
#include <QTcpSocket>
#include <functional>

// A stand-in station module for the tests: it connects over TCP to a peer the test runs, keeps its
// station keys in the client's data store (Version, then LastCalled), sends raw packets and
// answers console commands with one archive value. Steps can be replaced to inject faults.
class ProbeComModule : public TStatComModule {
    Q_OBJECT
public:
    ProbeComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                   const TDataStore &dataStore);
    ~ProbeComModule() override;
    QString UnitName() const override { return QStringLiteral("uProbeCom"); }

    void VirtualConnect() override;
    void VirtualDisconnect(bool force) override;
    void GetCallbackInfo(QString &, int &) override {}
    void DirectSend(const QByteArray &packet) override;
    void ZtCommand(QString &code, const QString &item) override;
    QDateTime GetClock() override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
    void SetClock(const QDateTime &value) override { clockSet = value; }

    // Replaces VirtualConnect (the TCP connect and the station keys) when set.
    std::function<void(ProbeComModule &)> connectStep;
    QDateTime clockSet;
    QStringList disconnects;
    // The version the module stores on each connect.
    static inline QString stationVersion = QStringLiteral("9000");
    // Also keeps table and field definitions on connect (every data-store event).
    static inline bool exerciseDefinitions = false;
    void keepDefinitions();

    static void Register(const QString &className);

private:
    QTcpSocket m_socket;
};

// A reply builder that writes the command, the item and the archive values between SOH and ETX.
class ProbeReplyBuilder : public IZtReplyBuilder {
public:
    explicit ProbeReplyBuilder(TMTblArchiveData *list) : m_list(list) {}
    void BuildZtResponse(const QString &command, int interfaceType, QString &reply) override;
    static void Install();

private:
    TMTblArchiveData *m_list;
};
