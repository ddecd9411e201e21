#pragma once
#include <QApplication>

// The application object of a program with windows: its window platform chosen before Qt starts
// (DisplayPlatform: offscreen without a display, and then it says so), its name set, and its
// message boxes placed: on a display in their window; offscreen, where nobody could answer one,
// on standard error as "<program>: <title>: <prompt>" with the default answer.
class ProgramApplication : public QApplication {
public:
    // StandardErrorBoxes: a program that never shows a box window (its boxes go to standard error
    // with their default answer, display or not).
    enum Boxes { BoxWindow, StandardErrorBoxes };
    ProgramApplication(int &argc, char **argv, const QString &name, Boxes boxes = BoxWindow);

    bool offscreen() const { return m_offscreen; }

private:
    bool m_offscreen = false;
};
