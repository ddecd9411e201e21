#pragma once
#include "uCmdCom.h"
#include "uNRVData.h"
#include <memory>

class INRVLineSide;
class TdmNRVCom;
class TNRVTextInterface;
class TStatComModule;

// The NRV command set: an operation names an action of ActionDef; the definition tables give its
// commands for the station's model version; each command goes to every object of its scope and
// each reply becomes a data object of its response type. Only the setup-mode, clock, date and
// daylight commands are literal.
class TNRVCmdCom : public TCmdCom {
    Q_OBJECT
public:
    TNRVCmdCom(TStatComModule *owner, TNRVTextInterface *textInterface, TdmNRVCom *dataModule, int statDefNo);
    ~TNRVCmdCom() override;

    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void GetVersion(QString &version) override;
    void GetConfig() override;
    void SendConfig() override;
    void FetchArchives(const QStringList &archiveTypes) override;
    void FetchArchivesByEntry(const QStringList &archiveTypes) override;
    void TankSnapshot() override { FetchArchives({QStringLiteral("Inventory")}); }
    int GetNumTanks() override;
    void GetCallbackID(QString &id) override;
    void SendCommand(const QString &command, QString &reply) override;
    void CalculateCRC(const QString &text, QString &crc) override;
    void GetActionCommand602(QString &reply) override;
    void GetHeader1(QString &text) override { text = header(1); }
    void GetHeader2(QString &text) override { text = header(2); }
    void GetHeader3(QString &text) override { text = header(3); }
    void GetHeader4(QString &text) override { text = header(4); }
    void GetActionCommands(const QString &task, QStringList &commands) override;
    void RetryCommand(const QString &code, const QString &command, const QString &description, QString &reply) override;

    // The result lists of the product-label and tank-diameter actions; EComAbort on failure.
    virtual TNRVResults TankProductLabels();
    TNRVResults TankDiameters();
    // objects: nullptr for the scope of each command.
    TNRVResults PerformNRVAction(const QStringList &commands, const QList<int> *objects, bool write);
    QList<int> GetScopeObjects(int scope, const QString &responseType);

    bool GetDaylight();
    void SetDaylight(bool on);
    void TestPumps();
    void ResetAlarms();
    void EnterSetupMode();
    void ExitSetupMode();
    void SetLineClock();
    void SetLineDaylight(bool on);
    void EnterTransparentMode();
    void ExitTransparentMode();
    void GetLineConfig();
    // The line side's configuration and archives, stored.
    void GetLineArchives();
    void SendLineConfig() {}
    bool IsZtBasicMode();
    bool IsStuckInTransparentMode();

    QString LastSetupReply;

protected:
    // The class name that the error tags carry.
    virtual QString TagName() const { return QStringLiteral("NRVCmdCom"); }
    TNRVResults action(const QString &task, bool write = false);
    QString tag(const QString &routine, bool twoBlanks = false) const;

private:
    QString header(int n);
    QString code() const;
    QString storedVersion() const;
    void withTransparentMode(const std::function<void(INRVLineSide &)> &work);
    TNRVTextInterface *m_text;
    TdmNRVCom *m_data;
    TStatComModule *m_station;
    int m_statDefNo;
    std::unique_ptr<INRVLineSide> m_lineSide;
};
