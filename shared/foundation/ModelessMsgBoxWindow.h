#pragma once

class QWidget;

// The window side of modModelessMsgBox (the foundation's widget library).
namespace modModelessMsgBox {
// Makes frmModelessMsgbox show the boxes of ModelessMsgBox in a program with a QApplication: it
// waits for the answer in an event loop, so timers, sockets and other windows keep running.
// A program with windows calls it once at its start.
void InstallWindow();

// The program's window that is active (the system's foreground window), or null. Right after a box
// was answered, until the window system has moved the focus, the window that box held.
QWidget *GetForegroundForm();
}
