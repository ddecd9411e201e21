#pragma once
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QTreeWidgetItem;
class SiteManagerController;
class SiteManagerWindows;
class VornServlets;
class frmSiteSelection;

// The work on sites and groups from the main window's tree and its commands: which buttons a node
// kind allows, the popup menus, label editing, drag and drop with auto-scroll, the command buttons,
// the Settings and Reports menus and the trace-log shortcut. Built once beside the main window.
class SiteTreeCommands : public QObject {
    Q_OBJECT
public:
    struct Services {
        VornServlets *servlets = nullptr; // the web application's UpdateSite and DelSite; none: not told
        // The printer for Print; null means the system's default printer, and no printer when the
        // system knows none.
        std::function<std::unique_ptr<QPrinter>()> printer;
    };
    SiteTreeCommands(frmSiteSelection &window, SiteManagerController &controller, SiteManagerWindows &windows,
                     Services services);
    SiteTreeCommands(frmSiteSelection &window, SiteManagerController &controller, SiteManagerWindows &windows)
        : SiteTreeCommands(window, controller, windows, Services())
    {
    }
    ~SiteTreeCommands() override;

    // Buttons by node kind; any other tag changes nothing.
    void EnableButtonsForNode(const QString &tag);
    void EnableButtonsForDefaults();
    void EnableButtonsForRoot();
    void EnableButtonsForGroup();
    void EnableButtonsForSite();
    // The setting System\ShowNewSite read into bShowNewSiteInfo (start-up).
    void ShowNewSiteInfo();

    // The commands, on the selected node.
    void AddGroup();
    void RemoveGroup();
    void AddSite();
    void RemoveSite();
    void Print();
    void Connect();
    void Properties();
    void ReportsButton();
    void ReportsTanks();
    void ReportsDispensers();
    void ShowTabulonStatus();
    void StartLabelEdit();
    void CloseWindow();
    // The tree rebuilt in the order the check box now gives; nothing during start-up.
    void AlphabetizeSites();
    void TraceLogQuestion();
    void OpenEmailOverview();
    void SetSettingsMenuCaptions();
    void SetReportsMenuCaptions();

    bool bShowNewSiteInfo = true;
    QString strPressedTag;
    double sngDragX = 0, sngDragY = 0; // twips of the tree
    qint16 nScrollDirection = 1;
    QTimer Timer1;
    QLabel *lblSiteID;
    QMenu *mnuSite, *mnuGroup, *mnuRoot, *mnuDefault, *mnuReports;
    QStringList printedLines; // the lines of the last print job
    // The tag of the node under the drop highlight; empty when none.
    QString dropHighlightTag() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SiteLabelDelegate;
    void buildMenus();
    void buildSettingsMenu();
    QMenu *menu(const char *name, QWidget *parent);
    QAction *entry(QMenu *m, const char *name, void (SiteTreeCommands::*command)());
    void setButtons(bool addGroup, bool removeGroup, bool addSite, bool removeSite, bool status, bool connect,
                    bool properties, bool reports);
    void showNodeMenu(QTreeWidgetItem *item, const QPoint &globalPos);
    void showReportsEntries(QMenu *plain, QMenu *box, bool boxSites);

    // Mouse and drag.
    bool mousePress(QEvent *event);
    bool mouseMove(QEvent *event);
    bool mouseRelease(QEvent *event);
    void dragOver(const QPoint &viewportPos);
    void drop();
    void autoScrollStep();
    void setDropHighlight(const QPersistentModelIndex &index);
    void endDrag();
    void nodeOpenedOrClosed(QTreeWidgetItem *item, bool expanded);

    // Label editing.
    void installLabelEditor();
    void removeLabelEditor();
    void beforeLabelEdit(QTreeWidgetItem *item);
    void afterLabelEdit(const QPersistentModelIndex &index, const QString &newString);
    void setShownText(QTreeWidgetItem *item, const QString &text);

    // Helpers.
    QTreeWidgetItem *selectedItem() const;
    int nodeIndexOf(const QTreeWidgetItem *item) const;
    void rebuildTree();
    void printTreeBranch(QTreeWidgetItem *parent, int level);
    void message(int text, int style, int title);

    frmSiteSelection &m_window;
    SiteManagerController &m_controller;
    SiteManagerWindows &m_windows;
    Services m_services;
    QPersistentModelIndex m_dropHighlight;
    bool m_forwarding = false;
};
