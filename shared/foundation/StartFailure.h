#pragma once
#include <QString>
#include <functional>

// What a program tells the user when it cannot start (its database is missing or broken, a server
// it needs cannot be created): the reason and the command that mends it, as one text whose command
// lines are indented by four blanks. By default it goes to the suite's message box (with the stop
// icon); a program with windows installs a box that fits the screen (StartFailureBox.h).
namespace StartFailure {
void show(const QString &text, const QString &title = QString());

using Presenter = std::function<void(const QString &text, const QString &title)>;
// Null restores the default.
void setPresenter(Presenter presenter);
}
