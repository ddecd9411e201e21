// Dbshift: copies an earlier release's database into a new one, or converts the web application's.
#include "frmMain.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dbshift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dbshift"));
    frmMain window;
    window.show();
    return app.exec();
}
