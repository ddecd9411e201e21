#pragma once
#include <QString>

// Which window platform a program with windows runs on, chosen once before its application object
// exists: with QT_QPA_PLATFORM set, that; else the display it finds (Wayland, else X), offscreen when
// that display cannot be reached; offscreen without any display (DISPLAY and WAYLAND_DISPLAY unset).
namespace DisplayPlatform {
// Before the QApplication is made.
void choose();
// After: true when the program runs offscreen. When it does and QT_QPA_PLATFORM did not ask for it,
// `program` says so on standard error, once, with why.
bool sayWhenOffscreen(const QString &program);
}
