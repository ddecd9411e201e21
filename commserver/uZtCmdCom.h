#pragma once
#include "uCmdCom.h"
#include <memory>

class TCommandParser;
class TZtTextInterface;

// The console command set: the clock, the version and the console kind, each command retried
// until a reply passes the checksum.
class TZtCmdCom : public TCmdCom {
    Q_OBJECT
public:
    // textInterface must be a TZtTextInterface.
    TZtCmdCom(TComModule *owner, QObject *textInterface, QObject *stationData);
    ~TZtCmdCom() override;

    QDateTime GetClock() override;
    void SetClock(const QDateTime &value) override;
    void GetVersion(QString &version) override;
    void GetConfig() override {}
    void SendConfig() override {}
    void FetchArchives(const QStringList &) override {}
    void FetchArchivesByEntry(const QStringList &) override {}
    void GetCallbackID(QString &) override {}
    int GetNumTanks() override { return 8; }
    void RetryCommand(const QString &prefix, const QString &command, const QString &description, QString &reply) override;

    // Detects the kind from the "A80" reply: 3 (200), 1 (250), 2 (350), else 0.
    int GetConsoleKind();
    int ConsoleKind();
    TCommandParser *GetParser();
    // "yymmddhhnn" with the two-digit-year rule; an invalid value when the text is not one.
    static QDateTime ReadConsoleDate(const QString &text);

    int Kind = 0;
    QString Prefix;
    TZtTextInterface *Interface = nullptr;

private:
    std::unique_ptr<TCommandParser> m_parser;
};
