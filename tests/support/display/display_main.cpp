// The main of a display test binary: a private X server with a window manager, an application on
// it with the real message box window (no handler), then GoogleTest.
#include "ModelessMsgBoxWindow.h"
#include "RealDisplay.h"
#include "WindowPlacement.h"
#include "XServerProcess.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    XServerProcess server; // outlives the application
    QString why;
    bool absent = false;
    if (server.start(&why, &absent, QSize(1280, 900)) && server.startWindowManager(&why)) {
        qputenv("DISPLAY", server.display().toLocal8Bit());
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("QT_QPA_PLATFORM", "xcb");
        RealDisplay::setUp(server.display());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        RealDisplay::setMissing(why, absent);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrix_test"));
    WindowPlacement::watchAll(); // as every program on a display
    modModelessMsgBox::InstallWindow();
    return RUN_ALL_TESTS();
}
