/*
 * Keeps one program-wide batch of console commands together with its result flags, which callers
 * change through the returned references. InitBatch starts a batch, AddToBatch fills it and Queue
 * hands it to the request engine.
 */
#include "LoadJQXInfo.h"
#include "RequestEngine.h"
#include "RequestType.h"

namespace {
struct BatchState {
    QStringList commands;
    bool done = false;
    bool readUp = false;
    bool refused = false;
    QStringList unanswered;
};

BatchState &state()
{
    static BatchState s;
    return s;
}
}

namespace LoadJQXInfo {
void InitBatch()
{
    // readUp is left out because it follows the life of the read window, not of the batch.
    state().commands.clear();
    state().done = false;
    state().refused = false;
    state().unanswered.clear();
}

void AddToBatch(const QString &command) { state().commands << command; }
int BatchCount() { return int(state().commands.size()); }
QString BatchItem(int i) { return state().commands.value(i - 1); }
// The result flags stay, so they can still be read after the write window has emptied the list.
void ClearBatch() { state().commands.clear(); }
const QStringList &Batch() { return state().commands; }
void Queue(RequestEngine &engine) { engine.addRequestBatch(RequestType::SetupBatch, state().commands); }

bool IsSetCommand(const QString &command) { return command.startsWith(QLatin1Char('S')) || command.startsWith(QLatin1Char('s')); }

bool &bSetupBatchDone() { return state().done; }
bool &bLoadingJQXInfoUp() { return state().readUp; }
bool &bSetCommandRefused() { return state().refused; }
QStringList &UnansweredReads() { return state().unanswered; }
}
