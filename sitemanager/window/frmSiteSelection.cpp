/*
 * Builds the main window with the site tree and its buttons, and mirrors the controller's tree
 * into it. Entry i - 1 of m_items is the row for node i, and the methods that take a node number
 * rely on that, so rows are added in node order. fillTree rebuilds every row, whereas
 * showNodeTexts, showNodeImages and addNodeItem update what is there. A one-second timer passes
 * ticks to the controller, which also has a say in loading and closing. Several methods accept a
 * missing controller and then skip its part.
 */
#include "GeneralFontWidgets.h"
#include "frmSiteSelection.h"
#include "ReportWindow.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "SettingsStore.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteTree.h"
#include "StringTable.h"
#include "TreeImages.h"
#include "Twips.h"
#include "frmSplash.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QString T(int n) { return StringTable::text(n); }

QPushButton *button(const char *name, int text, QWidget *parent)
{
    auto *b = new QPushButton(T(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Adding a widget to the layout makes it a child of the group box, so disabling the frame later
// disables its buttons too.
QGroupBox *frame(const char *name, int text, std::initializer_list<QWidget *> children)
{
    auto *g = new QGroupBox(T(text));
    g->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(g);
    for (QWidget *w : children)
        l->addWidget(w);
    return g;
}

// Design size and minimum size of the window (twips).
const QSize kDesignSize(9570, 8340);
const QSize kMinimumSize(5100, 8700);
}

frmSiteSelection::frmSiteSelection(QWidget *parent)
    : QMainWindow(parent)
    , trvSite(new QTreeWidget)
    , m_version(new QLabel)
{
    setObjectName(QStringLiteral("frmSiteSelection"));
    setWindowTitle(QStringLiteral("Ombrix"));
    trvSite->setObjectName(QStringLiteral("trvSite"));
    trvSite->setHeaderHidden(true);
    trvSite->setUniformRowHeights(true);

    cmdAddGroup = button("cmdAddGroup", 201, this);
    cmdAddSite = button("cmdAddSite", 202, this);
    cmdRemoveGroup = button("cmdRemoveGroup", 204, this);
    cmdRemoveSite = button("cmdRemoveSite", 205, this);
    chkbxAlphabeticOrder = new QCheckBox(T(4823), this);
    chkbxAlphabeticOrder->setObjectName(QStringLiteral("chkbxAlphabeticOrder"));
    cmdConnect = button("cmdConnect", 1005, this);
    cmdProperties = button("cmdProperties", 203, this);
    cmdReports = button("cmdReports", 206, this);
    cmdStatus = button("cmdStatus", 207, this);
    cmdViewQueue = button("cmdViewQueue", 209, this);
    cmdViewErrors = button("cmdViewErrors", 208, this);
    cmdPrint = button("cmdPrint", 1003, this);
    cmdSettings = button("cmdSettings", 2500, this);
    cmdHelp = button("cmdHelp", 1001, this);
    cmdClose = button("cmdClose", 1004, this);
    fraList = frame("fraList", 210, {cmdAddGroup, cmdAddSite, cmdRemoveGroup, cmdRemoveSite, chkbxAlphabeticOrder});
    fraSite = frame("fraSite", 211, {cmdConnect, cmdProperties, cmdReports, cmdStatus});
    fraData = frame("fraData", 212, {cmdViewQueue, cmdViewErrors, cmdPrint});

    auto *side = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(fraList), static_cast<QWidget *>(fraSite), static_cast<QWidget *>(fraData)})
        side->addWidget(w);
    side->addStretch();
    for (QWidget *w : {cmdSettings, cmdHelp, cmdClose})
        side->addWidget(w);
    auto *central = new QWidget;
    auto *row = new QHBoxLayout(central);
    row->addWidget(trvSite, 1);
    row->addLayout(side);
    setCentralWidget(central);
    statusBar()->addPermanentWidget(m_version);
    // These three stay off until enableStartupButtons is called.
    for (QPushButton *b : {cmdSettings, cmdViewQueue, cmdViewErrors})
        b->setEnabled(false);

    setMinimumSize(Twips::toPixels(kMinimumSize, this));
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, [this] {
        if (m_controller)
            m_controller->onTick();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdReports, &QPushButton::clicked, this, &frmSiteSelection::OpenReports);
    // clicked is emitted for the user's action and not for setChecked, so setAlphabeticOrder does
    // not rebuild the tree. During startup the rebuild is skipped.
    connect(chkbxAlphabeticOrder, &QCheckBox::clicked, this, [this] {
        if (m_controller && !m_controller->state.bStartupPending)
            m_controller->RebuildTree();
    });
}

frmSiteSelection::~frmSiteSelection() = default;

bool frmSiteSelection::Load()
{
    if (General::IsKelmoSimulated())
        setStyleSheet(QStringLiteral("QMainWindow { background: rgb(255, 0, 0); }"));
    // The one-second timer is held while the controller loads. Neither the timer nor the pointer
    // is set back in this method.
    setTickEnabled(false);
    setBusy(true);
    applyPlacement();
    if (General::UseLocalFont)
        General::ApplyLocalFont(trvSite);
    if (!m_controller || !m_controller->Load())
        return false;
    show();
    raise();
    activateWindow();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    auto *splash = new frmSplash;
    splash->show();
    splash->activateWindow();
    return true;
}

void frmSiteSelection::applyPlacement()
{
    // A missing setting or one that is not a number counts as 0.
    auto value = [](const char *key) {
        const QString v = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QString::fromLatin1(key), QStringLiteral("0"));
        return General::asInteger(v).value_or(0);
    };
    const qint64 left = value("Left"), top = value("Top"), width = value("Width"), height = value("Height");
    // One unusable value rejects all four: with Left at 0 and good sizes stored, the window still
    // goes to the corner in its design size.
    if (left < 1 || top < 1 || width < 1 || height < 1) {
        move(0, 0);
        resize(Twips::toPixels(kDesignSize, this));
        return;
    }
    move(Twips::toPixels(int(left), this), Twips::toPixels(int(top), this));
    resize(Twips::toPixels(int(width), this), Twips::toPixels(int(height), this));
}

QRect frmSiteSelection::placementTwips() const
{
    // x and y include the window frame while width and height leave it out, just as move and
    // resize take them, so the figures suit applyPlacement.
    return {Twips::fromPixels(x(), this), Twips::fromPixels(y(), this), Twips::fromPixels(width(), this),
            Twips::fromPixels(height(), this)};
}

bool frmSiteSelection::isNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Settings, Help and Close lie outside the three frames and keep their state.
void frmSiteSelection::DisableMainWindow()
{
    for (QWidget *w : {static_cast<QWidget *>(trvSite), static_cast<QWidget *>(fraList), static_cast<QWidget *>(fraSite),
                       static_cast<QWidget *>(fraData)})
        w->setEnabled(false);
}

void frmSiteSelection::EnableMainWindow()
{
    for (QWidget *w : {static_cast<QWidget *>(trvSite), static_cast<QWidget *>(fraList), static_cast<QWidget *>(fraSite),
                       static_cast<QWidget *>(fraData)})
        w->setEnabled(true);
}

void frmSiteSelection::setTickEnabled(bool on)
{
    if (on)
        tmrOneSecond.start();
    else
        tmrOneSecond.stop();
}

bool frmSiteSelection::alphabeticOrder() const { return chkbxAlphabeticOrder->isChecked(); }
void frmSiteSelection::setAlphabeticOrder(bool on) { chkbxAlphabeticOrder->setChecked(on); }
void frmSiteSelection::setVersionText(const QString &text) { m_version->setText(text); }

void frmSiteSelection::enableStartupButtons()
{
    for (QPushButton *b : {cmdSettings, cmdViewQueue, cmdViewErrors})
        b->setEnabled(true);
}

void frmSiteSelection::setBusy(bool busy)
{
    // The hourglass of this window alone: another window's busy pointer is that window's to end.
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmSiteSelection::showTree()
{
    if (!m_controller)
        return;
    // Order matters: the rows are drawn from the tree first, then its pending image changes are
    // taken, so that showNodeImages need not repeat them.
    fillTree(m_controller->tree);
    bool all = false;
    m_controller->tree.takeChangedImages(all); // the items show every image now
}

void frmSiteSelection::fillTree(const SiteTree &tree)
{
    trvSite->setUpdatesEnabled(false);
    trvSite->clear();
    // clear deletes the items, so the pointers kept here must go with them.
    m_items.clear();
    m_items.reserve(tree.nodeCount());
    QList<QTreeWidgetItem *> top;
    for (const TreeNode &n : tree.nodes()) {
        // Parent numbers count from 1, and 0 means top level. A node with parent 2 hangs under
        // m_items[1], so a parent must come before its children in the list.
        QTreeWidgetItem *parent = n.parent > 0 ? m_items.at(n.parent - 1) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.tag);
        item->setIcon(0, TreeImages::image(n.image));
        // The image number is kept beside the icon so that showNodeImages can tell whether the row
        // needs a new one.
        item->setData(0, Qt::UserRole + 1, n.image);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (!parent)
            top << item;
        m_items << item;
    }
    trvSite->addTopLevelItems(top);
    trvSite->expandAll();
    trvSite->setUpdatesEnabled(true);
}

int frmSiteSelection::selectedNodeIndex() const
{
    QTreeWidgetItem *item = trvSite->currentItem();
    // With no current row the result is 0. An item missing from m_items gives the same, since
    // indexOf returns -1 and 1 is added.
    return item ? int(m_items.indexOf(item)) + 1 : 0;
}

void frmSiteSelection::OpenReports()
{
    int sites = 0;
    for (QTreeWidgetItem *item : std::as_const(m_items))
        sites += item->data(0, Qt::UserRole).toString().startsWith(QLatin1Char('S')) ? 1 : 0;
    const QTreeWidgetItem *item = trvSite->currentItem();
    // Without a current row, tag and text are both empty.
    FlashOnDialInAlarms(ReportWindow::openFromSiteTree(sites, selectedNodeTag(), item ? item->text(0) : QString(), this));
}

bool frmSiteSelection::selectNodeTagged(const QString &tag)
{
    // The first match wins, and without a match the selection stays as it is.
    for (QTreeWidgetItem *item : std::as_const(m_items)) {
        if (item->data(0, Qt::UserRole).toString() == tag) {
            trvSite->setCurrentItem(item);
            trvSite->scrollToItem(item);
            return true;
        }
    }
    return false;
}

QString frmSiteSelection::selectedNodeTag() const
{
    QTreeWidgetItem *item = trvSite->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void frmSiteSelection::showNodeTexts()
{
    if (!m_controller)
        return;
    const SiteTree &tree = m_controller->tree;
    // Both limits are checked because the tree can gain nodes before their rows are added, as
    // addNodeItem expects.
    for (int i = 0; i < m_items.size() && i < tree.nodeCount(); ++i)
        if (m_items[i]->text(0) != tree.node(i + 1).text)
            m_items[i]->setText(0, tree.node(i + 1).text);
}

void frmSiteSelection::showNodeImages()
{
    if (!m_controller)
        return;
    SiteTree &tree = m_controller->tree;
    const auto show = [this, &tree](int index) {
        // A changed index may have no row yet, or no node any more; such an index is passed over.
        if (index < 1 || index > m_items.size() || index > tree.nodeCount())
            return;
        QTreeWidgetItem *item = m_items[index - 1];
        const int image = tree.node(index).image;
        if (item->data(0, Qt::UserRole + 1).toInt() != image) {
            item->setIcon(0, TreeImages::image(image));
            item->setData(0, Qt::UserRole + 1, image);
        }
    };
    // Only the nodes whose images changed, unless the tree changed as a whole.
    bool all = false;
    const QList<int> changed = tree.takeChangedImages(all);
    if (all) {
        for (int i = 1; i <= m_items.size(); ++i)
            show(i);
    } else {
        for (int index : changed)
            show(index);
    }
}

QTreeWidgetItem *frmSiteSelection::nodeItem(int index) const
{
    // Any number without a row gives null, including 0, the parent number of a top-level node.
    return index >= 1 && index <= m_items.size() ? m_items.at(index - 1) : nullptr;
}

QTreeWidgetItem *frmSiteSelection::addNodeItem(int index)
{
    // Only the next number in line is accepted: with 5 rows, index must be 6, and the tree must
    // already hold node 6. Anything else would break the match between rows and node numbers.
    if (!m_controller || index != m_items.size() + 1 || index > m_controller->tree.nodeCount())
        return nullptr;
    const TreeNode &n = m_controller->tree.node(index);
    QTreeWidgetItem *parent = nodeItem(n.parent);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(trvSite);
    item->setText(0, n.text);
    item->setData(0, Qt::UserRole, n.tag);
    item->setIcon(0, TreeImages::image(n.image));
    item->setData(0, Qt::UserRole + 1, n.image);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_items << item;
    return item;
}

void frmSiteSelection::selectRootNode()
{
    // The root is taken to be node 2. With fewer rows the selection stays as it is.
    if (QTreeWidgetItem *root = nodeItem(2))
        trvSite->setCurrentItem(root);
}

void frmSiteSelection::ExpandAllNodes() { expandOrCollapseAll(true); }

void frmSiteSelection::CollapseAllNodes() { expandOrCollapseAll(false); }

void frmSiteSelection::expandOrCollapseAll(bool expand)
{
    trvSite->setEnabled(false);
    // Points at the flag for the chosen direction, or at nothing without a controller, so the same
    // flag is raised and lowered around the operation.
    bool *running = !m_controller ? nullptr : expand ? &m_controller->state.bExpandingAll : &m_controller->state.bCollapsingAll;
    if (running)
        *running = true;
    if (expand)
        trvSite->expandAll();
    else
        trvSite->collapseAll();
    if (running)
        *running = false;
    if (m_controller) {
        // These steps run after the flag is lowered, so the controller's state no longer reports
        // an operation in progress.
        m_controller->CheckForAlarmsAndWarnings();
        if (TreeRefresh *tree = m_controller->parts().tree) {
            tree->PropagateGroupMarkers();
            tree->EnableButtonsForNode(selectedNodeTag());
        }
    }
    // Expanding pushes rows down, so the current one may have left the visible part.
    if (expand && trvSite->currentItem())
        trvSite->scrollToItem(trvSite->currentItem());
    trvSite->setEnabled(true);
}

void frmSiteSelection::setTreeEnabled(bool on) { trvSite->setEnabled(on); }

void frmSiteSelection::unloadWindow()
{
    // Set before close, so closeEvent accepts at once and neither asks the controller nor unloads
    // it a second time.
    m_allowClose = true;
    if (m_controller)
        m_controller->Unload();
    close();
}

void frmSiteSelection::closeEvent(QCloseEvent *event)
{
    if (m_allowClose) {
        event->accept();
        return;
    }
    if (m_controller && !m_controller->QueryUnload()) {
        event->ignore();
        return;
    }
    // Set before Unload, so a further close event during it is accepted without asking again.
    m_allowClose = true;
    if (m_controller)
        m_controller->Unload();
    event->accept();
}
