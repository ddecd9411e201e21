#include "ServerModules.h"
#include "ModemList.h"
#include "unt_CommandParser.h"
#include "uZtCom.h"
#include "uCallbackSupervisor.h"
#include "uHalvixCom.h"
#include "uLQTCom.h"
#include "uNRVCom.h"
#include "uQVCom.h"

namespace ServerModules {
void RegisterAll()
{
    // The console and station modules register here as they join the server.
    unt_CommandParser::Register();
    ModemList::Register();
    uZtCom::Register();
    uNRVCom::Register();
    uHalvixCom::Register();
    uQVCom::Register();
    uLQTCom::Register();
    uCallbackSupervisor::Register();
}
}
