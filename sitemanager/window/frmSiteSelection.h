#pragma once
#include "ISiteSelectionView.h"
#include <QMainWindow>
#include <QTimer>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SiteManagerController;
class SiteTree;

// The site manager's main window: the groups-and-sites tree and its command buttons. It wires its
// controls to the controller; the process lives as long as this window.
class frmSiteSelection : public QMainWindow, public ISiteSelectionView {
    Q_OBJECT
public:
    explicit frmSiteSelection(QWidget *parent = nullptr);
    ~frmSiteSelection() override;
    void setController(SiteManagerController *controller) { m_controller = controller; }

    // The window's load: placement, the start-up work, captions, the tick, the splash window.
    // False when the start-up failed and the window was unloaded.
    bool Load();

    void ExpandAllNodes();
    // The Reports button: the report window for the selected site, group or the root.
    void OpenReports();
    void CollapseAllNodes();

    // ISiteSelectionView
    void DisableMainWindow() override;
    void EnableMainWindow() override;
    void setTickEnabled(bool on) override;
    bool alphabeticOrder() const override;
    void setAlphabeticOrder(bool on) override;
    void showTree() override;
    void setTreeEnabled(bool on) override;
    void selectRootNode() override;
    bool selectNodeTagged(const QString &tag) override;
    int selectedNodeIndex() const override;
    QString selectedNodeTag() const override;
    void showNodeTexts() override;
    void showNodeImages() override;
    void setVersionText(const QString &text) override;
    void enableStartupButtons() override;
    void setBusy(bool busy) override;
    bool isNormalState() const override;
    QRect placementTwips() const override;
    void unloadWindow() override;

    QTreeWidget *trvSite;
    QGroupBox *fraList, *fraSite, *fraData;
    QPushButton *cmdAddGroup, *cmdAddSite, *cmdClose, *cmdConnect, *cmdPrint, *cmdProperties, *cmdRemoveGroup,
        *cmdRemoveSite, *cmdHelp, *cmdReports, *cmdStatus, *cmdViewErrors, *cmdViewQueue, *cmdSettings;
    QCheckBox *chkbxAlphabeticOrder;
    QTimer tmrOneSecond;
    QTreeWidgetItem *nodeItem(int index) const; // 1-based, as the tree's nodes
    // Shows node `index` of the controller's tree, appended there last, below its parent's item.
    QTreeWidgetItem *addNodeItem(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyPlacement();
    // Expand All (true) or Collapse All: every node, the tree disabled meanwhile; then the markers
    // and the buttons of the selected node's kind.
    void expandOrCollapseAll(bool expand);
    void fillTree(const SiteTree &tree);

    SiteManagerController *m_controller = nullptr;
    QLabel *m_version;
    QList<QTreeWidgetItem *> m_items;
    bool m_allowClose = false;
};
