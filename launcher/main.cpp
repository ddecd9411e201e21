// ombrix: the getting-started window, then the site manager.
#include "LauncherStart.h"
#include "Paths.h"
#include "frmIntro.h"
#include "ProgramApplication.h"

int main(int argc, char *argv[])
{
    ProgramApplication app(argc, argv, QStringLiteral("ombrix"));
    LauncherStart::Run(Paths::programFolder(), [] {
        frmIntro intro;
        intro.exec();
    });
    return 0;
}
