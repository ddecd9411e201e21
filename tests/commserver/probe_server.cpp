// The server program with the tests' stand-in station module under the QV module's class name.
#include "ProbeComModule.h"
#include "ServerModules.h"
#include "ServerProgram.h"
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TrellonServerEx"));
    ServerModules::RegisterAll();
    ProbeComModule::Register(QStringLiteral("TQVComModule"));
    ProbeReplyBuilder::Install();
    ProbeComModule::exerciseDefinitions = true;
    return ServerProgram::run(app.arguments());
}
