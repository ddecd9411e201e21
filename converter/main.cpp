// Dbshift: copies an earlier release's database into a new one, or converts the web application's.
#include "PlatformNotices.h"
#include "ProgramApplication.h"
#include "ProgramArguments.h"
#include "frmMain.h"
#include <cstdio>

namespace {
const char *kUsage =
    "Usage: Dbshift\n"
    "\n"
    "The database converter of the Ombrix suite: in its window, name the old database (an earlier\n"
    "release's database, an SQLite or Access file) and the new one (a database of this release, made\n"
    "by ombrix_setupdb), and press Convert: the old rows are copied into the new database in one\n"
    "transaction, which is kept only when every step succeeded. It is worked in its window only, so\n"
    "it needs a display; it takes no arguments.\n"
    "\n"
    "  --help  show this text\n"
    "\n"
    "Exit status: 0 the window was closed; 1 no display (nothing is converted); 2 a usage error.\n";
}

int main(int argc, char *argv[])
{
    if (const int status = ProgramArguments::noArgumentsDoor(QStringLiteral("Dbshift"), argc, argv, kUsage); status >= 0)
        return status;
    PlatformNotices::quiet();
    ProgramApplication app(argc, argv, QStringLiteral("Dbshift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dbshift"));
    frmMain window;
    if (app.offscreen()) {
        // Nobody could press a button: what the window would say goes to standard error, and it ends.
        if (const QString status = window.statusText(); !status.isEmpty())
            std::fprintf(stderr, "Dbshift: %s\n", qPrintable(status));
        std::fputs("Dbshift: the converter is worked in its window, which needs a display (DISPLAY or "
                   "WAYLAND_DISPLAY): nothing converted.\n", stderr);
        return 1;
    }
    window.show();
    return app.exec();
}
