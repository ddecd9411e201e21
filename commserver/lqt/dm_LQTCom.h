#pragma once
#include "uLQTRecords.h"
#include <QSqlQuery>
#include <QVariantList>

class TStatComModule;

// Writes what an LQT conversation read into the server's station tables: objects and nodes
// ("Trellon2"), monitor settings ("Trellon2LQT"), alarm and leak-test history
// ("Trellon2Archives"); and the two station keys through the client's data store.
class TdmLQTCom {
public:
    explicit TdmLQTCom(TStatComModule *owner);
    ~TdmLQTCom();

    // The station's number in every row: the data-store key "StatNo" of the station; a station
    // without one gets the next number above those in use, kept in its data store.
    int StationNumber();
    // The model from the station's stored "Version"; 9000 reads as a 4000 everywhere.
    int Version();
    void SetVersion(int value);
    // A pump count outside 0 to 4 is refused before any channel is computed.
    static int CheckedPumpCount(const TLQTConfig &config);

    void SaveConfig(const TLQTConfig &config);
    void SaveArchives(const TLQTConfig &config, const TLQTArchives &archives);
    void SaveVersion(const QString &version);
    void SaveAlarmStatus(int status);

    int FindObjectDef(int statDefNo, const QString &genericType);
    int FindNodeNo(int stationNo, const QString &genericType);
    int FindObject(int statNo, int nodeNo, int channel, int objDefNo);
    int UpdateObject(int statNo, int nodeNo, const QString &name, int channel, int objDefNo);
    void DisableObject(int statNo, int nodeNo, const QString &name, int channel, int objDefNo);
    void SaveProbeTarget(int statNo, int objNo, int target);

private:
    QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values = {});
    void clearAlarms(int objNo);
    void markInAlarm(int objNo);
    void appendAlarm(int statNo, int objNo, int code, bool current, const QVariantList &extra = {});
    TStatComModule *m_owner;
    QString m_objects, m_settings, m_archives;
    int m_statNo = -1;
};
