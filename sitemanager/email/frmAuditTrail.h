#pragma once
#include "AuditTrailLog.h"
#include <QList>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Audit Trail": the e-mail sender's messages (all, successful, pending or failed), the
// recipients of one on a right click, and the requests to clear the listed log, remove one entry
// or send the pending messages. It reads through a read-only connection of its own (AuditTrailLog)
// and changes nothing itself. When it unloads it shows the e-mail overview again.
class frmAuditTrail : public QWidget {
    Q_OBJECT
public:
    explicit frmAuditTrail(QWidget *parent = nullptr, ISenderApi *engine = nullptr);
    ~frmAuditTrail() override;

    AuditTrailLog &log() { return m_log; }
    AuditTrailLog::LogSelection currentLog() const { return CurrentLog; }
    const QList<qint64> &msgIdList() const { return MsgIdList; }
    int listedCount() const { return ListedCount; }
    // How long Remove Entry waits for the list to change, in ms.
    int removeWaitMs = 3000;

    QTreeWidget *lvwAuditTrail;
    QLabel *lblTitle;
    QGroupBox *fraLogSelection, *fraMessages;
    QPushButton *cmdAll, *cmdSuccessful, *cmdPending, *cmdFailed, *cmdRemoveEntry, *cmdClearThisLog, *cmdSendPending,
        *cmdHelp, *cmdClose;
    QMenu *mnuEmailRecipients;
    QList<QAction *> mnuItem;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void wire();
    void load();
    void selectLog(AuditTrailLog::LogSelection selection, int buttonText);
    bool FillAuditTrailList();
    void fillList(const QList<AuditTrailLog::Message> &messages);
    void ClearThisLog();
    void SendPending();
    void RemoveEntry();
    void listMousePress(const QPoint &at, Qt::MouseButton button);
    void clearRecipientItems();

    AuditTrailLog m_log;
    AuditTrailLog::LogSelection CurrentLog = AuditTrailLog::All;
    QList<qint64> MsgIdList;
    int ListedCount = 0;
};
