#include "ServerModules.h"

namespace ServerModules {
void RegisterAll()
{
    // The console and station modules register here as they join the server.
}
}
