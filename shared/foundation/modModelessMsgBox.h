#pragma once
#include <QString>
#include <functional>

// The suite's message box: modeless, the program's other events keep running while it waits.
namespace modModelessMsgBox {
// Style bits: buttons (style & 7) 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No;
// icon (style & 112) 16 stop, 32 question, 48 exclamation, 64 info;
// default button 256 second, 512 third. Results: 1 OK, 2 Cancel, 6 Yes, 7 No.
enum Result { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Shows a new box and returns the code of the clicked button. With a handler set, the handler
// answers; otherwise the window that the program installed (frmModelessMsgbox, see
// ModelessMsgBoxWindow.h) shows it; a program without windows writes the text to standard error
// and takes the default.
int ModelessMsgBox(const QString &prompt, int style, const QString &title = QString());

// Who answers: tests script it. Without one, the window (or standard error) answers.
using Handler = std::function<int(const QString &prompt, int style, const QString &title)>;
void setHandler(Handler handler);
Handler handler();

// The window that shows boxes, installed by the widget library; it returns -1 when it cannot show
// one here (no QApplication, or not its thread), and standard error answers instead.
void setPresenter(Handler presenter);

// The code of the button the style makes the default.
int defaultResult(int style);
// The answer that changes nothing, given to a box when the program is asked to stop: Cancel where
// the box has it, else No, else OK.
int stopResult(int style);
// Writes the box to standard error as "<program>: <title>: <prompt>".
void writeToStandardError(const QString &prompt, const QString &title);
// How many ModelessMsgBox calls are waiting for their answer (nested ones counted).
int waiting();
}
