#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The inbound-call members of the main window, shared by the session, the modem line and the
// TCP listener (one call at a time). The site of the call and the tree request live in
// SiteManagerState (nDialInSiteId, DialInSiteID, bRebuildSiteTree).
struct DialInState {
    qint32 nDialInLinkType = 0;       // 0 modem (comDialIn), 1 socket (wskTCPComm)
    bool bDialInCallUp = false;       // received text goes to the reply assembly
    qint16 nDialInStep = 0;           // 0 idle, 1..79 request steps, 80/81 end, 32000/32001 unknown site
    bool bDialInSiteEmailSet = false; // the calling site is set up for alarm e-mail
    qint16 nDialInStepRepeats = 0;    // header requests repeated in this call
    qint32 nDialInSilenceSeconds = 0; // since the last request or received text
    qint16 nDialInReplyState = 0;     // 2 awaiting a reply, 3 reply complete or given up
    QByteArray sDialInReply;          // reply text collected so far
    bool bAssemblingReply = false;    // re-entry guard of the assembly
    QByteArray sPendingDialInData;    // text that arrived while assembling

    bool bDialInAnswering = false;    // the line rang: modem results are watched for a connect
    bool bModemInitialising = false;  // the modem's initialisation dialogue runs
    qint16 nModemInitRetries = 0;     // "ATV0" retries left

    QString sCaller;                  // who is on the line, for the log: an address, the modem

    bool bJQXRelayActive = false;     // the socket carries a relay call for the web application
    bool bParsingAlarmQueue = false;  // the web application's alarm queue uses the status box
    QByteArray sPrevTCPData, sLastTCPData;

    // Per call: the header lines (bits 1..4) the caller answered, whether they named a known site,
    // and whether the call's end already armed the alarm forwarding.
    int nHeadersReceived = 0;
    bool bCallerIdentified = false;
    bool bCallHungUp = false;
    // Per call: seconds since it came up, and since the last request went out or a reply was
    // complete and intact (a peer that trickles bytes or answers with broken replies keeps the
    // silence count low, not these).
    qint32 nCallSeconds = 0;
    qint32 nSecondsWithoutReply = 0;
    // A reply broke its bound: what arrives is dropped until the next tick ends the call.
    bool bDropPending = false;
};
