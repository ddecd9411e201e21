#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The box of a program that cannot start: the stop icon, the reason wrapped to fit the screen, and
// the commands that mend it (the text's lines indented by four blanks) in a field of their own from
// which they can be copied; OK closes it. At most about two thirds of the screen wide, whatever the
// length of the text's lines.
class StartFailureBox : public QDialog {
    Q_OBJECT
public:
    explicit StartFailureBox(const QString &text, const QString &title = QString(), QWidget *parent = nullptr);

    QLabel *picIcon = nullptr;
    QLabel *lblReason = nullptr;
    QPlainTextEdit *txtCommands = nullptr; // hidden when the text names no command
    QPushButton *cmdOK = nullptr;

    // Makes StartFailure::show use this box (shown modal, waited for) where the program has a
    // display; offscreen the default (the message box, which such a program sends to standard
    // error) stays.
    static void install();
};
