/*
 * Settles once per process whether the engine's sandbox is off: a variable that is already set
 * decides, with 0 meaning on; otherwise only root turns it off.
 */
#include "WebEngineSandbox.h"
#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace WebEngineSandbox {
namespace {
const char kDisable[] = "QTWEBENGINE_DISABLE_SANDBOX";
}

bool configure()
{
    static const bool off = [] {
        if (qEnvironmentVariableIsSet(kDisable)) return qgetenv(kDisable) != "0";
        if (geteuid() != 0) return false;
        qputenv(kDisable, "1");
        std::fputs("Web pages: running as root, Qt WebEngine's sandbox is off.\n", stderr);
        return true;
    }();
    return off;
}
}
