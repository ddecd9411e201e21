#pragma once
#include <QString>

// Where the follow-up set-up requests go: the request queue of the program (the terminal
// program's site window, the poller). A program without a queue sets none: the routines then
// only test the flags and set the gates.
class RequestSink {
public:
    virtual ~RequestSink() = default;
    // Appends the commands of `text` (split at "&&"; "++" closes a batch) for the requester.
    virtual void addRequests(int requester, const QString &text) = 0;
};

namespace dbutil {
// The program's queue (not owned); nullptr for none.
void SetRequestSink(RequestSink *sink);
RequestSink *CurrentRequestSink();

// The requester of the set-up collection, whose letter is "E".
inline constexpr int kSetupRequester = 4;

bool HasTwoWireSensors();
bool HasThreeWireSensors();
bool HasZorvSensors();

// Queue the kind's commands once per collection, when the site has the kind.
void QueueTwoWireSetupRequests();
void QueueThreeWireSetupRequests();
void QueueZorvSetupRequests();
// Open the kind's gate again, then queue.
void ResetTwoWireSetupRequests();
void ResetThreeWireSetupRequests();
void QueueSensorSetupRequests();
// "i72F00", every time.
void QueueZorvProbeRequest();

// The gates, program-wide (false at start).
bool &TwoWireFollowUpQueued();
bool &ThreeWireFollowUpQueued();
bool &ZorvFollowUpQueued();
}
