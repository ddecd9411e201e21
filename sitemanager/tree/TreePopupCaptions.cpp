/*
 * Ties the object names of the tree's menus and menu items to numbers in the string table and
 * writes the texts onto the live objects. One shared map, built on first use, serves both passes
 * of SetPopupMenuCaptions, first over the menus and then over the actions. A new menu entry
 * therefore needs its object name in the map, or it keeps the text it was created with.
 */
#include "TreePopupCaptions.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include <QAction>
#include <QHash>
#include <QMenu>

namespace TreePopupCaptions {
namespace {
const QHash<QString, int> &captions()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        // Several names may share one number, so the same command reads alike in every menu: the
        // four Print items all use 1003.
        const auto set = [&t](std::initializer_list<const char *> names, int text) {
            for (const char *n : names)
                t.insert(QString::fromLatin1(n), text);
        };
        set({"mnuSite"}, 211);
        set({"mnuGroup"}, 231);
        set({"mnuRoot"}, 232);
        set({"mnuDefault"}, 233);
        set({"mnuSiteConnect"}, 1005);
        set({"mnuSiteProperties", "mnuDefaultProperties"}, 203);
        set({"mnuGroupAddGroup", "mnuRootAddGroup"}, 201);
        set({"mnuGroupAddSite", "mnuRootAddSite"}, 202);
        set({"mnuSiteReports", "mnuGroupReports", "mnuRootReports", "mnuSiteReportsKelmo", "mnuGroupReportsKelmo",
             "mnuRootReportsKelmo"},
            206);
        set({"mnuSiteReportsKelmoTanks", "mnuGroupReportsKelmoTanks", "mnuRootReportsKelmoTanks"}, 6106);
        set({"mnuSiteReportsKelmoDispensers", "mnuGroupReportsKelmoDispensers", "mnuRootReportsKelmoDispensers"}, 6105);
        set({"mnuSiteStatus"}, 207);
        set({"mnuSiteCollapseAll", "mnuGroupCollapseAll", "mnuRootCollapseAll", "mnuDefaultCollapseAll"}, 228);
        set({"mnuSiteExpandAll", "mnuGroupExpandAll", "mnuRootExpandAll", "mnuDefaultExpandAll"}, 229);
        set({"mnuSitePrint", "mnuGroupPrint", "mnuRootPrint", "mnuDefaultPrint"}, 1003);
        set({"mnuSiteRename", "mnuGroupRename"}, 230);
        set({"mnuSiteRemove", "mnuGroupRemove"}, 1008);
        return t;
    }();
    return table;
}
}

void SetPopupMenuCaptions(QObject *owner)
{
    const auto &table = captions();
    // A menu's title is also the text of its entry in the parent menu. So "mnuSiteReportsKelmo"
    // gets its caption here and the plain "mnuSiteReports", an action, in the loop below, both
    // from number 206.
    for (QMenu *menu : owner->findChildren<QMenu *>())
        if (const auto it = table.constFind(menu->objectName()); it != table.cend())
            menu->setTitle(StringTable::text(it.value()));
    for (QAction *action : owner->findChildren<QAction *>())
        if (const auto it = table.constFind(action->objectName()); it != table.cend())
            action->setText(StringTable::text(it.value()));
}

void ApplyTreeFont(QWidget *tree)
{
    SiteSEtupADOR::SetSiteCharset();
    if (General::UseLocalFont)
        General::ApplyLocalFont(tree);
}
}
