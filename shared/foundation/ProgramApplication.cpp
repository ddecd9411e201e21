/*
 * Sets up a windowed program in an order that matters: the platform before Qt starts, then name
 * and placement, then how message boxes are shown.
 */
#include "ProgramApplication.h"
#include "DisplayPlatform.h"
#include "ModelessMsgBoxWindow.h"
#include "WindowPlacement.h"
#include "modModelessMsgBox.h"
#include <cstdio>

namespace {
// Runs while the base class's argument is evaluated, so the choice precedes QApplication's
// constructor, and hands on the same argc by reference, which QApplication requires.
int &chosen(int &argc)
{
    DisplayPlatform::choose();
    return argc;
}
}

ProgramApplication::ProgramApplication(int &argc, char **argv, const QString &name, Boxes boxes)
    : QApplication(chosen(argc), argv)
{
    setApplicationName(name);
    m_offscreen = DisplayPlatform::sayWhenOffscreen(name);
    if (!m_offscreen)
        WindowPlacement::watchAll();
    if (boxes != BoxWindow)
        return;
    if (!m_offscreen) {
        modModelessMsgBox::InstallWindow();
        return;
    }
    modModelessMsgBox::setPresenter([name](const QString &prompt, int style, const QString &title) {
        std::fprintf(stderr, "%s: %s%s%s\n", qPrintable(name), qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(prompt));
        std::fflush(stderr);
        return modModelessMsgBox::defaultResult(style);
    });
}
