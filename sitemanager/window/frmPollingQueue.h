#pragma once
#include "PollingQueueList.h"
#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;
class SiteManagerController;

// The polling-queue window: the controller's working list shown as a flat tree (being polled,
// waiting in a running poll, open), Pause of all launches, Remove (skip an idle item's current
// occurrence) and Refresh View. The visible tree is rebuilt only while shown and only when the
// list changed.
class frmPollingQueue : public QWidget {
    Q_OBJECT
public:
    explicit frmPollingQueue(SiteManagerController &controller, QWidget *parent = nullptr);

    // The controller's RefreshQueue (the view follows through its signal).
    void RefreshQueue();
    // Copies the working list into the visible tree when it differs and the window is shown.
    void UpdateView();
    void UpdateRemoveButton();
    // Close: hides the window; `showCommWindow` shows the main window again.
    std::function<void()> showCommWindow;
    int helpTopic() const { return m_helpTopic; }
    int viewRebuilds() const { return m_rebuilds; }

    QTreeWidget *trvPollingQueueView;
    QPushButton *btnRefresh, *cmdPause, *cmdRemoveItem, *cmdHelp, *cmdClose;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void onPause();
    void onRemove();
    // Shown or activated: the queue read again and the whole list copied into the visible tree.
    void reloadView();

    SiteManagerController &m_controller;
    QList<QueueNode> m_shown; // what the visible tree holds
    quint64 m_shownGeneration = 0;
    int m_helpTopic = 21;
    int m_rebuilds = 0;
};
