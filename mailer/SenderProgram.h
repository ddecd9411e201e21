#pragma once
#include <QStringList>

// The e-mail sender process: one clsSenderApi object on the session bus.
//   ombrix_eMS --name <bus name> [--client <client's bus name>]
// A well-known client name stands for the unique name that owns it at start. The process ends when
// its client releases the object or leaves the bus, or when nobody has called within a minute.
namespace SenderProgram {
struct Options {
    bool serve = false;
    bool help = false;
    QString busName;
    QString client;
    QString fault; // why the arguments are refused; empty when they are not
};
Options parse(const QStringList &arguments);
// Runs the sender in the running QApplication; returns the process's exit code. Arguments that ask
// for the usage, or are refused, need no application object.
int run(const QStringList &arguments);
}
