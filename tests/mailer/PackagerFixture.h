#pragma once
#include "IEmailProcessor.h"
#include "MailerWorld.h"
#include "OmbrixFixture.h"
#include "clsSenderApi.h"
#include <QList>
#include <memory>

// The sending window replaced, to inject what a transport does: it keeps what it is handed, can
// refuse, and reports each result only when the test says so (done()).
class ScriptedProcessor : public IEmailProcessor {
public:
    struct Handed {
        qint32 msgId;
        QList<clsRecepientListInfo> recipients;
        QList<clsAlarmListInfo> alarms;
        MessageHeaderRecord header;
        MessageGroupRecord groups;
    };
    explicit ScriptedProcessor(MessageDone d) : done(std::move(d)) {}
    bool SendMessage(qint32 msgId, const collRecepientListInfo &recipients, const collAlarmListInfo &alarms,
                     const MessageHeaderRecord &header, const MessageGroupRecord &groups) override;
    bool TestServer(const QString &, qint32) override { return testServerAnswer; }
    QString GetLastESMTPErrorMsg() const override { return lastError; }

    MessageDone done;
    QList<Handed> handed;
    int refusals = 0;           // so many hand-overs are refused (busy) before one is taken
    int answerAtOnce = -1;      // >= 0: this result is reported before SendMessage returns
    bool testServerAnswer = false;
    QString lastError;
};

// The sender in this process with its packaging installed, on the test's database, its windows
// offscreen. useScripted: the scripted window, else the real transport.
class PackagerTest : public OmbrixTest {
protected:
    bool useScripted = true;
    void SetUp() override;
    void TearDown() override;
    // Writes "Email" settings and reloads them as a client's lock and release do.
    void setOption(const QString &name, const QString &value);
    void push(const MailDocuments::AlarmEvents &events);
    void packagingRun();
    QStringList logLines() const;
    // The standard world: root 2 > group 5 > group 17 > site 12; alarm kind (02, 05) "Overfill";
    // alarm group "High" paired at group 5 with "Ops" (two members).
    void standardWorld();
    QVariant field(qint64 msgId, const QString &column);
    qint64 lastMsgId();

    std::unique_ptr<clsSenderApi> api;
    ScriptedProcessor *scripted = nullptr;
};
