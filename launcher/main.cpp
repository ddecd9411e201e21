// ombrix: the getting-started window, then the site manager.
#include "LauncherStart.h"
#include "Paths.h"
#include "frmIntro.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrix"));
    LauncherStart::Run(Paths::programFolder(), [] {
        frmIntro intro;
        intro.exec();
    });
    return 0;
}
