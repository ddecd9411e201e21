// Dbshift: copies an earlier release's database into a new one, or converts the web application's.
#include "ModelessMsgBoxWindow.h"
#include "frmMain.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    modModelessMsgBox::InstallWindow();
    QApplication::setApplicationName(QStringLiteral("Dbshift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dbshift"));
    frmMain window;
    window.show();
    return app.exec();
}
