#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class SetupContext;

// What the read and write progress windows of a setup batch share: the batch queued as requester
// 13, one count per reply, closed when every reply has come or when the link fails.
class JQXInfoProgress : public QDialog {
    Q_OBJECT
public:
    // Queues the whole batch and sets the bar's maximum.
    void Load();
    // One reply of the batch.
    void ReceivedResponse();
    // The link failed during the batch.
    void CommError();
    // The modal show, owned by the site window; returns at once when the batch already ended.
    void run();

    QLabel *lblHeader = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    int received() const { return m_count; }

protected:
    JQXInfoProgress(SetupContext &context, int titleString, int extraSteps, const char *name);
    void closeEvent(QCloseEvent *event) override;
    // The user closes the window before the batch ended: true lets it close.
    virtual bool userMayClose() = 0;
    void finish();

private:
    SetupContext &m_context;
    int m_extraSteps;
    int m_count = 0;
    bool m_finished = false;
};

// The read progress window: the user may abandon the read (string 4897); both flags stay clear.
class frmLoadingJQXInfo : public JQXInfoProgress {
    Q_OBJECT
public:
    explicit frmLoadingJQXInfo(SetupContext &context);
    ~frmLoadingJQXInfo() override;
    // The loaded read window, if any.
    static frmLoadingJQXInfo *current();

protected:
    bool userMayClose() override;
};

// The write progress window of SAVE: it cannot be closed before the batch ended; its unload
// empties the batch.
class frmSavingJQXInfo : public JQXInfoProgress {
    Q_OBJECT
public:
    explicit frmSavingJQXInfo(SetupContext &context);
    ~frmSavingJQXInfo() override;
    static frmSavingJQXInfo *current();

protected:
    bool userMayClose() override { return false; }
};

// The request engine's calls, through the site window: to the read window while it is loaded,
// else to the write window.
namespace SetupProgress {
bool readWindowUp();
void receivedResponse(bool readWindow);
void commError(bool readWindow);
}
