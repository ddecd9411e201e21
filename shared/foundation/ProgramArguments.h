#pragma once
#include <QStringList>

// A program's command line as it was started, and the checks at its door. A window platform takes
// some options for itself when the application object is made (xcb: --name, --display, ...) and
// removes them from argv, so a program that parses options reads them here, before the application
// object exists.
namespace ProgramArguments {
// Every argument, the program's own path first, decoded as the application object would.
QStringList of(int argc, char **argv);
// The arguments without Qt's own window options (-platform NAME, -style NAME, -reverse, ...), which
// the application object takes: what is left is the program's.
QStringList withoutQtOptions(const QStringList &args);
// True when the arguments ask for the usage: --help or -h.
bool asksHelp(const QStringList &args);
// An argument that is an option (it begins with "--", or with "-" and a letter) and none of
// `known`; empty when there is none.
QString unknownOption(const QStringList &args, const QStringList &known = {});
// Why the arguments of a program that takes one site id are refused ("unknown option ...", "no site
// id given", "... is not a site id"), `id` being what they gave (0 or less: none); empty when not.
QString siteIdRefusal(const QStringList &args, qint64 id);
// The usage on standard output; returns 0.
int showHelp(const char *usage);
// For a program that takes no arguments: the usage error of the first one ("unknown option ..." or
// "it takes no argument (...)"), status 2; 0 when there is none.
int refuseAny(const QString &program, const QStringList &args, const char *usage);
// The door of a program that takes no arguments, before its application object exists: the usage
// for --help (0), the usage error of any argument (2), or -1 when the program goes on.
int noArgumentsDoor(const QString &program, int argc, char **argv, const char *usage);
// "<program>: <reason>", then the usage's first line and where the rest is, on standard error;
// returns 2, the exit status of a usage error.
int usageError(const QString &program, const QString &reason, const char *usage);
}
