#pragma once
#include <QVariantList>

// The client's event sink, as the server sees it: an event is invoked by its dispatch id with every
// argument by reference (the last one the ReturnCode) and returns once the client's handler has
// returned, with the arguments as the handler left them.
class IEventSink {
public:
    virtual ~IEventSink() = default;
    virtual void Invoke(int dispid, QVariantList &args) = 0;
};

// The supervisor of calls coming in, as the COM class drives it (its unit installs a factory).
class ICallbackSupervisor {
public:
    virtual ~ICallbackSupervisor() = default;
    // Throws when listening cannot start.
    virtual void Start(const QString &commResource, int equipmentType) = 0;
    // False when stopping failed (the caller retries).
    virtual bool Stop() = 0;
};
