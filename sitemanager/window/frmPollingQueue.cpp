/*
 * Shows the controller's queue as a list and lets the user pause it or skip an item. The
 * controller's queueRefreshed signal drives UpdateView, which copies the nodes into the tree only
 * when their generation and content differ from what is shown. Showing or activating the window
 * forces a full reload through reloadView. The paused flag lives in the controller's state, so the
 * Pause button only changes and reflects it. Closing hides the window, which keeps its connections
 * for the next time.
 */
#include "frmPollingQueue.h"
#include "FixedWindow.h"
#include "GeneralFontWidgets.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "SiteManagerController.h"
#include "StringTable.h"
#include "TreeImages.h"
#include "TreeTags.h"
#include "Twips.h"
#include "WindowDesign.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QString T(int n) { return StringTable::text(n); }

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Image 1 marks the item being polled, image 2 every other one.
QIcon nodeImage(const QString &tag) { return TreeImages::image(General::IsPendingText(tag) ? 4 : 6); }

// Ties the wait cursor to a scope. Qt keeps override cursors on a stack, so each set needs its
// restore, which the destructor gives on every way out.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};
}

frmPollingQueue::frmPollingQueue(SiteManagerController &controller, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , trvPollingQueueView(new QTreeWidget(this))
    , m_controller(controller)
{
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::Minimise);
    setObjectName(QStringLiteral("frmPollingQueue"));
    setWindowTitle(QStringLiteral("Ombrix [ ") + T(608) + QStringLiteral(" ]"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    trvPollingQueueView->setObjectName(QStringLiteral("trvPollingQueueView"));
    trvPollingQueueView->setHeaderHidden(true);
    trvPollingQueueView->setRootIsDecorated(false);
    trvPollingQueueView->setUniformRowHeights(true);
    btnRefresh = button("btnRefresh", T(4739), this);
    // The caption follows the state found at creation, using the same pair of texts as onPause.
    cmdPause = button("cmdPause", T(m_controller.state.bQueuePaused ? 606 : 604), this);
    cmdRemoveItem = button("cmdRemoveItem", T(1008), this);
    cmdRemoveItem->setEnabled(false);
    cmdHelp = button("cmdHelp", T(1001), this);
    cmdClose = button("cmdClose", T(1004), this);

    auto *frame = new QGroupBox(this);
    auto *f = new QVBoxLayout(frame);
    for (QWidget *w : {btnRefresh, cmdPause, cmdRemoveItem})
        f->addWidget(w);
    auto *side = new QVBoxLayout;
    side->addWidget(frame);
    side->addStretch();
    side->addWidget(cmdHelp);
    side->addWidget(cmdClose);
    auto *row = new QHBoxLayout(this);
    row->addLayout(side);
    row->addWidget(trvPollingQueueView, 1);
    setFixedSize(Twips::toPixels(QSize(9600, 7200), this));
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);

    // While hidden, a refresh leaves the tree alone and just sets the help topic back to 21.
    connect(&m_controller, &SiteManagerController::queueRefreshed, this, [this] {
        if (isVisible()) {
            UpdateView();
            UpdateRemoveButton();
            m_helpTopic = 26;
        } else {
            m_helpTopic = 21;
        }
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        BusyPointer busy;
        RefreshQueue();
    });
    connect(cmdPause, &QPushButton::clicked, this, &frmPollingQueue::onPause);
    connect(cmdRemoveItem, &QPushButton::clicked, this, &frmPollingQueue::onRemove);
    connect(trvPollingQueueView, &QTreeWidget::itemClicked, this, &frmPollingQueue::UpdateRemoveButton);
    connect(trvPollingQueueView, &QTreeWidget::currentItemChanged, this, &frmPollingQueue::UpdateRemoveButton);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { WindowDesign::sendHelpKey(this); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmPollingQueue::RefreshQueue() { m_controller.RefreshQueue(); }

void frmPollingQueue::UpdateView()
{
    const QList<QueueNode> &nodes = m_controller.queue.nodes();
    // While the window is hidden the generation is not recorded, so the next visible call still
    // sees the change.
    if (!isVisible() || m_shownGeneration == m_controller.queue.generation())
        return;
    m_shownGeneration = m_controller.queue.generation();
    // A refresh that yields equal nodes keeps the items, and with them the user's selection and
    // scroll position.
    if (nodes == m_shown)
        return;
    setUpdatesEnabled(false);
    trvPollingQueueView->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        auto *item = new QTreeWidgetItem(QStringList{nodes[i].text});
        // UpdateRemoveButton and onRemove identify the row by this tag, since the items are
        // replaced on a rebuild.
        item->setData(0, Qt::UserRole, nodes[i].tag);
        item->setIcon(0, nodeImage(nodes[i].tag));
        items.append(item);
    }
    trvPollingQueueView->addTopLevelItems(items);
    m_shown = nodes;
    ++m_rebuilds;
    setUpdatesEnabled(true);
}

void frmPollingQueue::UpdateRemoveButton()
{
    const bool paused = m_controller.state.bQueuePaused;
    trvPollingQueueView->setEnabled(!paused);
    QTreeWidgetItem *item = trvPollingQueueView->currentItem();
    // The current item can be unselected, so both are checked. A row whose tag counts as active
    // cannot be removed.
    cmdRemoveItem->setEnabled(!paused && item && item->isSelected()
                              && !General::IsActiveText(item->data(0, Qt::UserRole).toString()));
}

void frmPollingQueue::onPause()
{
    BusyPointer busy;
    // A reference, so the toggle reaches the controller's state directly.
    bool &paused = m_controller.state.bQueuePaused;
    paused = !paused;
    cmdPause->setText(T(paused ? 606 : 604));
    UpdateRemoveButton();
}

void frmPollingQueue::onRemove()
{
    // The chosen row is kept by its tag (state and row id): the once-a-second refresh may rebuild
    // the list while the question waits. Afterwards the row is looked up again; one that is no
    // longer listed as it was (polled meanwhile, taken by a poller, gone) is left alone.
    const QTreeWidgetItem *item = trvPollingQueueView->currentItem();
    const QString tag = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (!tag.isEmpty() && modModelessMsgBox::ModelessMsgBox(T(503), 292, T(504)) == modModelessMsgBox::vbYes) {
        BusyPointer busy;
        // Read again first, so the search below works on the queue as it is after the question,
        // not as it was when the row was chosen.
        RefreshQueue();
        const QList<QueueNode> &nodes = m_controller.queue.nodes();
        const auto chosen = std::find_if(nodes.cbegin(), nodes.cend(), [&](const QueueNode &n) { return n.tag == tag; });
        if (chosen != nodes.cend()) {
            const QueueNode node = *chosen; // a copy: the list may be rebuilt while the row is written
            PollingQueueList::SkipItem(node);
        }
        // Runs even when the row was not found, and brings the effect of a skip into the view.
        RefreshQueue();
    }
    cmdRemoveItem->setEnabled(false);
}

void frmPollingQueue::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reloadView();
}

bool frmPollingQueue::event(QEvent *event)
{
    // The base class handles the event first, and its result is returned unchanged whether or not
    // the view reloads.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && isVisible())
        reloadView();
    return handled;
}

void frmPollingQueue::reloadView()
{
    // The tree and m_shown must be emptied together: with m_shown kept, UpdateView could find
    // equal nodes and return with the tree still empty.
    trvPollingQueueView->clear();
    m_shown.clear();
    m_shownGeneration = 0;
    RefreshQueue();
    // If the refresh already filled the tree through the signal, this returns at the generation
    // check.
    UpdateView();
    UpdateRemoveButton();
    raise();
}

void frmPollingQueue::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
    if (showCommWindow)
        showCommWindow();
}
