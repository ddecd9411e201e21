#pragma once
#include "uLQTRecords.h"
#include <QByteArray>
#include <QDateTime>
#include <functional>

class TStatComModule;

// The one-letter commands of an LQT monitor and the retries around them. Commands go out through
// a line sender (the LQT text interface, or the NRV one in transparent mode); the printed replies
// go to the model's parser. Progress is reported through the owning station module.
class TLQTCmdCom {
public:
    using LineSender = std::function<void(const QByteArray &line, QByteArray &reply)>;
    TLQTCmdCom(TStatComModule *owner, LineSender sender);
    virtual ~TLQTCmdCom();

    virtual QDateTime GetClock();
    // Always sets the station to the computer's clock.
    virtual void SetClock(const QDateTime &value);
    virtual bool GetAutoDSM();
    virtual void SetAutoDSM(bool on);
    virtual int GetStatus();
    virtual QString GetVersion();
    virtual void GetConfig(TLQTConfig &config);
    virtual void GetArchives(TLQTArchives &archives);
    void ExitStation();
    void ResetAlarms();

    QString LastResponse;

protected:
    void send(const QByteArray &text);
    void status(int number);
    void status(const QString &text);
    void retried(QString &errors);
    void repeatUntil(const QByteArray &command, const QString &success, const QString &failure);
    TStatComModule *m_owner;

private:
    LineSender m_sender;
};

class TLQT2000CmdCom : public TLQTCmdCom {
public:
    using TLQTCmdCom::TLQTCmdCom;
    void GetConfig(TLQTConfig &config) override;
    void GetArchives(TLQTArchives &archives) override;
};

class TLQT3000CmdCom : public TLQTCmdCom {
public:
    using TLQTCmdCom::TLQTCmdCom;
    void GetConfig(TLQTConfig &config) override;
    void GetArchives(TLQTArchives &archives) override;
};

class TLQT4000CmdCom : public TLQTCmdCom {
public:
    using TLQTCmdCom::TLQTCmdCom;
    void GetConfig(TLQTConfig &config) override;
    void GetArchives(TLQTArchives &archives) override;
    void TestPumps();
};
