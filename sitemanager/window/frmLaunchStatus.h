#pragma once
#include "LifeSpan.h"
#include <QDateTime>
#include <QDialog>
#include <QTimer>

class QTextEdit;

// The launch-status window: a scrolling log shown while the web application's server components
// start and stop. It shows itself once its start time has passed (not while the splash window is
// loaded) and unloads itself when its life span has run out. The start time and the life span
// outlive the window; the log starts empty each time the window is loaded.
class frmLaunchStatus : public QDialog {
    Q_OBJECT
public:
    // The window, loaded (hidden) when it is not.
    static frmLaunchStatus *Load();
    static bool IsLoaded();
    static frmLaunchStatus *loaded(); // null when not loaded
    static void Unload();

    // Appends CR LF (when `lineBreak`) and the line to the log; loads the window if needed.
    static void AppendLine(const QString &line, bool lineBreak = true);
    static void ClearScroller();
    static void StartTimerAndSetFocusToFormWithDelay();
    static void StartTimerAndSetFocusToFormWithNoDelay();
    static void setMaxLaunchStatusLifeCount(qint32 seconds);
    static qint32 MaxLaunchStatusLifeCount();
    static QDateTime StartTime();
    static QString ScrollerText();

    // One event of the life timer (public so that tests drive it at a set clock).
    void onLifeTimer();
    QTextEdit *rtBox() const { return m_rtBox; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmLaunchStatus();
    ~frmLaunchStatus() override;
    void showText();

    QTextEdit *m_rtBox;
    QTimer tmrLifeTimer;
    LaunchStatusLog m_log;
    bool m_unloading = false;
};
