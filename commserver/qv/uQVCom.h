#pragma once
#include "dm_NewQVCom.h"
#include "uBmpRequest.h"
#include "uExceptions.h"
#include "uQVBinaryFile.h"
#include "unt_StatComModule.h"
#include <QVariant>
#include <memory>

class TdmBmpCom;
class TdmComModem;

// Station tables that cannot be read any more, and a table with no new records.
OMBRIX_EXCEPTION(EComBadTables, ENonFatalError)
OMBRIX_EXCEPTION(EComNoData, ENonFatalError)
OMBRIX_EXCEPTION(EInvalidConfig, EFatalError)

// The com module of the QV stations: the block-mode session, the configuration image and table
// definitions kept in the client's data store, archive records and console-format answers.
class TQVComModule : public TStatComModule {
    Q_OBJECT
public:
    TQVComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                 const TDataStore &dataStore, TdmComModem *callInModem = nullptr);
    ~TQVComModule() override;
    QString UnitName() const override { return QStringLiteral("uQVCom"); }

    void SetRequestAbort(bool value) override;
    void VirtualConnect() override;
    void VirtualDisconnect(bool force) override;
    void GetCallbackInfo(QString &, int &) override {}
    void VirtualFetchArchives(const QStringList &archiveTypes) override;
    void VirtualForceSendConfiguration() override;
    void VirtualFetchConfiguration() override;
    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void VirtualTankSnapshot() override;
    void PrepareTempConfig() override;
    void ZtCommand(QString &code, const QString &item) override;

    // Session.
    void AfterConnect();
    void CheckFragmentLimits();
    int GetStationTimeZone();
    void SetStationTimeZone(int hours);
    bool IsDaylightSavingTime(const QDateTime &t);
    QDateTime StationToLocalTime(int zone, const QDateTime &t);
    QDateTime LocalToStationTime(int zone, const QDateTime &t);
    static QDateTime RuleDate(int year, int month, int week, int weekday, const QTime &time);
    static double HoursBetween(const QDateTime &later, const QDateTime &earlier);
    // The configured security code text read as four digits; throws when it is no number.
    static QString NormaliseSecurityCode(const QString &configured);

    // Configuration and table definitions.
    void GetProgram(bool onlyWhenNoneStored);
    static int ExpectedConfigSize(TNewBinaryExtract &file, int version, int tankCount);
    void ProcessConfiguration(TQVEventType eventType);
    void UpdateFuelProperties();
    void GetTables(bool onlyWhenNoneStored);
    void GetVersionAndAlarmState();

    // Table requests.
    void DefineRequest(quint8 tableNumber);
    quint8 GetTableNumber(const QString &tableName);
    void HoleCollect();
    // A request field's decoded value; an invalid QVariant when the table has no such field.
    QVariant FieldValue(const QString &name, int recordStart, int fieldType = -1);

    // Console answers.
    void CheckTankStatus();
    void CheckSensorStatus();
    void AddAlarm(int deviceCode, int row, int code, const QDateTime &time, bool current, double data);

    // State.
    QByteArray Image; // position 0: last time-zone byte; 1..10000: the image
    int ImageSize = 0;
    bool ImageHeld = false;
    quint16 SecurityCodeValue = 0;
    int LineSpeedInUse = 0;
    QDateTime StationClockAtConnect;
    quint8 CurrentTable = 0;
    int TableRetries = 0;
    QStringList DerivedFieldNames;
    int AlarmRows = 0;
    int ArchiveAlarmItems = 0;
    bool ArchiveWarning = false;
    QString ArchiveWarningText;
    bool CalledIn = false;
    int CodeProbeFail = -1, CodeOverfill = -1, CodeHighWater = -1, CodeProductLow = -1, CodeSensorAlarm = -1;
    int CodeDevice[33] = {};

    TdmComModem *Modem = nullptr;
    std::unique_ptr<TdmBmpCom> Bmp;
    std::unique_ptr<TdmNewQVCom> DataModule;
    std::unique_ptr<TQVBinaryFile> ConfigFile;
    TArchStruct ArchStruct;
    std::unique_ptr<TBmpRequest> Request;

    // Data-store helpers: a property read that fails gives false.
    bool ReadConfig(const QString &object, const QString &index, const QString &property, QString &value);
    QString ReadConfigOr(const QString &object, const QString &index, const QString &property, const QString &fallback = {});
    void WriteConfig(const QString &object, const QString &index, const QString &property, const QString &value);
    void AddValue(const QString &table, const QString &field, const QString &value, int recordNo, int subRecordNo);

    // The error report of text around e, a forced disconnect, and the report raised as fatal.
    [[noreturn]] void FailAndDisconnect(const QString &text, const Exception &e, const QString &routine);

private:
    void wireDriver();
    QByteArray imageBytes() const { return Image.mid(1, ImageSize); }
    std::unique_ptr<TdmComModem> m_ownModem;
    // False when the client's Abort ended the retrieval.
    bool fetchArchiveType(const QString &type, int tankCount);
};

namespace uQVCom {
// Registers the class with the communication manager.
void Register();
}
