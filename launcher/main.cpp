// ombrix: the getting-started window, then the site manager.
#include "LauncherStart.h"
#include "Paths.h"
#include "PlatformNotices.h"
#include "ProgramApplication.h"
#include "ProgramArguments.h"
#include "frmIntro.h"
#include <cstdio>

namespace {
const char *kUsage =
    "Usage: ombrix\n"
    "\n"
    "The launcher of the Ombrix suite: shows the getting-started window (until \"Don't show this\n"
    "again\" is ticked), then starts the site manager ombrix_s from its own folder and ends. Without a\n"
    "display the window is not shown (as if closed with OK) and the site manager is started. It\n"
    "takes no arguments.\n"
    "\n"
    "  --help  show this text\n"
    "\n"
    "Exit status: 0 the site manager was started; 1 it could not be started; 2 a usage error.\n";
}

int main(int argc, char *argv[])
{
    // A status of 0 or more ends the program before the application object is made; a negative one
    // means there is nothing to answer and the start goes on.
    if (const int status = ProgramArguments::noArgumentsDoor(QStringLiteral("ombrix"), argc, argv, kUsage); status >= 0)
        return status;
    PlatformNotices::quiet();
    ProgramApplication app(argc, argv, QStringLiteral("ombrix"));
    const bool offscreen = app.offscreen();
    // Run calls this at most once, after the language step and before the site manager is started.
    const bool started = LauncherStart::Run(Paths::programFolder(), [offscreen] {
        if (offscreen) {
            // Nobody could close it: its default, OK without the tick, and it is shown next time.
            std::fputs("ombrix: the getting-started window is not shown without a display (as if closed "
                       "with OK); the site manager is started\n", stderr);
            // No dialog means that done does not run, so ShowIntro keeps the "1" that
            // ShouldShowIntro found or wrote.
            return;
        }
        // Built only now, when the application exists and the language is settled; exec blocks, so
        // the site manager waits until the window is closed.
        frmIntro intro;
        intro.exec();
    });
    return started ? 0 : 1;
}
