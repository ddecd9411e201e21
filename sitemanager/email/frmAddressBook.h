#pragma once
#include "AddressBookModel.h"
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Address Book": the e-mail contacts. Add, change and remove contacts (a change or removal is
// carried to the contact's group memberships); Save writes the book back under the e-mail
// sender's configuration lock. Opened by the e-mail overview and the e-mail groups window, which
// hide themselves meanwhile; on unload it shows the window named by FormName again.
class frmAddressBook : public QWidget {
    Q_OBJECT
public:
    explicit frmAddressBook(QWidget *parent = nullptr);

    // Places a new address book at the opener's position, hides the opener and shows the book
    // (it deletes itself when closed). `formName`: "frmEmailGroups" or "frmEmailOverview".
    static frmAddressBook *Open(QWidget *opener, const QString &formName);

    QString FormName;
    void RefreshAddressBookLView();

    const AddressBookModel &model() const { return m_model; }
    bool updateMode() const { return m_update; }

    QGroupBox *fraContact, *fraActions;
    QLabel *lblEmailAddress, *lblName, *lblCompanyName, *lblPhoneNumber;
    QLineEdit *txtEmailAddress, *txtName, *txtCompanyName, *txtPhoneNumber;
    QPushButton *cmdAddorUpdate, *cmdRemove, *cmdClear, *cmdHelp, *cmdSave, *cmdClose;
    QTreeWidget *lvwAddressBook;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void wire();
    void load();
    void itemSelected();
    void AddOrUpdate();
    void Remove();
    void Clear();
    void Save();
    void setMode(bool update);
    void handBack();

    AddressBookModel m_model;
    bool m_update = false;
    bool m_quiet = false; // list changes made by the window itself
};
