// TrellonServerEx: the communication server. One process serves one client object on the
// session bus under the name its client passes (see ServerProgram.h).
#include "ServerProgram.h"
#include "ServerModules.h"
#include "ServerStop.h"
#include "StopSignal.h"

int main(int argc, char **argv)
{
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and end the server in order
    ServerStop::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TrellonServerEx"));
    ServerModules::RegisterAll();
    return ServerProgram::run(app.arguments());
}
