/*
 * Shows the tree of sites and opens the e-mail set-up windows, with one window on the screen at a
 * time. The constructor registers the window with EmailOverviewLink and g_open, creates the
 * controls, connects them and then loads captions and tree. Open hides the main window behind the
 * overview, and a button in turn hides the overview behind the window it opens. Closing passes the
 * overview's place to the main window, withdraws the registration, emits unloaded and brings back
 * either the window showCommWindow shows or the main window.
 */
#include "frmEmailOverview.h"
#include "EmailIcons.h"
#include "EmailOverviewTree.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "Twips.h"
#include "frmAddressBook.h"
#include "frmAlarmGroups.h"
#include "frmAssignment.h"
#include "frmAuditTrail.h"
#include "frmEmailGroups.h"
#include "frmSendOptions.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }
// A QPointer turns null by itself when the window is destroyed, so a closed and deleted overview
// leaves no dangling pointer here.
QPointer<frmEmailOverview> g_open;

// Returns the widget with its own type, so that it can be created, named and assigned in one
// expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}

// The controls must exist before wire connects them and before the captions are set. The English
// texts given in build are replaced here from the string table, except those of the View menu,
// which are fetched when the menu opens.
frmEmailOverview::frmEmailOverview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEmailOverview"));
    setWindowTitle(QStringLiteral("E-mail Alarm Site Overview"));
    EmailOverviewLink::setOverview(this);
    g_open = this;
    build();
    wire();
    // The load: captions, the tree, the root selected.
    setWindowTitle(T(2535));
    fraSetup->setTitle(T(3703));
    fraAuditTrail->setTitle(T(2531));
    const QList<std::pair<QPushButton *, int>> captions = {
        {cmdAddressBook, 2565}, {cmdAlarmGroups, 2527}, {cmdEmailListGroups, 2528}, {cmdAssignments, 2529},
        {cmdSendOptions, 2530}, {cmdViewLog, 2532},     {cmdHelp, 1001},            {cmdClose, 1004}};
    for (const auto &c : captions)
        c.first->setText(T(c.second));
    EmailOverviewTree::Build(trvSiteCopy);
    SelectFirstNode();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

frmEmailOverview::~frmEmailOverview()
{
    // The link is cleared only while it still points to this window; an overview registered since
    // then stays in place.
    if (&EmailOverviewLink::overview() == this)
        EmailOverviewLink::setOverview(nullptr);
}

frmEmailOverview *frmEmailOverview::current() { return g_open.data(); }

frmEmailOverview *frmEmailOverview::Open(QWidget *mainWindow)
{
    // An overview that is open but hidden behind a set-up window is kept; a closed one is made anew.
    frmEmailOverview *overview = g_open && g_open->isVisible() ? g_open.data() : nullptr;
    if (!overview) {
        delete g_open.data();
        overview = new frmEmailOverview;
    }
    overview->setAttribute(Qt::WA_DeleteOnClose);
    overview->mainWindow = mainWindow;
    // A maximized main window is put back to normal while the overview takes over the maximized
    // state. closeEvent turns this round: it maximizes the main window if the overview is
    // maximized at that moment, and otherwise hands over size and position.
    if (mainWindow && mainWindow->isMaximized()) {
        mainWindow->showNormal();
        overview->setWindowState(Qt::WindowMaximized);
    } else if (mainWindow) {
        overview->setGeometry(mainWindow->geometry());
    }
    if (mainWindow)
        mainWindow->hide();
    overview->show();
    return overview;
}

void frmEmailOverview::build()
{
    // Positions and sizes are given in twips, 1/1440 inch, and relative to the parent widget; 120
    // twips are 8 pixels at 96 dpi.
    auto place = [this](QWidget *w, int l, int t, int wd, int h) {
        w->setGeometry(Twips::toPixels(l, this), Twips::toPixels(t, this), Twips::toPixels(wd, this),
                       Twips::toPixels(h, this));
    };
    setMinimumSize(Twips::toPixels(QSize(5100, 8700), this));
    // Qt holds the geometry to the minimum size set above, so the height of 8250 asked for here
    // comes out as 8700.
    setGeometry(QRect(Twips::toPixels(5265, this), Twips::toPixels(2745, this), Twips::toPixels(9570, this),
                      Twips::toPixels(8250, this)));
    const QFont arial(QStringLiteral("Arial"), 9);
    fraSetup = named(new QGroupBox(QStringLiteral("Setup"), this), "fraSetup");
    place(fraSetup, 120, 0, 1935, 3015);
    // Buttons directly on the window start at 120, those in a frame at 60. As the frames
    // themselves stand at 120, a framed button begins 180 twips from the window's edge.
    auto button = [&](QWidget *parent, const char *name, const char *caption, int top, int height) {
        auto *b = named(new QPushButton(QString::fromLatin1(caption), parent), name);
        b->setFont(arial);
        place(b, parent == this ? 120 : 60, top, 1812, height);
        return b;
    };
    // The tops leave 45 twips between neighbours: 240 + 525 = 765 with the next at 810, then 810 +
    // 500 = 1310 with the next at 1355. A changed height means moving the buttons below it.
    cmdAddressBook = button(fraSetup, "cmdAddressBook", "Address Book", 240, 525);
    cmdAlarmGroups = button(fraSetup, "cmdAlarmGroups", "Alarm Groups", 810, 500);
    cmdEmailListGroups = button(fraSetup, "cmdEmailListGroups", "E-mail Groups", 1355, 500);
    cmdAssignments = button(fraSetup, "cmdAssignments", "Assignments", 1900, 500);
    cmdSendOptions = button(fraSetup, "cmdSendOptions", "Send Options", 2445, 500);
    fraAuditTrail = named(new QGroupBox(QStringLiteral("Audit Trail"), this), "fraAuditTrail");
    place(fraAuditTrail, 120, 3120, 1935, 810);
    cmdViewLog = button(fraAuditTrail, "cmdViewLog", "View Log", 240, 500);
    cmdHelp = button(this, "cmdHelp", "Help", 7200, 375);
    cmdClose = button(this, "cmdClose", "Close", 7680, 375);
    trvSiteCopy = named(new QTreeWidget(this), "trvSiteCopy");
    trvSiteCopy->setHeaderHidden(true);
    trvSiteCopy->setColumnCount(1);
    trvSiteCopy->setFont(arial);
    place(trvSiteCopy, 2160, 120, 6735, 8115);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss the clicks.
    trvSiteCopy->viewport()->installEventFilter(this);
    mnuView = named(new QMenu(QStringLiteral("View"), this), "mnuView");
    mnuViewCollapseAll = mnuView->addAction(QStringLiteral("Collapse All"));
    mnuViewCollapseAll->setObjectName(QStringLiteral("mnuViewCollapseAll"));
    mnuViewExpandAll = mnuView->addAction(QStringLiteral("Expand All"));
    mnuViewExpandAll->setObjectName(QStringLiteral("mnuViewExpandAll"));
}

void frmEmailOverview::wire()
{
    // These two place themselves at the overview, which they hide (the address book learns its
    // opener's name once the overview is hidden).
    connect(cmdAddressBook, &QPushButton::clicked, this,
            [this] { frmAddressBook::Open(this, QStringLiteral("frmEmailOverview")); });
    connect(cmdEmailListGroups, &QPushButton::clicked, this, [this] { frmEmailGroups::Open(this); });
    connect(cmdAlarmGroups, &QPushButton::clicked, this, [this] { handOver(new frmAlarmGroups); });
    connect(cmdAssignments, &QPushButton::clicked, this, [this] { handOver(new frmAssignment); });
    connect(cmdSendOptions, &QPushButton::clicked, this, [this] {
        auto *w = new frmSendOptions;
        // Called by the options window when it closes. It goes through the link instead of
        // capturing this window, so it reaches the overview registered at that time.
        w->showOpener = [] { EmailOverviewLink::overview().Show(); };
        handOver(w);
    });
    connect(cmdViewLog, &QPushButton::clicked, this, [this] { handOver(new frmAuditTrail); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // The button sends the window an F1 key press, so help by button and help by key take the same
    // path.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
    connect(mnuViewCollapseAll, &QAction::triggered, this, [this] {
        trvSiteCopy->collapseAll();
        SelectFirstNode();
    });
    connect(mnuViewExpandAll, &QAction::triggered, this, [this] {
        trvSiteCopy->expandAll();
        SelectFirstNode();
        // The expanded tree can be far longer than the view, so the selected root is scrolled back
        // into sight.
        trvSiteCopy->scrollToItem(trvSiteCopy->currentItem());
    });
}

// The new window takes over only the top left corner and keeps its own size. It deletes itself
// when closed, so each click starts with a fresh window.
void frmEmailOverview::handOver(QWidget *window)
{
    if (!window)
        return;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->move(pos());
    hide();
    window->show();
}

QIcon frmEmailOverview::EmailIcon(int number) const { return EmailIcons::image(number); }

// Rebuilds the tree only; unlike the constructor it does not select the first node afterwards.
void frmEmailOverview::GetSiteAlarmEmailData() { EmailOverviewTree::Build(trvSiteCopy); }

void frmEmailOverview::Show()
{
    show();
    raise();
}

void frmEmailOverview::SelectFirstNode()
{
    if (trvSiteCopy->topLevelItemCount() > 0)
        trvSiteCopy->setCurrentItem(trvSiteCopy->topLevelItem(0));
}

// Runs each time just before the menu pops up, so the captions come from the string table as it is
// then.
void frmEmailOverview::LoadViewMenuCaptions()
{
    mnuViewCollapseAll->setText(T(228));
    mnuViewExpandAll->setText(T(229));
}

void frmEmailOverview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    // The tree keeps its top left corner and takes the rest, reckoned in twips. A window of 9570
    // by 8700 gives 9570 - 2160 - 400 = 7010 by 8700 + 120 - 800 = 8020. qMax keeps a very small
    // window from giving a negative size.
    const int h = Twips::fromPixels(height(), this), w = Twips::fromPixels(width(), this);
    trvSiteCopy->resize(Twips::toPixels(qMax(0, w - 2160 - 400), this), Twips::toPixels(qMax(0, h + 120 - 800), this));
}

// Right button presses and releases on the tree are swallowed here, because the tree would
// otherwise select the node under the mouse on the press. Over empty space itemAt finds nothing
// and no menu comes, but the event is still held back. Other events pass on.
bool frmEmailOverview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trvSiteCopy->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton) {
            // The menu comes over a node and leaves the selection as it is.
            if (event->type() == QEvent::MouseButtonRelease && trvSiteCopy->itemAt(m->position().toPoint())) {
                LoadViewMenuCaptions();
                mnuView->popup(trvSiteCopy->viewport()->mapToGlobal(m->position().toPoint()));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmEmailOverview::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The main window gets its place before it is shown again below. mainWindow is a QPointer, so
    // it tests as null if that window has been destroyed meanwhile.
    if (mainWindow) {
        if (isMaximized()) {
            mainWindow->showMaximized();
        } else {
            mainWindow->resize(size());
            mainWindow->move(pos());
        }
    }
    // The registration is withdrawn before unloaded is emitted, so receivers of the signal no
    // longer find this window through the link.
    if (&EmailOverviewLink::overview() == this)
        EmailOverviewLink::setOverview(nullptr);
    emit unloaded();
    // The callback takes precedence: when it is set, bringing a window to the front is left to it.
    if (showCommWindow) {
        showCommWindow();
    } else if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
    }
}
