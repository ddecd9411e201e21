#pragma once

// Registers the communication module classes that this build of the server holds with the
// manager's class registry (a type whose class is missing fails to connect with -1).
namespace ServerModules {
void RegisterAll();
}
