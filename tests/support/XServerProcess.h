#pragma once
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A private X server (Xvfb) for one test: it picks a free display number itself and reports it.
// The programs a test starts on it get DISPLAY and the real xcb platform.
class XServerProcess {
public:
    ~XServerProcess();
    // False with why in `error`; `absent` is set when Xvfb is not installed.
    bool start(QString *error, bool *absent = nullptr, const QSize &screen = QSize(1280, 1024));
    // A window manager (openbox) on the server, as a desktop has one: frames, maximising, focus.
    // Returns once it has taken the screen; false with why.
    bool startWindowManager(QString *error);
    QString display() const { return m_display; } // ":N"
    // The environment of a program on this display (QT_QPA_PLATFORM=xcb, DISPLAY).
    QStringList environment(QStringList base) const;

private:
    QProcess m_process;
    QProcess m_windowManager;
    QTemporaryDir m_wmHome;
    QString m_display;
};
