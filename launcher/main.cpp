// ombrix: the getting-started window, then the site manager.
#include "ModelessMsgBoxWindow.h"
#include "LauncherStart.h"
#include "Paths.h"
#include "frmIntro.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    modModelessMsgBox::InstallWindow();
    QApplication::setApplicationName(QStringLiteral("ombrix"));
    LauncherStart::Run(Paths::programFolder(), [] {
        frmIntro intro;
        intro.exec();
    });
    return 0;
}
