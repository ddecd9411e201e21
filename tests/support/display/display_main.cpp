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
    // The screen's size: 1280x900, or OMBRIX_TEST_SCREEN ("1024x768").
    QSize size(1280, 900);
    if (const QStringList wh = qEnvironmentVariable("OMBRIX_TEST_SCREEN").split(QLatin1Char('x')); wh.size() == 2)
        size = QSize(wh.at(0).toInt(), wh.at(1).toInt()).expandedTo(QSize(640, 480));
    if (server.start(&why, &absent, size) && server.startWindowManager(&why)) {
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
