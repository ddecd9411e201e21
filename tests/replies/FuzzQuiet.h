#pragma once
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>

// What every reply fuzz target sets up first: the application object, and failures that stay
// quick and silent (no pauses, nobody to answer a message box).
inline void StartQuietFuzzing(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    OmbrixADODB::setPauseFunction([](int) {});
    modErrorLog::setPauseFunction([](int) {});
    modModelessMsgBox::setHandler([](const QString &, int style, const QString &) {
        return modModelessMsgBox::defaultResult(style);
    });
}
