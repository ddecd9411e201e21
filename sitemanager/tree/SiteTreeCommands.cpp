/*
 * Connects the main window's tree, buttons and popup menus to commands on the current node, and
 * enables the buttons that suit that node's kind. When the current node changes, its tag is read
 * from the item's user data, EnableButtonsForNode picks the method for the kind, and setButtons
 * applies one row of flags. Buttons and menu entries call the same member functions without
 * arguments, so a command finds its node through selectedItem(). The window's widgets must exist
 * before construction and still exist at destruction, because both ends work on them.
 */
#include "SiteTreeCommands.h"
#include "SettingsStore.h"
#include "SiteManagerController.h"
#include "StringTable.h"
#include "TreePopupCaptions.h"
#include "TreeTags.h"
#include "frmSiteSelection.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
}

SiteTreeCommands::SiteTreeCommands(frmSiteSelection &window, SiteManagerController &controller,
                                   SiteManagerWindows &windows, Services services)
    : lblSiteID(new QLabel)
    , m_window(window)
    , m_controller(controller)
    , m_windows(windows)
    , m_services(std::move(services))
{
    // The timer is only prepared here; while it runs, autoScrollStep is called five times a
    // second.
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &SiteTreeCommands::autoScrollStep);
    lblSiteID->setObjectName(QStringLiteral("lblSiteID"));
    if (QLayout *l = window.fraData->layout())
        l->addWidget(lblSiteID);
    buildMenus();
    buildSettingsMenu();

    QTreeWidget *tree = window.trvSite;
    // A click on a node already selected, or the platform's edit key, opens the label editor
    // without going through StartLabelEdit.
    tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    installLabelEditor();
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss them.
    tree->viewport()->installEventFilter(this);
    // Without tracking, moves are reported only while a button is held down.
    tree->viewport()->setMouseTracking(true);
    qApp->installEventFilter(this); // the window sees every key first
    // A node made current (by the mouse or the keys) sets the buttons of its kind.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The item is null when the tree loses its current node, as when it is cleared; the
        // buttons then stay as they were.
        if (item)
            EnableButtonsForNode(item->data(0, Qt::UserRole).toString());
    });
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { nodeOpenedOrClosed(i, true); });
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *i) { nodeOpenedOrClosed(i, false); });

    // The command buttons (the main window's own Reports and Close give way to these).
    QObject::disconnect(window.cmdReports, &QPushButton::clicked, &window, &frmSiteSelection::OpenReports);
    // With this link left in place, one click would close the window as well as run CloseWindow,
    // and its check for an active call would be in vain.
    QObject::disconnect(window.cmdClose, &QPushButton::clicked, &window, &QWidget::close);
    // cmdStatus is not in the table: this class enables it and sends its clicked signal from the
    // Status entry, but gives it no command of its own.
    const std::pair<QPushButton *, void (SiteTreeCommands::*)()> buttons[] = {
        {window.cmdAddGroup, &SiteTreeCommands::AddGroup},     {window.cmdRemoveGroup, &SiteTreeCommands::RemoveGroup},
        {window.cmdAddSite, &SiteTreeCommands::AddSite},       {window.cmdRemoveSite, &SiteTreeCommands::RemoveSite},
        {window.cmdPrint, &SiteTreeCommands::Print},           {window.cmdConnect, &SiteTreeCommands::Connect},
        {window.cmdProperties, &SiteTreeCommands::Properties}, {window.cmdReports, &SiteTreeCommands::ReportsButton},
        {window.cmdClose, &SiteTreeCommands::CloseWindow}};
    for (const auto &[button, command] : buttons)
        connect(button, &QPushButton::clicked, this, command);
    // The null slot cuts every link from this signal to the window, whichever slot it leads to, so
    // the name of the slot is not needed here.
    QObject::disconnect(window.chkbxAlphabeticOrder, SIGNAL(clicked(bool)), &window, nullptr);
    connect(window.chkbxAlphabeticOrder, &QCheckBox::clicked, this, &SiteTreeCommands::AlphabetizeSites);
    // Nothing is selected yet, so all of these start disabled, Print included; the first node of a
    // known kind to become current turns on its own set.
    for (QPushButton *b : {window.cmdAddGroup, window.cmdRemoveGroup, window.cmdAddSite, window.cmdRemoveSite,
                           window.cmdPrint, window.cmdStatus, window.cmdConnect, window.cmdProperties, window.cmdReports})
        b->setEnabled(false);
    ShowNewSiteInfo();
}

// Must run while the window still exists, since the label editor is taken off the window's tree.
SiteTreeCommands::~SiteTreeCommands()
{
    qApp->removeEventFilter(this);
    // The delegate holds a reference to this object and would be left with a dangling one if it
    // stayed in the tree.
    removeLabelEditor();
    // This menu has no parent to delete it; the four node menus are children of the window.
    delete mnuReports;
}

// The flags are told apart by position alone, so a new button means changing every caller. In the
// defaults row, for example, the single true is the seventh flag, Properties.
void SiteTreeCommands::setButtons(bool addGroup, bool removeGroup, bool addSite, bool removeSite, bool status,
                                  bool connect, bool properties, bool reports)
{
    m_window.cmdAddGroup->setEnabled(addGroup);
    m_window.cmdRemoveGroup->setEnabled(removeGroup);
    m_window.cmdAddSite->setEnabled(addSite);
    m_window.cmdRemoveSite->setEnabled(removeSite);
    m_window.cmdStatus->setEnabled(status);
    m_window.cmdConnect->setEnabled(connect);
    m_window.cmdProperties->setEnabled(properties);
    m_window.cmdReports->setEnabled(reports);
    // Print has no flag because every node kind allows it.
    m_window.cmdPrint->setEnabled(true);
}

void SiteTreeCommands::EnableButtonsForNode(const QString &tag)
{
    if (General::IsDefaultTag(tag))
        EnableButtonsForDefaults();
    else if (General::IsRootTag(tag))
        EnableButtonsForRoot();
    else if (General::IsGroupTag(tag))
        EnableButtonsForGroup();
    else if (General::IsSiteTag(tag))
        EnableButtonsForSite();
}

void SiteTreeCommands::EnableButtonsForDefaults()
{
    m_controller.state.bSiteNodeSelected = false;
    setButtons(false, false, false, false, false, false, true, false);
}

// Reports depends on a fresh count of the tree's sites, so an empty tree leaves the button off.
void SiteTreeCommands::EnableButtonsForRoot()
{
    m_controller.state.bSiteNodeSelected = false;
    setButtons(true, false, true, false, false, false, false, m_controller.tree.CountTreeSites() > 0);
}

void SiteTreeCommands::EnableButtonsForGroup()
{
    m_controller.state.bSiteNodeSelected = false;
    // Reports is on even for a group without sites; ReportsTanks then answers with a message.
    setButtons(true, true, true, false, false, false, false, true);
}

void SiteTreeCommands::EnableButtonsForSite()
{
    // Of the four kinds, only a site sets this flag; the other three clear it.
    m_controller.state.bSiteNodeSelected = true;
    setButtons(false, false, false, true, true, true, true, true);
}

// Only the exact value "0" turns the hint off. A missing or unexpected value, such as "yes",
// counts as on and is written back as "1", so the setting exists from then on.
void SiteTreeCommands::ShowNewSiteInfo()
{
    const QString v = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowNewSite"), QString());
    if (v == QLatin1String("0")) {
        bShowNewSiteInfo = false;
        return;
    }
    bShowNewSiteInfo = true;
    if (v != QLatin1String("1"))
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowNewSite"), QStringLiteral("1"));
}

QMenu *SiteTreeCommands::menu(const char *name, QWidget *parent)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// The name serves as object name and as first caption, and the action is returned so that the
// caller can change its text, as the Tabulon entry does.
QAction *SiteTreeCommands::entry(QMenu *m, const char *name, void (SiteTreeCommands::*command)())
{
    QAction *a = m->addAction(QString::fromLatin1(name));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, command);
    return a;
}

void SiteTreeCommands::buildMenus()
{
    using C = SiteTreeCommands;
    // The reports entries of a node menu: the plain entry and the submenu with Tanks and Dispensers.
    const auto reports = [this](QMenu *m, const QString &kind) {
        entry(m, qPrintable(QStringLiteral("mnu%1Reports").arg(kind)), &C::ReportsTanks);
        QMenu *box = menu(qPrintable(QStringLiteral("mnu%1ReportsKelmo").arg(kind)), m);
        m->addMenu(box);
        entry(box, qPrintable(QStringLiteral("mnu%1ReportsKelmoTanks").arg(kind)), &C::ReportsTanks);
        entry(box, qPrintable(QStringLiteral("mnu%1ReportsKelmoDispensers").arg(kind)), &C::ReportsDispensers);
    };
    // These two entries are connected by hand because their slots belong to the window, and
    // entry() takes only this class's own commands.
    const auto common = [this](QMenu *m, const QString &kind) {
        QAction *collapse = m->addAction(kind + QStringLiteral("CollapseAll"));
        collapse->setObjectName(QStringLiteral("mnu%1CollapseAll").arg(kind));
        connect(collapse, &QAction::triggered, &m_window, &frmSiteSelection::CollapseAllNodes);
        QAction *expand = m->addAction(kind + QStringLiteral("ExpandAll"));
        expand->setObjectName(QStringLiteral("mnu%1ExpandAll").arg(kind));
        connect(expand, &QAction::triggered, &m_window, &frmSiteSelection::ExpandAllNodes);
    };

    mnuSite = menu("mnuSite", &m_window);
    entry(mnuSite, "mnuSiteConnect", &C::Connect);
    entry(mnuSite, "mnuSiteProperties", &C::Properties);
    reports(mnuSite, QStringLiteral("Site"));
    QAction *status = mnuSite->addAction(QStringLiteral("Status"));
    status->setObjectName(QStringLiteral("mnuSiteStatus"));
    // Sending the button's signal runs whatever is connected to the Status button. Unlike click(),
    // it also works while the button is disabled.
    connect(status, &QAction::triggered, this, [this] { emit m_window.cmdStatus->clicked(); });
    entry(mnuSite, "mnuSiteTabulonStatus", &C::ShowTabulonStatus)->setText(QStringLiteral("Tabulon Status"));
    mnuSite->addSeparator();
    common(mnuSite, QStringLiteral("Site"));
    entry(mnuSite, "mnuSitePrint", &C::Print);
    entry(mnuSite, "mnuSiteRename", &C::StartLabelEdit);
    mnuSite->addSeparator();
    entry(mnuSite, "mnuSiteRemove", &C::RemoveSite);

    mnuGroup = menu("mnuGroup", &m_window);
    entry(mnuGroup, "mnuGroupAddGroup", &C::AddGroup);
    entry(mnuGroup, "mnuGroupAddSite", &C::AddSite);
    reports(mnuGroup, QStringLiteral("Group"));
    mnuGroup->addSeparator();
    common(mnuGroup, QStringLiteral("Group"));
    entry(mnuGroup, "mnuGroupPrint", &C::Print);
    entry(mnuGroup, "mnuGroupRename", &C::StartLabelEdit);
    mnuGroup->addSeparator();
    entry(mnuGroup, "mnuGroupRemove", &C::RemoveGroup);

    mnuRoot = menu("mnuRoot", &m_window);
    entry(mnuRoot, "mnuRootAddGroup", &C::AddGroup);
    entry(mnuRoot, "mnuRootAddSite", &C::AddSite);
    mnuRoot->addSeparator();
    common(mnuRoot, QStringLiteral("Root"));
    reports(mnuRoot, QStringLiteral("Root"));
    entry(mnuRoot, "mnuRootPrint", &C::Print);

    mnuDefault = menu("mnuDefault", &m_window);
    entry(mnuDefault, "mnuDefaultProperties", &C::Properties);
    mnuDefault->addSeparator();
    common(mnuDefault, QStringLiteral("Default"));
    entry(mnuDefault, "mnuDefaultPrint", &C::Print);

    // The Reports button's menu; not a child of the window, so the tree's captions leave it alone.
    mnuReports = menu("mnuReports", nullptr);
    entry(mnuReports, "mnuReportsTanks", &C::ReportsTanks);
    mnuReports->addSeparator();
    entry(mnuReports, "mnuReportsDispensers", &C::ReportsDispensers);
    // Has to follow the two entries above, which it looks up by name.
    SetReportsMenuCaptions();

    for (QMenu *m : {mnuSite, mnuGroup, mnuRoot, mnuDefault})
        connect(m, &QMenu::aboutToHide, this, [this] {
            // An empty index means no highlight. Together with the two lines below it clears what
            // a press or drag left behind, so that closing a node menu does not let a drag carry
            // on.
            setDropHighlight({});
            m_controller.state.bDragging = false;
            strPressedTag.clear();
        });
    // Comes last, when the four node menus and their entries are in place, as it works on the
    // window they belong to.
    TreePopupCaptions::SetPopupMenuCaptions(&m_window);
}

// The results of findChild are used without a null test, so the object names here and in
// buildMenus must stay the same.
void SiteTreeCommands::SetReportsMenuCaptions()
{
    mnuReports->findChild<QAction *>(QStringLiteral("mnuReportsTanks"))->setText(T(6106));
    mnuReports->findChild<QAction *>(QStringLiteral("mnuReportsDispensers"))->setText(T(6105));
}

// For plain notices: the answer of the box is dropped. A title of 0 gives an empty title instead
// of a text from the table.
void SiteTreeCommands::message(int text, int style, int title)
{
    modModelessMsgBox::ModelessMsgBox(T(text), style, title ? T(title) : QString());
}

// This is the tree's current item, null when there is none, so callers test it or go through its
// tag.
QTreeWidgetItem *SiteTreeCommands::selectedItem() const { return m_window.trvSite->currentItem(); }

// Walks the nodes from index 1 until nodeItem gives null, so 0 is free to mean "not found" and
// setShownText can test for it. The cost grows with the size of the tree.
int SiteTreeCommands::nodeIndexOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return 0;
    for (int i = 1; QTreeWidgetItem *n = m_window.nodeItem(i); ++i)
        if (n == item)
            return i;
    return 0;
}
