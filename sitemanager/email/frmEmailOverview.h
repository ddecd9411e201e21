#pragma once
#include "EmailOverviewLink.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;

// "E-mail Alarm Site Overview": the way into the e-mail set-up windows (six buttons), and the tree
// of groups and sites with the pairs of alarm group and e-mail group bound to each. It hands the
// screen over: the window a button opens takes its place while it is hidden. It is the installed
// IEmailOverview while it exists (icons, tree rebuild, showing it again).
class frmEmailOverview : public QWidget, public IEmailOverview {
    Q_OBJECT
public:
    explicit frmEmailOverview(QWidget *parent = nullptr);
    ~frmEmailOverview() override;

    // Opens the overview from the main window (its item "E-mail" of "Settings"): maximized when
    // the main window is (which goes back to normal), else on the main window's place and size;
    // the main window is hidden and shown again, on the overview's last place, when it closes.
    static frmEmailOverview *Open(QWidget *mainWindow);
    // The overview that is open, if any.
    static frmEmailOverview *current();

    QIcon EmailIcon(int number) const override;
    void GetSiteAlarmEmailData() override;
    void Show() override;

    // The main window shown again when the overview unloads (Select.ShowCommWindow).
    QPointer<QWidget> mainWindow;
    std::function<void()> showCommWindow;

    QGroupBox *fraSetup, *fraAuditTrail;
    QPushButton *cmdAddressBook, *cmdAlarmGroups, *cmdEmailListGroups, *cmdAssignments, *cmdSendOptions, *cmdViewLog,
        *cmdHelp, *cmdClose;
    QTreeWidget *trvSiteCopy;
    QMenu *mnuView;
    QAction *mnuViewCollapseAll, *mnuViewExpandAll;

signals:
    void unloaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void wire();
    // Places the opened window at the overview's left and top, hides the overview, shows it.
    void handOver(QWidget *window);
    void SelectFirstNode();
    void LoadViewMenuCaptions();
};
