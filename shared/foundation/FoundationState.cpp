/*
 * Clears overrides module by module; the null handler removes a substitute for the message box.
 */
#include "FoundationState.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"

namespace foundation {
void ResetState()
{
    Clock::reset();
    OmbrixADODB::resetHooks();
    modErrorLog::resetHooks();
    modModelessMsgBox::setHandler(nullptr);
}
}
