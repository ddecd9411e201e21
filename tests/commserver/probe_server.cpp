// The server program with the tests' stand-in station module under the QV module's class name.
// With OMBRIX_PROBE_REPLIES=definitions its console answers come from the definition rows of the
// data source "Trellon" (the server's own reply builder) instead of the probe's plain echo.
#include "ProbeComModule.h"
#include "ServerModules.h"
#include "ServerProgram.h"
#include "ServerStop.h"

int main(int argc, char **argv)
{
    ServerStop::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TrellonServerEx"));
    ServerModules::RegisterAll();
    ProbeComModule::Register(QStringLiteral("TQVComModule"));
    if (qEnvironmentVariable("OMBRIX_PROBE_REPLIES") != QLatin1String("definitions"))
        ProbeReplyBuilder::Install();
    ProbeComModule::exerciseDefinitions = true;
    return ServerProgram::run(app.arguments());
}
