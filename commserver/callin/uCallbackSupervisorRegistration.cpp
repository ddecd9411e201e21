/*
 * Makes the callback supervisor available to the COM server through a factory that wraps a new one
 * in an adapter for the form passed in. A guarded pointer beside it lets other code reach the
 * newest supervisor without owning it.
 */
#include "CoTrellonServerExIntf.h"
#include "IEventSink.h"
#include "TrellonServerExMain.h"
#include "uCallbackSupervisor.h"
#include <QPointer>

namespace {
// Turns null by itself once the supervisor is deleted, so callers of current() must be ready for
// null.
QPointer<TCallbackSupervisor> g_current;

// The supervisor as the COM class drives it: the resource is the answering modem's name.
class TSupervisorAdapter : public ICallbackSupervisor {
public:
    explicit TSupervisorAdapter(TfrmTrellonServerEx &form) : Supervisor(new TCallbackSupervisor(nullptr, form.DataStore))
    {
        g_current = Supervisor.get();
    }
    void Start(const QString &commResource, int equipmentType) override { Supervisor->WaitForCall(commResource, equipmentType); }
    bool Stop() override
    {
        try {
            Supervisor->StopWaiting();
            return true;
        } catch (...) {
            return false;
        }
    }
    std::unique_ptr<TCallbackSupervisor> Supervisor;
};
}

namespace uCallbackSupervisor {
TCallbackSupervisor *current() { return g_current.data(); }

void Register()
{
    CallbackSupervisors::setFactory([](TfrmTrellonServerEx &form) -> std::unique_ptr<ICallbackSupervisor> {
        return std::make_unique<TSupervisorAdapter>(form);
    });
}
}
