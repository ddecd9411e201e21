#pragma once
#include "AlarmGroupStore.h"
#include "LoadNotice.h"
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Alarm Groups": the user's alarm groups built from the master alarm list. The left tree offers
// the master alarms with check boxes, the right tree holds the groups; every change goes into the
// working sets and reaches the tables only through Save (AlarmGroupStore). Rows the load could not
// take are not shown and stay as they are; the user is told once when the window comes up.
class frmAlarmGroups : public QWidget {
    Q_OBJECT
public:
    explicit frmAlarmGroups(QWidget *parent = nullptr);

    // Node data: the tag ("G" a group, else category & type), the node's key, a group's name.
    enum Role { TagRole = 0x0100, KeyRole, NameRole };

    const AlarmGroupStore::WorkingSets &workingSets() const { return m_sets; }
    bool groupsChanged() const { return bGroupsChanged; }

    QLabel *lblMasterAlarmList, *lblUserDefinedAlarmGroups;
    QTreeWidget *trvMasterAlarmGroups, *trvUserAlarmGroups;
    QGroupBox *fraAlarmActions, *fraGroup;
    QPushButton *cmdAlarmAdd, *cmdAlarmRemove, *cmdGroupAdd, *cmdGroupRemove, *cmdHelp, *cmdSave, *cmdClose;
    QMenu *mnuGroupAlarms, *mnuAlarms;
    QAction *mnuGroupAddAlarm, *mnuGroupAddAlarmGroup, *mnuGroupRemoveAlarmGroup, *mnuGroupCollapseAll,
        *mnuGroupExpandAll;
    QAction *mnuAlarmsRemoveAlarm, *mnuAlarmsAddAlarmGroup, *mnuAlarmsCollapseAll, *mnuAlarmsExpandAll;

signals:
    void unloaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void wire();
    void load();
    void LoadMasterAlarmTree();
    void LoadUserAlarmGroupNodes();
    void LoadUserAlarmNodes();

    void masterNodeCheck(QTreeWidgetItem *node);
    void userNodeClick(QTreeWidgetItem *node);
    void AddAlarms();
    void RemoveAlarm();
    void AddGroup();
    void RemoveGroup();
    void afterLabelEdit(QTreeWidgetItem *node);
    void Save();

    void InitializeTreeSelection();
    void EnableGroupRemoval();
    void UpdateAddAlarmState();
    bool IsDuplicateGroupLabelInList(const QString &name) const;
    void RemoveGroupAssociations(const QString &name);
    void CollapseAllGroups();
    void ExpandAllGroups();
    void SetGroupMenuCaptions();
    void SetAlarmMenuCaptions();

    void markChanged();
    void select(QTreeWidgetItem *node);
    void startLabelEdit(QTreeWidgetItem *node);
    void sortUserTree();
    QTreeWidgetItem *userGroupNode(const QString &name) const;

    AlarmGroupStore::WorkingSets m_sets;
    LoadNotice m_notice; // what the load could not take, told once
    bool bGroupsChanged = false;
    QString sOldGroupLabel;
    bool m_quiet = false; // tree changes made by the window itself, not by the user
};
