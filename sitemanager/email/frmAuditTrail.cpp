/*
 * Shows the sender's messages in a list and passes requests about them to m_log, which does the
 * reading and the asking. The constructor builds the widgets, connects them, loads the texts,
 * opens the connection and lists all messages. Choosing a log opens its query, reads the rows and
 * fills the list; clearing or removing opens the query of the current log again. Row n of the list
 * and entry n of MsgIdList stand for the same message, so the two are filled and emptied together.
 */
#include "frmAuditTrail.h"
#include "CaptureFormat.h"
#include "EmailOverviewLink.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "Twips.h"
#include "WindowDesign.h"
#include "modModelessMsgBox.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
constexpr int kAskYesNo = 4 + 32; // Yes/No, question

// Returns the widget it was given, so creating, naming and storing it fit in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}

// The order matters: wire() connects widgets that build() creates, and load() fills the list and
// may put up a message box. The engine goes to m_log and may be null; ClearThisLog and RemoveEntry
// then make no request.
frmAuditTrail::frmAuditTrail(QWidget *parent, ISenderApi *engine)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_log(engine)
{
    setObjectName(QStringLiteral("frmAuditTrail"));
    setWindowTitle(QStringLiteral("Audit Trail"));
    build();
    wire();
    load();
}

// Covers a window destroyed without a close event; after a normal close this is a second
// CloseConnection call.
frmAuditTrail::~frmAuditTrail() { m_log.CloseConnection(); }

void frmAuditTrail::build()
{
    // Positions are in twips and relative to the widget's parent, so buttons in a frame count from
    // that frame's corner. Those of fraLogSelection start 1400 apart and are 1300 wide; the last
    // ends at 4320 + 1300 = 5620, inside the frame's 5700.
    auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(Twips::toPixels(l, this), Twips::toPixels(t, this), Twips::toPixels(wd, this),
                       Twips::toPixels(h, this));
    };
    setFixedSize(Twips::toPixels(QSize(12000, 7200), this));
    lblTitle = named(new QLabel(QStringLiteral("All E-Mail"), this), "lblTitle");
    lblTitle->setAlignment(Qt::AlignCenter);
    place(lblTitle, 120, 120, 11760, 300);
    lvwAuditTrail = named(new QTreeWidget(this), "lvwAuditTrail");
    lvwAuditTrail->setRootIsDecorated(false);
    lvwAuditTrail->setSelectionMode(QAbstractItemView::SingleSelection);
    place(lvwAuditTrail, 120, 480, 11760, 4800);
    // A scroll area receives its mouse events at the viewport, so a filter on the tree itself
    // would not see the presses.
    lvwAuditTrail->viewport()->installEventFilter(this);

    fraLogSelection = named(new QGroupBox(QStringLiteral("Log Selection"), this), "fraLogSelection");
    place(fraLogSelection, 120, 5400, 5700, 840);
    fraMessages = named(new QGroupBox(QStringLiteral("Messages"), this), "fraMessages");
    place(fraMessages, 6000, 5400, 5880, 840);
    auto button = [&](QWidget *parent, const char *name, const char *caption, int left, int top) {
        auto *b = named(new QPushButton(QString::fromLatin1(caption), parent), name);
        place(b, left, top, 1300, 375);
        return b;
    };
    cmdAll = button(fraLogSelection, "cmdAll", "All", 120, 300);
    cmdSuccessful = button(fraLogSelection, "cmdSuccessful", "Successful", 1520, 300);
    cmdPending = button(fraLogSelection, "cmdPending", "Pending", 2920, 300);
    cmdFailed = button(fraLogSelection, "cmdFailed", "Failed", 4320, 300);
    cmdRemoveEntry = button(fraMessages, "cmdRemoveEntry", "Remove Entry", 120, 300);
    cmdClearThisLog = button(fraMessages, "cmdClearThisLog", "Clear This Log", 1520, 300);
    cmdSendPending = button(fraMessages, "cmdSendPending", "Send Pending", 2920, 300);
    cmdHelp = button(this, "cmdHelp", "Help", 8880, 6480);
    cmdClose = button(this, "cmdClose", "Close", 10380, 6480);
    // Remove Entry waits for a click on a row, Send Pending for a listed message with status 0.
    cmdRemoveEntry->setEnabled(false);
    cmdSendPending->setEnabled(false);

    mnuEmailRecipients = named(new QMenu(this), "mnuEmailRecipients");
    // This first action stays for good; clearRecipientItems() blanks it and deletes only the ones
    // added after it.
    QAction *first = mnuEmailRecipients->addAction(QString());
    first->setObjectName(QStringLiteral("mnuItem"));
    mnuItem.append(first);
}

void frmAuditTrail::wire()
{
    connect(cmdAll, &QPushButton::clicked, this, [this] { selectLog(AuditTrailLog::All, 2540); });
    connect(cmdSuccessful, &QPushButton::clicked, this, [this] { selectLog(AuditTrailLog::Successful, 2545); });
    connect(cmdPending, &QPushButton::clicked, this, [this] { selectLog(AuditTrailLog::Pending, 506); });
    connect(cmdFailed, &QPushButton::clicked, this, [this] { selectLog(AuditTrailLog::Failed, 2542); });
    connect(cmdClearThisLog, &QPushButton::clicked, this, &frmAuditTrail::ClearThisLog);
    connect(cmdSendPending, &QPushButton::clicked, this, &frmAuditTrail::SendPending);
    connect(cmdRemoveEntry, &QPushButton::clicked, this, &frmAuditTrail::RemoveEntry);
    connect(lvwAuditTrail, &QTreeWidget::itemClicked, this, [this] { cmdRemoveEntry->setEnabled(true); });
    // Queued, because the slot deletes actions of the menu that is just hiding. A direct call
    // would delete them while the menu is still at work on the click that closed it.
    connect(mnuEmailRecipients, &QMenu::aboutToHide, this, &frmAuditTrail::clearRecipientItems,
            Qt::QueuedConnection);
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // Help takes the same path as the F1 key. sendEvent returns only after delivery, so the
        // event can live on the stack.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

void frmAuditTrail::load()
{
    setWindowTitle(T(2531));
    fraLogSelection->setTitle(T(2553));
    fraMessages->setTitle(T(2552));
    // Each button has a caption number and a tool tip number; 0 means no tool tip, as for Help and
    // Close.
    const QList<std::pair<QPushButton *, std::pair<int, int>>> captions = {
        {cmdAll, {2540, 2588}},         {cmdSuccessful, {2545, 2589}},   {cmdPending, {506, 2590}},
        {cmdFailed, {2542, 2591}},      {cmdRemoveEntry, {2543, 2585}},  {cmdClearThisLog, {2541, 2587}},
        {cmdSendPending, {2544, 2586}}, {cmdHelp, {1001, 0}},            {cmdClose, {1004, 0}}};
    for (const auto &c : captions) {
        c.first->setText(T(c.second.first));
        if (c.second.second)
            c.first->setToolTip(T(c.second.second));
    }
    // Comes before the first list is filled, since fillList() asks m_log for the text of each
    // status.
    m_log.LoadStatusTexts();

    lvwAuditTrail->clear();
    const QList<int> titles = {2546, 2547, 2548, 1006, 2549, 207, 2550, 2551};
    QStringList headers;
    for (int id : titles)
        headers << T(id);
    lvwAuditTrail->setColumnCount(headers.size());
    lvwAuditTrail->setHeaderLabels(headers);
    // Column 4, the alarm group, starts twice as wide as the others: in a list of 800 pixels it
    // gets 200 and the other seven 100 each, 900 in all.
    const int w = lvwAuditTrail->width();
    for (int c = 0; c < headers.size(); ++c)
        lvwAuditTrail->header()->resizeSection(c, c == 4 ? w / 4 : w / 8);

    QString error;
    if (!m_log.OpenConnection(&error))
        modModelessMsgBox::ModelessMsgBox(T(2600) + QStringLiteral("\r\n") + error, 0, T(1006));
    else
        selectLog(AuditTrailLog::All, 2540);
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmAuditTrail::selectLog(AuditTrailLog::LogSelection selection, int buttonText)
{
    lblTitle->setText(T(2539) + QLatin1Char(' ') + T(buttonText));
    // The query must be open before FillAuditTrailList() can read it. CurrentLog moves only when
    // both succeed, so a later clear or removal works on the log whose rows were last read.
    if (m_log.OpenAuditTrailQuery(selection) && FillAuditTrailList())
        CurrentLog = selection;
    if (selection == AuditTrailLog::Successful || selection == AuditTrailLog::Failed)
        cmdSendPending->setEnabled(false);
}

bool frmAuditTrail::FillAuditTrailList()
{
    QList<AuditTrailLog::Message> messages;
    // On a failed read the old rows, ids and count stay as they were, still matching each other.
    if (!m_log.Requery(messages))
        return false;
    fillList(messages);
    return true;
}

void frmAuditTrail::fillList(const QList<AuditTrailLog::Message> &messages)
{
    lvwAuditTrail->clear();
    MsgIdList.clear();
    bool pending = false;
    for (const AuditTrailLog::Message &m : messages) {
        auto *item = new QTreeWidgetItem(lvwAuditTrail);
        // The order must match the titles in load(). A missing time or number of tries gives an
        // empty cell, not a zero.
        const QStringList columns = {m.emailGroup,
                                     m.timeStamp.isValid() ? CaptureFormat::GeneralDateTime(m.timeStamp) : QString(),
                                     m.numberOfTries.isNull() ? QString() : QString::number(m.numberOfTries.toLongLong()),
                                     m.errorDescription,
                                     m.alarmGroup,
                                     m_log.GetStatusText(m.status),
                                     m.siteLabel,
                                     m.header1 + QLatin1Char(' ') + m.header2};
        for (int c = 0; c < columns.size(); ++c)
            item->setText(c, columns.at(c));
        MsgIdList.append(m.msgId);
        // Status 0 marks a message as pending. The null test is needed because a null converts to
        // 0 as well and would count as pending.
        if (!m.status.isNull() && m.status.toLongLong() == 0)
            pending = true;
    }
    WindowDesign::widenColumnsToText(lvwAuditTrail);
    if (!messages.isEmpty()) {
        cmdClearThisLog->setEnabled(true);
        if (pending)
            cmdSendPending->setEnabled(true);
    } else {
        cmdClearThisLog->setEnabled(false);
        cmdSendPending->setEnabled(false);
    }
    ListedCount = messages.size();
}

void frmAuditTrail::ClearThisLog()
{
    // Reads the log again before asking, so that the user decides on the current rows.
    if (m_log.OpenAuditTrailQuery(CurrentLog))
        FillAuditTrailList();
    if (modModelessMsgBox::ModelessMsgBox(T(2554), kAskYesNo, QStringLiteral("Ombrix")) != modModelessMsgBox::vbYes
        || !m_log.engine())
        return;
    // The view is emptied only when the request is reported done. It is not read again, so the
    // rows, the ids, the count and the buttons are all reset by hand here.
    if (m_log.ClearCurrentLog(CurrentLog) != AuditTrailLog::Request::Done)
        return;
    lvwAuditTrail->clear();
    MsgIdList.clear();
    ListedCount = 0;
    cmdRemoveEntry->setEnabled(false);
    cmdClearThisLog->setEnabled(false);
    cmdSendPending->setEnabled(false);
}

void frmAuditTrail::SendPending() { m_log.SendPendingMessages(); }

void frmAuditTrail::RemoveEntry()
{
    QTreeWidgetItem *item = lvwAuditTrail->currentItem();
    // The row number is the index into MsgIdList. This holds because fillList() adds both in the
    // same order and the list is never sorted.
    const int position = item ? lvwAuditTrail->indexOfTopLevelItem(item) : -1;
    if (position >= 0 && position < MsgIdList.size()
        && modModelessMsgBox::ModelessMsgBox(T(2555), kAskYesNo, QStringLiteral("Ombrix")) == modModelessMsgBox::vbYes
        && m_log.engine()) {
        const AuditTrailLog::Request r = m_log.ClearSelectedEntry(MsgIdList.at(position));
        if (r == AuditTrailLog::Request::Cancelled)
            return;
        if (m_log.OpenAuditTrailQuery(CurrentLog)) {
            // The sender has removed the row when it answers; the wait is bounded all the same,
            // and only a removal it reported done is waited for.
            QList<AuditTrailLog::Message> messages;
            // ListedCount is still the count from before the removal. With 12 rows listed, a
            // finished removal is followed by reads until the count is no longer 12 or
            // removeWaitMs has run out; any other answer gets a single read.
            const bool read = r == AuditTrailLog::Request::Done
                                  ? m_log.RequeryUntilCountDiffers(ListedCount, removeWaitMs, messages)
                                  : m_log.Requery(messages);
            if (read)
                fillList(messages);
        }
    }
    if (ListedCount == 0)
        cmdRemoveEntry->setEnabled(false);
}

void frmAuditTrail::listMousePress(const QPoint &at, Qt::MouseButton button)
{
    QTreeWidgetItem *item = lvwAuditTrail->itemAt(at);
    // A press on empty space drops the current row, so RemoveEntry() then finds no item and asks
    // nothing.
    if (item) {
        lvwAuditTrail->setCurrentItem(item);
    } else {
        lvwAuditTrail->clearSelection();
        lvwAuditTrail->setCurrentItem(nullptr);
    }
    if (button != Qt::RightButton || !item)
        return;
    const int position = lvwAuditTrail->indexOfTopLevelItem(item);
    QStringList addresses;
    if (position < 0 || position >= MsgIdList.size() || !m_log.Recipients(MsgIdList.at(position), addresses))
        return;
    // Reuses the actions already there and adds the rest: with one action and three addresses, two
    // are created.
    for (int i = 0; i < addresses.size(); ++i) {
        if (i >= mnuItem.size()) {
            QAction *a = mnuEmailRecipients->addAction(QString());
            a->setObjectName(QStringLiteral("mnuItem"));
            mnuItem.append(a);
        }
        mnuItem.at(i)->setText(addresses.at(i));
        mnuItem.at(i)->setVisible(true);
    }
    mnuEmailRecipients->popup(lvwAuditTrail->viewport()->mapToGlobal(at));
}

void frmAuditTrail::clearRecipientItems()
{
    while (mnuItem.size() > 1)
        delete mnuItem.takeLast();
    mnuItem.first()->setText(QString());
}

bool frmAuditTrail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwAuditTrail->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(event);
        listMousePress(m->position().toPoint(), m->button());
        // The right press stops here, as it has already selected the row and opened the menu.
        // Other presses go on to the list for its normal handling.
        if (m->button() == Qt::RightButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAuditTrail::closeEvent(QCloseEvent *event)
{
    // The connection is released before listeners hear of the unload and before the overview
    // appears.
    m_log.CloseConnection();
    event->accept();
    emit unloaded();
    EmailOverviewLink::overview().Show();
}
