#pragma once
#include "PollingQueueItem.h"
#include <QByteArray>
#include <QString>

// The link states: requests are framed only in Up.
enum LinkStateCode : int {
    LinkNone = 0,
    LinkModemSetup = 1,
    LinkDialling = 2,
    LinkUp = 3,
    LinkRedialWait = 4,
    LinkFailed = 6,
};

// Every flag and counter of the request engine, each kept once. All start values are those of a
// freshly loaded site window.
struct RequestEngineState {
    // link
    int LinkState = LinkNone;
    bool bTimerStopped = false;
    bool bClosing = false;
    bool bHandlingReceive = false;
    bool bPortReady = false;

    // queue and sending
    int CurrentRequestType = 0;
    bool bRequestInProcess = false;
    bool bPollingItemInProcess = false;
    bool bSendingRequest = false;
    bool bRequeuedRequest = false;
    QByteArray ExpectedEndString;
    bool bCompleteOnEndString = false;
    bool bEndStringCommand = false;
    bool bSetupCollectionDone = false;
    bool bOtherWindowShown = false;
    bool bStillProcessingCommand = false;
    QByteArray LastRequestSent;
    int RequestRetriesLeft = 3;
    bool bStartupPauseDone = false;
    int BatchEndState = 1;
    int RefreshTickCount = 0;
    int SecondsSinceCommandSent = 0;
    int SecondsSinceDataReceived = 0;

    // replies
    QByteArray ReplyBuffer;
    bool AddingToResponse = false;
    bool bUnknownCommand = false;
    QByteArray LastManualTestReply;
    bool bOfferChartPending = false;
    QString SetupListLastCommand;
    bool bModelCheckPending = false;

    // failures
    bool bCommAlarm = false;
    int ReplyTimeoutCount = 0;
    int TimeoutRedialCount = 0;
    int RedialCount = 0;
    int RedialWaitTicks = 0;
    bool bBoxFirstReplyWatch = false;
    int BoxFirstReplyCount = 0;
    bool bModelCheckFoundM5 = false;
    bool bModelCheckFoundM8 = false;

    // polling pass
    PollingQueueItem CurrentPollingItem;
    QString CustomCommandFile;
};
