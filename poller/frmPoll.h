#pragma once
#include "Link.h"
#include <QWidget>
#include <memory>

class PollerRun;
class QListWidget;
class QPushButton;

// The poller's one window: its caption shows the site label and the status text of the run,
// its close button ends the run. The run itself is PollerRun.
class frmPoll : public QWidget {
    Q_OBJECT
public:
    explicit frmPoll(qint32 siteId, LinkFactory factory = {}, QWidget *parent = nullptr);
    ~frmPoll() override;

    PollerRun &run() { return *m_run; }
    // Loads the site and starts the run's connect countdown; false when there is nothing to poll.
    bool start();

    QPushButton *cmdClose = nullptr;
    QListWidget *lstRequests = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateCaption(const QString &caption);
    void cmdClose_Click();

    std::unique_ptr<PollerRun> m_run;
};
