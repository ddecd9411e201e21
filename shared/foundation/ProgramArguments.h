#pragma once
#include <QStringList>

// A program's command line as it was started. A window platform takes some options for itself
// when the application object is made (xcb: --name, --display, ...) and removes them from argv,
// so a program that parses options reads them here, before the application object exists.
namespace ProgramArguments {
// Every argument, the program's own path first, decoded as the application object would.
QStringList of(int argc, char **argv);
}
