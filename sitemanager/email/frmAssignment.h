#pragma once
#include "AlarmGroupModel.h"
#include "AssignmentTrees.h"
#include "EmailSetupTables.h"
#include "LoadNotice.h"
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "E-mail Alarm Site Assignment": binds pairs of a user alarm group and a user e-mail group to
// sites and groups. Add and Remove change the set `Assignments` and the site tree; Save writes what
// changed (SiteAlarmEmailAssociations): stored rows the load could not take stay, and the user is
// told once. When it unloads the overview rebuilds its tree and shows again.
class frmAssignment : public QWidget {
    Q_OBJECT
public:
    explicit frmAssignment(QWidget *parent = nullptr);

    const AssociationCollection &assignments() const { return Assignments; }
    bool changed() const { return Changed; }

    QLabel *lblUserDefinedAlarmGroups, *lblUserDefinedEmailGroups, *lblAssignment;
    QTreeWidget *trvUserAlarmGroups, *trvUserEmailGroup, *trvSiteCopy;
    QGroupBox *fraAssign;
    QPushButton *cmdAdd, *cmdRemove, *cmdHelp, *cmdSave, *cmdClose;
    QMenu *mnuGroupSite, *mnuAlarmEmail;
    QAction *mnuGroupSiteAdd, *mnuGroupSiteCollapseAll, *mnuGroupSiteExpandAll;
    QAction *mnuAlarmEmailAdd, *mnuAlarmEmailRemove, *mnuAlarmEmailCollapseAll, *mnuAlarmEmailExpandAll;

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
    void AddAssignment();
    void Remove();
    void Save();
    void SelectFirstNodes();
    void CollapseAllNodes();
    void ExpandAllNodes();
    void siteTreePopup();
    void enableRemoveForSelection();
    clsSiteAlarmEmailAssociation pairOf(const QTreeWidgetItem *alarmNode, const QTreeWidgetItem *emailNode) const;

    AssociationCollection Assignments;
    EmailSetupTables::AssignmentIds m_loadedRows; // the table's rows behind each pair of the set
    LoadNotice m_notice;                          // what the load could not take, told once
    bool Changed = false;
    AssignmentTrees::NodeNumbers m_numbers; // NextAlarmNodeNumber, NextEmailNodeNumber
    bool m_closing = false;
};
