/*
 * Picks Qt's platform plugin from the environment and reports once on standard error when the
 * program ends up offscreen. choose() must run before the QGuiApplication is constructed, which
 * reads QT_QPA_PLATFORM; sayWhenOffscreen() needs that application and relies on the choice
 * remembered here.
 */
#include "DisplayPlatform.h"
#include <QGuiApplication>
#include <cstdio>

namespace {
enum class Chosen { ByUser, Display, NoDisplay };
Chosen g_chosen = Chosen::ByUser;
bool g_said = false;
}

namespace DisplayPlatform {
void choose()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        g_chosen = Chosen::ByUser;
        return;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Qt tries the list in order, so offscreen is reached only when the plugins before it fail
        // to start.
        qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
        g_chosen = Chosen::Display;
    } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
        g_chosen = Chosen::Display;
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_chosen = Chosen::NoDisplay;
    }
}

bool sayWhenOffscreen(const QString &program)
{
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // A platform set by the user brings no message, but the result still tells the caller it is
    // offscreen.
    if (!offscreen || g_chosen == Chosen::ByUser || g_said)
        return offscreen;
    g_said = true;
    const QString why = g_chosen == Chosen::NoDisplay
        ? QStringLiteral("no display (DISPLAY and WAYLAND_DISPLAY unset)")
        : QStringLiteral("the display %1 cannot be reached")
              .arg(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? qEnvironmentVariable("DISPLAY")
                                                                  : qEnvironmentVariable("WAYLAND_DISPLAY"));
    std::fprintf(stderr, "%s: %s: runs offscreen; its messages go to standard error\n", qPrintable(program), qPrintable(why));
    std::fflush(stderr);
    return offscreen;
}
}
