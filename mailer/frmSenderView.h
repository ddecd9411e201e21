#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The e-mail sender's window "Ombrix Email Processor": the activity log, the times of the last
// retries tick and packaging run, and the two timers. Shown minimised; the user cannot close it.
class frmSenderView : public QWidget {
    Q_OBJECT
public:
    explicit frmSenderView(QWidget *parent = nullptr);
    ~frmSenderView() override;

    QLabel *lblTime = nullptr;     // time of the last retries tick
    QLabel *lblNewAlarm = nullptr; // time of the last packaging run
    QPlainTextEdit *rtBox = nullptr;
    QPushButton *cmdMinimize = nullptr;
    QPushButton *cmdClearContents = nullptr;
    QTimer newAlarmTimer;
    QTimer retriesTimer;

    // What each tick runs (the packager sets them).
    std::function<void()> onNewAlarmTimer;
    std::function<void()> onRetriesTimer;

    // Shows the whole log with the caret at its end.
    void showLog(const QString &text);
    // Adds text at the end of what is shown, the caret after it.
    void appendLog(const QString &text);
    // The program unloads the window: a close then goes ahead.
    void Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // While minimised the log is drawn at most every so often, and at once when the window opens.
    bool deferWhileMinimised();
    void refresh();
    bool m_unloading = false;
    bool m_stale = false;
    QTimer m_refresh;
};
