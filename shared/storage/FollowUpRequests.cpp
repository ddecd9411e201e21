/*
 * Queues follow-up set-up commands for the sensor kinds the current site has, each kind once until
 * its gate is reopened. The queue routines pass a site flag, a gate and a command text to
 * queueOnce, which hands the text to the sink and closes the gate. The two reset routines open
 * their gate first, so their kind is asked for again.
 */
#include "FollowUpRequests.h"
#include "SiteSetupRecord.h"

namespace {
RequestSink *g_sink = nullptr;

void queue(const char *text)
{
    if (g_sink)
        g_sink->addRequests(dbutil::kSetupRequester, QString::fromLatin1(text));
}

// The gate closes even when no sink is set, so a sink set later gets nothing for that kind until
// the gate is opened again.
void queueOnce(bool has, bool &gate, const char *text)
{
    if (!has || gate)
        return;
    queue(text);
    gate = true;
}
}

namespace dbutil {
void SetRequestSink(RequestSink *sink) { g_sink = sink; }
RequestSink *CurrentRequestSink() { return g_sink; }

bool &TwoWireFollowUpQueued()
{
    static bool gate = false;
    return gate;
}
bool &ThreeWireFollowUpQueued()
{
    static bool gate = false;
    return gate;
}
bool &ZorvFollowUpQueued()
{
    static bool gate = false;
    return gate;
}

bool HasTwoWireSensors() { return CurrentSite().TwoWire != 0; }
bool HasThreeWireSensors() { return CurrentSite().ThreeWire != 0; }
bool HasZorvSensors() { return CurrentSite().Zorv != 0; }

void QueueTwoWireSetupRequests() { queueOnce(HasTwoWireSensors(), TwoWireFollowUpQueued(), "i34100&&i74100&&i74200"); }
void QueueThreeWireSetupRequests()
{
    queueOnce(HasThreeWireSensors(), ThreeWireFollowUpQueued(), "i34600&&i74600&&i74700");
}
void QueueZorvSetupRequests() { queueOnce(HasZorvSensors(), ZorvFollowUpQueued(), "i72E00&&i31B00"); }

void ResetTwoWireSetupRequests()
{
    TwoWireFollowUpQueued() = false;
    QueueTwoWireSetupRequests();
}

void ResetThreeWireSetupRequests()
{
    ThreeWireFollowUpQueued() = false;
    QueueThreeWireSetupRequests();
}

// Reopens only the two-wire and three-wire gates; the Zorv gate keeps its state.
void QueueSensorSetupRequests()
{
    ResetTwoWireSetupRequests();
    ResetThreeWireSetupRequests();
}

void QueueZorvProbeRequest() { queue("i72F00"); }
}
