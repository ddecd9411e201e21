#pragma once
#include <QStringList>

// The server process: its command line, the bus name, the one object and its lifetime.
//   TrellonServerEx --name <bus name> [--client <client's bus name>]
//   TrellonServerEx /regserver | /unregserver   (also -regserver, --regserver ...)
// A well-known client name stands for the unique name that owns it at start; the server refuses to
// start when it has no owner. It serves one client object and ends when that client releases it or leaves the bus, when the
// halt timer fires after a failed Connect, when no client has called within a minute, or on SIGTERM or
// SIGINT: then the task under way ends first (ServerStop), the station's link is closed as
// Disconnect closes it, and the exit code is 0.
namespace ServerProgram {
struct Options {
    enum Action { Serve, Register, Unregister, Usage, Help } action = Usage;
    QString busName;
    QString client;
    QString fault; // why the arguments are refused (action Usage)
};
Options parse(const QStringList &arguments);
// Runs the server in the running QCoreApplication; returns the process's exit code.
int run(const QStringList &arguments);
}
