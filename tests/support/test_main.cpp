// The one main of every test binary: an offscreen QApplication, then GoogleTest.
#include "ModelessMsgBoxWindow.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrix_test"));
    modModelessMsgBox::InstallWindow();
    return RUN_ALL_TESTS();
}
