#pragma once
#include "ServletFetcher.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SiteManagerController;
class SiteManagerWindows;
class VornServlets;
class frmSiteSelection;

// The Add Site dialog: the new site's name and the site it is copied from; the copy lands in the
// group selected in the main window's tree.
class frmAddSite : public QDialog {
    Q_OBJECT
public:
    frmAddSite(frmSiteSelection &main, SiteManagerController &controller, SiteManagerWindows &windows,
               VornServlets *servlets, QWidget *parent = nullptr);

    bool bSavedSite = false;
    bool bSaveAndEdit = false;
    QString strSiteName;        // the trimmed name as typed (kept as text, never as SQL)
    qint16 selectedSiteIndex = 0; // the tree node selected at load

    QLineEdit *txtNewName;
    QComboBox *cmbSites;
    QPushButton *cmdSave, *cmdSaveEdit, *cmdClose, *cmdHelp;
    QLabel *lblName, *lblCopy;
    ServletFetcher inetXfer;

    void Load();
    // Save (false) or Save and Edit Site Properties (true): checks, copies and closes. False when the
    // name was refused or the copy failed (the dialog stays open).
    bool Save(bool andEdit);
    // The new site's rows, the web application told, the node and the site index; false when the
    // copy stored nothing.
    bool CopySite();
    QString InetXferOpenURL(const QString &url);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayClose();

    frmSiteSelection &m_main;
    SiteManagerController &m_controller;
    SiteManagerWindows &m_windows;
    VornServlets *m_servlets;
    QString m_groupTag; // the selected node's tag at load
    bool m_closing = false;
};
