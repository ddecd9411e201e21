// The main window's commands on the selected node, and its Settings menu.
#include "GeneralSettings.h"
#include "GroupRecords.h"
#include "MarkerWindows.h"
#include "QueueUpkeep.h"
#include "SettingsStore.h"
#include "SiteCopy.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "SiteTreeCommands.h"
#include "StringTable.h"
#include "TreeImages.h"
#include "TreeTags.h"
#include "Twips.h"
#include "VornServlets.h"
#include "frmAddSite.h"
#include "frmNewSite.h"
#include "frmSiteSelection.h"
#include "modKelmo.h"
#include "modModelessMsgBox.h"
#include "modURL.h"
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
// A null item gives an empty tag, so a command such as Connect can pass selectedItem() straight in
// and fail the kind test when nothing is selected.
QString tagOf(const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toString() : QString(); }
constexpr int kGroupImage = 1;
}

// Writes the new group's records first, because the node's tag is made from the id they return.
// The node list comes next, then the view item made from the list's index, and last the label
// editor on the new item.
void SiteTreeCommands::AddGroup()
{
    QTreeWidgetItem *parent = selectedItem();
    const QString tag = tagOf(parent);
    if (!parent || !(General::IsRootTag(tag) || General::IsGroupTag(tag)))
        return;
    // The root's tag carries a number as well, so a group added under the root is stored with a
    // parent id in the same way as a nested one.
    const qint32 parentId = qint32(TreeTags::tagNumber(tag));
    QString label = T(223);
    qint32 id = 0;
    // A label in use gives the next numbered one; any other failure of the writer ends the command.
    for (qint16 n = 0;;) {
        // With the plain label T(223) in use, the first call gives -1 and the next try is the same
        // text followed by " 1", then " 2", until an id above 0 comes back.
        id = ombrixdb::AppendGroupSetup(label);
        if (id > 0)
            break;
        // The test of n comes before the ++n below, so the counter stops at 32767, the top of a
        // qint16, and does not overflow.
        if (id != -1 || n == 32767)
            return;
        label = T(223) + QLatin1Char(' ') + QString::number(++n);
    }
    ombrixdb::AppendGroupData(id, parentId, 0);
    // The list entry has to exist before addNodeItem, which is given nothing but its index.
    const int index = m_controller.tree.AddNode(TreeTags::groupTag(id), id, label, kGroupImage, nodeIndexOf(parent));
    QTreeWidgetItem *item = m_window.addNodeItem(index);
    if (!item) { // the view no longer matches: show the tree anew
        // The group's records are written by this point. The command ends after the rebuild
        // because `parent` may belong to the nodes just replaced.
        rebuildTree();
        return;
    }
    parent->setExpanded(true);
    m_window.trvSite->scrollToItem(item);
    // StartLabelEdit works on the current item, so the new node has to be made current first;
    // otherwise the parent's label would be opened for editing.
    m_window.trvSite->setCurrentItem(item);
    StartLabelEdit();
    EnableButtonsForNode(tagOf(item));
    m_controller.tree.UpdateGroupIndex();
}

// Deletes the group through DeleteGroupSetup, passes the collected site ids on to the servlets,
// and then rebuilds the tree instead of taking out single nodes.
void SiteTreeCommands::RemoveGroup()
{
    // The node as it is now; the question lets the tick rebuild the tree meanwhile.
    QTreeWidgetItem *item = selectedItem();
    const QString tag = tagOf(item);
    if (!General::IsGroupTag(tag))
        return; // never the root
    // The id is read before the question, and `item` is not used after it, since a rebuild in the
    // meantime replaces the nodes.
    const qint32 id = qint32(TreeTags::tagNumber(tag));
    // The question is put only for a group with children; the && skips the box for an empty group,
    // which is removed without asking.
    if (item->childCount() > 0 && modModelessMsgBox::ModelessMsgBox(T(215), 292, T(204)) != modModelessMsgBox::vbYes)
        return;
    m_window.setBusy(true);
    // The tree takes no input until the rebuild below has replaced the nodes of the deleted
    // records.
    m_window.trvSite->setEnabled(false);
    // The list goes in with one empty entry. The loop below skips empty entries, so none is sent
    // to the servlets as a site id.
    QStringList removed{QString()};
    SiteSEtupADOR::DeleteGroupSetup(id, removed);
    for (const QString &site : std::as_const(removed))
        if (!site.isEmpty() && m_services.servlets)
            m_services.servlets->DeleteSiteFromVorn(site);
    m_controller.tree.UpdateGroupIndex();
    rebuildTree();
    m_window.setBusy(false);
    m_window.trvSite->setEnabled(true);
}

// Unlike RemoveGroup, this asks in every case. The id comes from the tag copied before the
// question, so a rebuild or a new selection while the box is open does not change which site is
// removed.
void SiteTreeCommands::RemoveSite()
{
    const QString tag = tagOf(selectedItem()); // taken when the command is given
    if (!General::IsSiteTag(tag))
        return;
    if (modModelessMsgBox::ModelessMsgBox(T(216), 292, T(205)) != modModelessMsgBox::vbYes)
        return;
    m_window.setBusy(true);
    m_window.trvSite->setEnabled(false);
    const qint32 id = qint32(TreeTags::tagNumber(tag));
    if (m_services.servlets)
        m_services.servlets->DeleteSiteFromVorn(QString::number(id)); // while the record is whole
    // The alarm e-mail links and the group membership go before the site's own record, and its
    // queue items after it. All four calls use the same id, so a step left out would leave rows
    // for a site that is gone.
    SiteSEtupADOR::DeleteAlarmEmailAssociation(QStringLiteral("S"), id);
    SiteSEtupADOR::RemoveSiteGroupData(id);
    SiteSEtupADOR::DeleteSiteSetup(id);
    PollDB::DeleteSiteQueueItems(id);
    rebuildTree();
    m_window.setBusy(false);
    m_window.trvSite->setEnabled(true);
}

// Runs the add dialog to its end and then acts on the fields it leaves behind: bSavedSite for the
// hint, bSaveAndEdit and strSiteName for opening the properties.
void SiteTreeCommands::AddSite()
{
    const QString tag = tagOf(selectedItem());
    if (!General::IsRootTag(tag) && !General::IsGroupTag(tag))
        return;
    m_controller.tree.CountTreeSites();
    EnableButtonsForGroup();
    frmAddSite dialog(m_window, m_controller, m_windows, m_services.servlets);
    dialog.Load();
    // Lines up the right edges: with the window at x 100 and 800 wide, a dialog 300 wide goes to x
    // 600 and ends at 900, as the window does.
    dialog.move(m_window.x() + m_window.width() - dialog.width(), m_window.y());
    dialog.exec();
    if (bShowNewSiteInfo && dialog.bSavedSite) {
        // Over the window shown in the main window's place (the new site's properties), if any.
        QWidget *over = &m_window;
        // With the main window hidden, the hint needs another parent. The loop has no break, so
        // the last visible top-level window that is neither a popup nor a tooltip is taken; if
        // there is none, the main window stays.
        if (!m_window.isVisible())
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                    over = w;
        frmNewSite hint(over);
        hint.exec();
        // The hint's answer decides whether the next saved site shows it again.
        bShowNewSiteInfo = hint.showAgain();
    }
    if (dialog.bSaveAndEdit) {
        // The dialog gives the name as entered, while the lookup is by the label as stored, so the
        // name goes through StoredLabel first.
        const qint32 id = SiteSEtupADOR::GetSiteIdFromLabel(SiteCopy::StoredLabel(dialog.strSiteName));
        const QRect main = m_window.placementTwips();
        m_windows.OpenProperties(id, main.topLeft());
    }
    // The flag is cleared on every way out of the dialog, a cancelled one included.
    m_controller.state.bTreeRebuildPending = false;
}

void SiteTreeCommands::Connect()
{
    const QString tag = tagOf(selectedItem());
    if (General::IsSiteTag(tag))
        m_controller.processes.LaunchSiteProgram(ActiveProcessList::TerminalPath(), qint32(TreeTags::tagNumber(tag)), true);
}

// The defaults node opens the same window as a site, with the number in its own tag as the id.
void SiteTreeCommands::Properties()
{
    const QString tag = tagOf(selectedItem());
    if (General::IsSiteTag(tag) || General::IsDefaultTag(tag))
        m_windows.OpenProperties(qint32(TreeTags::tagNumber(tag)), m_window.placementTwips().topLeft());
}

// Decides between a menu and the tank reports. It gathers the site ids the node stands for, looks
// for one of them among the box sites, and offers the Tanks and Dispensers choice only if there is
// one.
void SiteTreeCommands::ReportsButton()
{
    QTreeWidgetItem *item = selectedItem();
    const QString tag = tagOf(item);
    QList<qint32> sites;
    if (General::IsRootTag(tag)) {
        // The root takes its sites from the node list, which covers every level, while a group
        // below looks only at its direct children in the view.
        for (const TreeNode &n : m_controller.tree.nodes())
            if (General::IsSiteTag(n.tag))
                sites << n.id;
    } else if (General::IsGroupTag(tag)) {
        if (item->childCount() == 0) {
            // With no children there is nothing to look up; ReportsTanks does its own check for
            // sites and shows the message.
            ReportsTanks();
            return;
        }
        for (int i = 0; i < item->childCount(); ++i)
            if (General::IsSiteTag(tagOf(item->child(i))))
                sites << qint32(TreeTags::tagNumber(tagOf(item->child(i))));
    } else if (General::IsSiteTag(tag)) {
        sites << qint32(TreeTags::tagNumber(tag));
    } else {
        return;
    }
    bool box = false;
    if (!sites.isEmpty()) {
        const QSet<qint32> boxes = SiteCopy::BoxSiteIds(); // one query for every site looked at
        // The condition assigns and tests in one step, so `box` holds the last answer. For sites
        // 4, 7 and 9 with only 7 in the set, it goes false, then true, and 9 is not looked at.
        for (qint32 id : std::as_const(sites))
            if ((box = boxes.contains(id)))
                break;
    }
    if (box) {
        SetReportsMenuCaptions();
        // popup() returns at once; the choice arrives later through the entries' triggered
        // signals, and the command then reads the selection afresh.
        mnuReports->popup(QCursor::pos());
    } else {
        ReportsTanks();
    }
}

// Opens the reports only when there is a site to report on. The tree's own count is tested first,
// and the database is asked only for a root or group that passes it.
void SiteTreeCommands::ReportsTanks()
{
    QTreeWidgetItem *item = selectedItem();
    if (!item)
        return;
    if (m_controller.tree.nTreeSiteCount <= 0) {
        message(4766, 1, 1006);
        return;
    }
    const QString tag = tagOf(item);
    if (General::IsRootTag(tag) || General::IsGroupTag(tag)) {
        // The root's tag number serves as a group id here, as it does in AddGroup. The descendant
        // ids come back as one string, which the count takes as it is.
        const QString groups = SiteSEtupADOR::GetDescendantGroupIds(qint32(TreeTags::tagNumber(tag)));
        if (SiteSEtupADOR::CountSitesInGroups(groups) <= 0) {
            message(4767, 1, 1006);
            return;
        }
    } else if (!General::IsSiteTag(tag)) {
        // The defaults node and any other kind end here without a message.
        return;
    }
    m_windows.OpenReports(tag, item->text(0));
}

// A site opens the page with its id as an argument. For other nodes id stays 0, the argument is
// left out, and the browser window is opened with 0.
void SiteTreeCommands::ReportsDispensers()
{
    const QString tag = tagOf(selectedItem());
    const qint32 id = General::IsSiteTag(tag) ? qint32(TreeTags::tagNumber(tag)) : 0;
    // An empty local address leaves the value already held in modKelmo as it was.
    if (!m_controller.state.tLocalIP.isEmpty())
        modKelmo::vars().LocalIPText = m_controller.state.tLocalIP;
    modURL::UrlArgs args;
    if (id != 0)
        args.site(id);
    m_windows.OpenBrowser(id, modURL::GetURL(modURL::ReportsPage, args));
}

void SiteTreeCommands::ShowTabulonStatus()
{
    const QString tag = tagOf(selectedItem());
    if (General::IsSiteTag(tag))
        MarkerWindows::ShowTabulonStatus(m_window, m_controller, qint32(TreeTags::tagNumber(tag)));
}

void SiteTreeCommands::AlphabetizeSites()
{
    // The check box has already changed its state when this runs, so a click during start-up keeps
    // its mark but does not rebuild here.
    if (m_controller.state.bStartupPending)
        return;
    m_window.setBusy(true);
    m_window.trvSite->setEnabled(false);
    rebuildTree(); // the root selected
    m_window.trvSite->setEnabled(true);
    m_window.setBusy(false);
}

// Takes the place of the button's direct link to close(), so that the button cannot end the
// program's window during a dial-in call.
void SiteTreeCommands::CloseWindow()
{
    if (m_controller.state.bDialInCallActive) {
        message(227, 64, 1004);
        return;
    }
    m_window.close();
}

void SiteTreeCommands::TraceLogQuestion()
{
    const QStringList lines{QStringLiteral("Allow 'Zt.trc' log files to grow without limit?"), QString(),
                            QStringLiteral("'Yes' will cause the log files with names ending in 'Zt.trc' to"),
                            QStringLiteral("include the date and time in the filename, and to grow without limit."), QString(),
                            QStringLiteral("'No' (the default) will cause the newest log file to over-write the"),
                            QStringLiteral("oldest one, and to limit the log to no more than 64K in size."), QString(),
                            QStringLiteral("'Cancel' will leave this setting unchanged."), QString(),
                            General::GetZtTraceGrowthLimited() ? QStringLiteral("Current setting is 'No'")
                                                               : QStringLiteral("Current setting is 'Yes'")};
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    const int answer = modModelessMsgBox::ModelessMsgBox(text, 563, QStringLiteral("LOG FILES"));
    // The stored value is the reverse of the answer: the question asks about growth without limit,
    // the setting says whether growth is limited. So Yes stores False and No stores True; Cancel
    // writes nothing.
    if (answer == modModelessMsgBox::vbYes || answer == modModelessMsgBox::vbNo)
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("GetZtTraceGrowthLimited"),
                                   answer == modModelessMsgBox::vbYes ? QStringLiteral("False") : QStringLiteral("True"));
}

// A maximised window is restored first, and the overview gets an empty rectangle with the flag
// set. Otherwise it gets the window's own place in twips.
void SiteTreeCommands::OpenEmailOverview()
{
    bool maximised = false;
    if (m_window.isMaximized()) {
        m_window.showNormal();
        maximised = true;
    }
    m_windows.OpenEmailOverview(maximised ? QRect() : m_window.placementTwips(), maximised);
}

namespace {
// The Settings entries in the menu's order with their captions (other names the entries were given first).
struct SettingsEntry {
    const char *name;
    // An empty string means there is no second name. The match tests its first character, so an
    // action without an object name is not taken for such an entry.
    const char *alsoNamed;
    int text;
};
// This order, not the order in which entries are added, sets the menu: a modem entry comes before
// Email although Email may have been added earlier. A row without a matching action is passed
// over.
constexpr SettingsEntry kSettings[] = {{"mnuSettingsInboundConnections", "", 5099},
                                       {"mnuSettingsModemInitialization", "mnuModemInitialization", 4824},
                                       {"mnuSettingsEmail", "", 2539},
                                       {"mnuSettingsCustomCommands", "", 4551},
                                       {"mnuSettingsAdvanced", "mnuAdvancedCommunications", 6030}};
}

// Uses the menu the button already has, if any, so entries put there before are kept and sorted in
// with these.
void SiteTreeCommands::buildSettingsMenu()
{
    QMenu *settings = m_window.cmdSettings->menu();
    if (!settings) {
        settings = new QMenu(m_window.cmdSettings);
        m_window.cmdSettings->setMenu(settings);
    }
    settings->setObjectName(QStringLiteral("mnuSettings"));
    const auto add = [this, settings](const char *name, std::function<void()> run) {
        QAction *a = settings->addAction(QString::fromLatin1(name));
        // The object name is the key by which SetSettingsMenuCaptions finds the entry; the text is
        // the bare name only until that method replaces it.
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
    };
    add("mnuSettingsInboundConnections", [this] { m_windows.OpenDialIn(); });
    add("mnuSettingsEmail", [this] { OpenEmailOverview(); });
    add("mnuSettingsCustomCommands", [this] { m_windows.OpenCustomCommands(); });
    // Running again at each opening brings entries added to the menu later into their place and
    // gives them their captions.
    connect(settings, &QMenu::aboutToShow, this, &SiteTreeCommands::SetSettingsMenuCaptions);
    SetSettingsMenuCaptions();
}

// Sorts the actions into two lists, empties the menu and fills it again. The result is the same
// however often it runs, which it must be, as each opening calls it.
void SiteTreeCommands::SetSettingsMenuCaptions()
{
    QMenu *settings = m_window.cmdSettings->menu();
    if (!settings)
        return;
    // Entries in the menu's order, separators between them; entries of other names follow.
    QList<QAction *> ordered;
    for (const SettingsEntry &e : kSettings)
        for (QAction *a : settings->actions())
            if (a->objectName() == QLatin1String(e.name) || (*e.alsoNamed && a->objectName() == QLatin1String(e.alsoNamed))) {
                // The outer loop follows the table, so `ordered` comes out in the table's order
                // whatever the menu's order was.
                a->setText(T(e.text));
                ordered << a;
                break;
            }
    QList<QAction *> rest;
    // actions() returns a copy of the list, so deleting a separator, which also takes it out of
    // the menu, does not disturb the loop. Old separators left in place would pile up with each
    // opening.
    for (QAction *a : settings->actions()) {
        if (a->isSeparator())
            delete a;
        else if (!ordered.contains(a))
            rest << a;
    }
    for (QAction *a : settings->actions())
        settings->removeAction(a);
    for (int i = 0; i < ordered.size(); ++i) {
        // Separators go between entries only: three entries get two, and one entry gets none.
        if (i > 0)
            settings->addSeparator();
        settings->addAction(ordered[i]);
    }
    for (QAction *a : std::as_const(rest))
        settings->addAction(a);
}
