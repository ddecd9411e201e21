#pragma once
#include "EmailGroupNodes.h"
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "E-mail Groups": the user's e-mail groups built from the address book's contacts. The contacts
// stand in a list on the left, the groups with their members in a tree on the right; every change
// goes into the working sets and reaches the tables only through Save (EmailGroupStore).
class frmEmailGroups : public QWidget {
    Q_OBJECT
public:
    explicit frmEmailGroups(QWidget *parent = nullptr);

    // Places a new window at the opener's position, hides the opener and shows the window (it
    // deletes itself when closed).
    static frmEmailGroups *Open(QWidget *opener);

    // Reloads the contacts, the tree and the working sets from the tables, dropping unsaved edits.
    void GetAddressBookData();

    const EmailGroupStore::WorkingSets &workingSets() const { return m_sets; }
    bool groupsChanged() const { return bGroupsChanged; }

    QLabel *lblContacts, *lblEmailGroups;
    QTreeWidget *lvwContacts, *trvEmailGroup;
    QGroupBox *fraEmail, *fraAssociateEmail, *fraGroup;
    QPushButton *cmdAddressBook, *cmdEmailAdd, *cmdEmailRemove, *cmdGroupAdd, *cmdGroupRemove, *cmdHelp, *cmdSave,
        *cmdClose;
    QMenu *mnuGroup, *mnuEmails;
    QAction *mnuGroupAddEmail, *mnuGroupAddGroup, *mnuGroupRemoveGroup, *mnuGroupCollapseAll, *mnuGroupExpandAll;
    QAction *mnuEmailsRemoveEmail, *mnuEmailsAddGroup, *mnuEmailsCollapseAll, *mnuEmailsExpandAll;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void buildMenus();
    void wire();
    void load();
    void LoadUserEmailGroupNodes();
    void LoadUserEmailNodes();
    void LoadContactList();

    void contactClick();
    void nodeClick(QTreeWidgetItem *node);
    void AddEmails();
    void RemoveEmail();
    void AddGroup();
    void RemoveGroup();
    void afterLabelEdit(QTreeWidgetItem *node);
    void Save();
    void OpenAddressBook();

    void InitializeTreeSelection();
    void EnableGroupRemoval();
    void CollapseAllGroups();
    void ExpandAllGroups();
    void SetGroupMenuCaptions();
    void SetEmailMenuCaptions();

    bool contactSelected() const;
    void enableAddWhenContactSelected();
    void markChanged();
    void select(QTreeWidgetItem *node);
    void startLabelEdit(QTreeWidgetItem *node);
    void sortTree();
    QTreeWidgetItem *groupNode(const QString &name) const;

    EmailGroupStore::WorkingSets m_sets;
    bool bGroupsChanged = false;
    QString sOldGroupLabel;
    bool m_quiet = false; // tree and list changes made by the window itself, not by the user
};
