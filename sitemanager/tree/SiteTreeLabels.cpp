// Label editing in the tree: renaming sites and groups.
#include "GroupRecords.h"
#include "SiteManagerController.h"
#include "SiteManagerSettings.h"
#include "SiteRecords.h"
#include "SiteTreeCommands.h"
#include "TreeTags.h"
#include "VornServlets.h"
#include "frmSiteSelection.h"
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

// The tree's editor: its start keeps the old text; its end hands the typed text to the rename rules
// once the editor has closed (they may show messages), and stores nothing in the item itself.
class SiteLabelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    SiteLabelDelegate(SiteTreeCommands &commands, QObject *parent) : QStyledItemDelegate(parent), m_commands(commands) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // This is the moment before the user can type, so the text kept here is the one
        // afterLabelEdit can restore and compare with.
        m_commands.beforeLabelEdit(m_commands.m_window.trvSite->currentItem());
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The base method is not called, so the item keeps its old text until afterLabelEdit accepts
    // the new one; a refused name needs no undoing in the view.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line)
            return;
        // A plain index must not be kept past this call, because the rows may change before the
        // timer fires. The persistent one becomes invalid when its row goes, and afterLabelEdit
        // tests for that.
        const QPersistentModelIndex edited(index);
        const QString typed = line->text();
        SiteTreeCommands *commands = &m_commands;
        // Passing `commands` as the context drops the call if that object is destroyed first. The
        // delegate itself is not captured, so it may go in between.
        QTimer::singleShot(0, commands, [commands, edited, typed] { commands->afterLabelEdit(edited, typed); });
    }

private:
    SiteTreeCommands &m_commands;
};

void SiteTreeCommands::installLabelEditor()
{
    // setItemDelegate does not take ownership; the parent given here does, so the tree deletes the
    // delegate unless removeLabelEditor does so earlier.
    m_window.trvSite->setItemDelegate(new SiteLabelDelegate(*this, m_window.trvSite));
}

// Acts only if the tree still uses this class's delegate, so a delegate set by someone else is
// left alone and a second call does nothing.
void SiteTreeCommands::removeLabelEditor()
{
    QTreeWidget *tree = m_window.trvSite;
    if (auto *mine = qobject_cast<SiteLabelDelegate *>(tree->itemDelegate())) {
        if (QTreeWidgetItem *item = tree->currentItem(); item && tree->isPersistentEditorOpen(item))
            tree->closePersistentEditor(item);
        // The replacement goes in before the old one is deleted, so the view does not point at a
        // deleted delegate in between.
        tree->setItemDelegate(new QStyledItemDelegate(tree));
        delete mine;
    }
}

void SiteTreeCommands::beforeLabelEdit(QTreeWidgetItem *item)
{
    if (item)
        m_controller.state.strOldLabel = item->text(0);
}

void SiteTreeCommands::StartLabelEdit()
{
    if (QTreeWidgetItem *item = selectedItem())
        m_window.trvSite->editItem(item);
}

// Keeps the node list and the view in step. An item without a place in the list, index 0, gets
// only its view text changed.
void SiteTreeCommands::setShownText(QTreeWidgetItem *item, const QString &text)
{
    if (const int index = nodeIndexOf(item))
        m_controller.tree.setNodeText(index, text);
    item->setText(0, text);
}

// Applies a typed label: checks first, then the record, then the shown text. Blank input and the
// fixed nodes get their old text back, while a duplicate leaves the item as it is, since nothing
// was written to it.
void SiteTreeCommands::afterLabelEdit(const QPersistentModelIndex &edited, const QString &newString)
{
    SiteManagerState &s = m_controller.state;
    s.bDragging = false;
    QTreeWidgetItem *item = selectedItem();
    // The edited node is gone (a rebuild replaced the nodes) or another one is selected: nothing to rename.
    if (!edited.isValid() || !item || m_window.trvSite->currentIndex() != QModelIndex(edited))
        return;
    if (General::IsAllBlanks(newString)) {
        message(221, 48, 1006);
        setShownText(item, s.strOldLabel.trimmed());
        return;
    }
    const QString tag = item->data(0, Qt::UserRole).toString();
    const qint32 id = qint32(TreeTags::tagNumber(tag));
    // The defaults and root nodes can be opened for editing like any other, but their text is put
    // back without a message.
    if (General::IsDefaultTag(tag) || General::IsRootTag(tag)) {
        setShownText(item, s.strOldLabel.trimmed());
        return;
    }
    if (General::IsSiteTag(tag)) {
        // The node's own index goes along with the text, which tells the check which node is being
        // renamed.
        if (m_controller.tree.IsDuplicateSiteLabelInTree(newString, nodeIndexOf(item))) {
            message(4672, 0, 0);
            return;
        }
        SiteSEtupADOR::ModifySiteLabel(id, newString);
        QString label, phone, address;
        bool box = false;
        // Reads the site back after the change, so the servlets get the label as stored and not as
        // typed. An empty label, or a site that is not a box site, sends nothing.
        SiteSEtupADOR::GetSiteConnectInfo(QString::number(id), label, phone, address, box);
        if (!label.isEmpty() && box && m_services.servlets)
            m_services.servlets->UpdateSiteInVorn(QString::number(id), label, phone, address);
        setShownText(item, newString);
        // The label index is updated in place if it can be; a false answer leads to building it
        // anew.
        if (!m_controller.tree.UpdateTreeSiteLabels(s.strOldLabel, newString))
            m_controller.tree.UpdateSiteIndex();
        m_controller.queue.labelsChanged();
        m_window.showNodeTexts();
        return;
    }
    if (!General::IsGroupTag(tag))
        return;
    // Compared without regard to case: "Depot" and "DEPOT" count as the same label here, so no
    // duplicate check is made.
    if (newString.toUpper() != s.strOldLabel.toUpper()) {
        if (SiteTree::IsDuplicateGroupLabel(newString)) {
            message(4673, 0, 1006);
            m_window.trvSite->setCurrentItem(item);
            // Editing starts again only after this call has returned, and only if the same node is
            // still there and current, since a rebuild or another selection may come first.
            QTimer::singleShot(0, this, [this, edited] {
                if (edited.isValid() && m_window.trvSite->currentIndex() == QModelIndex(edited))
                    StartLabelEdit();
            });
            return;
        }
        SiteSEtupADOR::ModifyGroupSetup(id, newString);
        // Only asks for a rebuild; the tree is not replaced here, so `item` is still good for the
        // line below.
        s.bTreeRebuildPending = true;
    }
    setShownText(item, newString);
}

#include "SiteTreeLabels.moc"
