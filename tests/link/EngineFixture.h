#pragma once
#include "RepliesState.h"
#include "FakeLink.h"
#include "OmbrixFixture.h"
#include "RequestEngine.h"
#include "RequestEngineHost.h"
#include <QStringList>
#include <memory>

// Records every call the engine makes of its host.
class RecordingHost : public RequestEngineHost {
public:
    void printListBoxText(const QString &line) override { lines << line; }
    void setStatus(const QString &text) override { status = text; }
    bool isWindowVisible(EngineWindow w) const override { return !closedWindows.contains(int(w)); }
    void consoleResponse(const QByteArray &reply) override;
    void terminalLine(const QString &line) override { terminal << line; }
    void reportLine(const QString &line) override { reports << line; }
    void batchReceivedResponse(bool) override { ++batchReplies; }
    void batchCommError(bool) override { ++batchErrors; }
    void queueSetupCollectionRequests() override { ++setupQueued; }
    void showStillProcessing(int maximum) override { waitMaximum = maximum; waitUp = true; }
    void raiseStillProcessingMaximum() override { ++waitMaximum; }
    void advanceStillProcessing() override { ++waitValue; }
    void closeStillProcessing() override { waitUp = false; }
    void pause(int ms) override { pauses << ms; }
    void stopTimer() override { ++timerStops; }
    void endProgram() override { ++programEnds; }
    void sendRefused() override { ++sendRefusals; }

    QStringList lines, terminal, reports;
    QString status;
    QList<int> closedWindows;
    QList<int> pauses;
    QByteArrayList consoleReplies;
    std::function<void(const QByteArray &)> onConsoleResponse;
    int batchReplies = 0, batchErrors = 0, setupQueued = 0, timerStops = 0, programEnds = 0, sendRefusals = 0;
    int waitMaximum = 0, waitValue = 0;
    bool waitUp = false;
};

// A site (70, label "Alpha") with tanks 1 and 2, an engine on a fake link that is up.
class EngineTest : public OmbrixTest {
protected:
    static constexpr qint32 kSite = 70;
    void SetUp() override;
    void TearDown() override;
    void resetProgramState() override { replies::ResetState(); }
    // Lets the fake link's answers out.
    void settle();
    // Opens the link: the first tick connects.
    void linkUp();
    // Queues and lets the answers in.
    void run(int requestType, const QString &commands);
    void ticks(int n);
    // [Alarm Data] rows of category 99 as "type" texts.
    QStringList commAlarms();
    QString traceText();

    RecordingHost host;
    FakeLink *link = nullptr;
    std::unique_ptr<RequestEngine> engine;
};
