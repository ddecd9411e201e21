// Dbshift: copies an earlier release's database into a new one, or converts the web application's.
#include "ProgramApplication.h"
#include "frmMain.h"

int main(int argc, char *argv[])
{
    ProgramApplication app(argc, argv, QStringLiteral("Dbshift"));
    QApplication::setApplicationDisplayName(QStringLiteral("Dbshift"));
    frmMain window;
    window.show();
    return app.exec();
}
