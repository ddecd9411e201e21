/*
 * Builds the site window's controls and carries out what SiteWindow asks of them. Clicks, timer
 * ticks, activation and closing go to m_logic, which calls back into this class to show text,
 * enable buttons, arrange the tanks or run the waiting dialog. Layout is done by hand: whatever
 * changes the size, a caption or the visibility of a bottom button has to end in ArrangeButtons.
 * The flags m_closeByButton, m_closeOnStop and m_quitting tell closeEvent where a close came from.
 */
#include "frmTankGraphics.h"
#include "WindowPlacement.h"
#include "frmDisconnecting.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankPicturesWidget.h"
#include "WebPageView.h"
#include "frmStillProcessingCommands.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QThread>

namespace {
// Design places are in twips; 15 twips to a pixel.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
}

frmTankGraphics::frmTankGraphics(SiteWindowFactory &windows, LinkFactory links, QWidget *parent)
    : QMainWindow(parent)
{
    // The controls come first, because SiteWindow receives this window and the connections below
    // need the buttons to exist.
    buildControls();
    m_logic = std::make_unique<SiteWindow>(*this, windows, std::move(links));
    tmrOneSecond.setInterval(1000);
    tmrOneSecAlwaysOn.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, m_logic.get(), &SiteWindow::tick);
    connect(&tmrOneSecAlwaysOn, &QTimer::timeout, m_logic.get(), &SiteWindow::alwaysOnTick);
    // Only the always-on timer starts here; tmrOneSecond has its interval and connection but is
    // not yet running.
    tmrOneSecAlwaysOn.start();
    connect(cmdConsoleRpt, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdConsoleRpt_Click);
    connect(cmdProperties, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdProperties_Click);
    connect(cmdTerminal, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdTerminal_Click);
    connect(cmdConsole, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdConsole_Click);
    connect(cmdDbRpt, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdDbRpt_Click);
    connect(cmdCollectData, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdCollectData_Click);
    connect(cmdAlarmTest, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdAlarmTest_Click);
    connect(cmdShow, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdShow_Click);
    connect(cmdRefreshData, &QPushButton::clicked, m_logic.get(), &SiteWindow::cmdRefreshData_Click);
    connect(chkPretend, &QCheckBox::clicked, this, [this] { m_logic->chkPretend_Click(chkPretend->checkState() != Qt::Unchecked); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // close() runs closeEvent before it returns, so the flag is up for just that one call and
        // a later close from the title bar is not mistaken for the button.
        m_closeByButton = true;
        close();
        m_closeByButton = false;
    });
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        // Help works by sending F1 to the widget that has the focus. sendEvent delivers at once,
        // so the event can live on the stack; without a focused widget nothing happens.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        if (QWidget *w = QApplication::focusWidget()) QCoreApplication::sendEvent(w, &f1);
    });
    connect(lstRequests, &QListWidget::itemDoubleClicked, lstRequests, &QWidget::hide);
    connect(tankPictures, &TankPicturesWidget::picTankMouseDown, this,
            [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) { m_logic->picTank_MouseDown(index, button); });
    // The filter lets eventFilter pass typed keys to the logic and handle the right mouse button
    // itself.
    cmdHelp->installEventFilter(this);
}

frmTankGraphics::~frmTankGraphics()
{
    // The ticks stop before the members they reach are destroyed.
    tmrOneSecond.stop();
    tmrOneSecAlwaysOn.stop();
}

void frmTankGraphics::buildControls()
{
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *client = new QWidget(this);
    setCentralWidget(client);
    // 10410 by 8490 twips make 694 by 566 pixels.
    resize(10410 / 15, 8490 / 15);
    staVorn = new QStatusBar(this);
    staVorn->setObjectName(QStringLiteral("staVorn"));
    setStatusBar(staVorn);
    panelDate = new QLabel(staVorn);
    panelTime = new QLabel(staVorn);
    panelTX = new QLabel(QStringLiteral("TX"), staVorn);
    panelRX = new QLabel(QStringLiteral("RX"), staVorn);
    panelLblStatus = new QLabel(staVorn);
    panelStatus = new QLabel(staVorn);
    panelStatus->setObjectName(QStringLiteral("STATUS"));
    for (QLabel *p : {panelDate, panelTime, panelTX, panelRX}) staVorn->addWidget(p);
    staVorn->addWidget(panelLblStatus);
    // The stretch factor gives the status text the width the other panels leave.
    staVorn->addWidget(panelStatus, 1);

    tankPictures = new TankPicturesWidget(client);
    tankPictures->setTwipsPerPixel(15, 15);
    // The pictures later fill the whole client area, so they go to the bottom of the stacking
    // order to keep the buttons and lists in front.
    tankPictures->lower();

    auto frame = [&](QGroupBox *&box, const char *name, const QRect &r) {
        box = new QGroupBox(client);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(r);
    };
    auto button = [](QPushButton *&b, QWidget *parent, const char *name, const QString &text, const QRect &r) {
        b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        // Buttons start disabled and wait for enableControls or their own setter; Help and Close
        // are enabled again below because they must work before a site is loaded.
        b->setEnabled(false);
    };
    frame(fraStatus, "fraStatus", tw(120, 120, 1695, 1235));
    lblStatus = new QLabel(fraStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(tw(120, 240, 1455, 445));
    lblStatus->setFrameShape(QFrame::Box);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setAutoFillBackground(true);
    button(cmdAlarmTest, fraStatus, "cmdAlarmTest", QStringLiteral("Alarm / Test"), tw(120, 720, 1455, 375));
    frame(fraReports, "fraReports", tw(120, 1440, 1695, 1235));
    button(cmdConsoleRpt, fraReports, "cmdConsoleRpt", QStringLiteral("Console"), tw(120, 240, 1455, 375));
    button(cmdDbRpt, fraReports, "cmdDbRpt", QStringLiteral("Database"), tw(120, 720, 1455, 375));
    frame(fraManagement, "fraManagement", tw(120, 2880, 1695, 2235));
    button(cmdProperties, fraManagement, "cmdProperties", QStringLiteral("Properties"), tw(120, 240, 1455, 375));
    button(cmdConsole, fraManagement, "cmdConsole", QStringLiteral("Console"), tw(120, 720, 1455, 375));
    button(cmdTerminal, fraManagement, "cmdTerminal", QStringLiteral("Terminal"), tw(120, 1200, 1455, 375));
    button(cmdCollectData, fraManagement, "cmdCollectData", QStringLiteral("Collect Data"), tw(120, 1680, 1455, 375));
    button(cmdShow, client, "cmdShow", QStringLiteral("Show Dispensers"), tw(0, 0, 1500, 375));
    cmdShow->hide();
    button(cmdRefreshData, client, "cmdRefreshData", QStringLiteral("Refresh Data"), tw(0, 0, 1500, 375));
    cmdRefreshData->hide();
    button(cmdHelp, client, "cmdHelp", QStringLiteral("Help"), tw(0, 0, 1000, 375));
    button(cmdClose, client, "cmdClose", QStringLiteral("Close"), tw(0, 0, 1000, 375));
    cmdHelp->setEnabled(true);
    cmdClose->setEnabled(true);
    lstConnect = new QListWidget(client);
    lstConnect->setObjectName(QStringLiteral("lstConnect"));
    lstConnect->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstRequests = new QListWidget(client);
    lstRequests->setObjectName(QStringLiteral("lstRequests"));
    lstRequests->setGeometry(tw(240, 6240, 1575, 1000));
    lstRequests->hide();
    lstMessages = new QListWidget(client);
    lstMessages->hide();
    chkPretend = new QCheckBox(QStringLiteral("Pretend this JQX is a JQXM1 with DPX"), client);
    chkPretend->setObjectName(QStringLiteral("chkPretend"));
    chkPretend->hide();
    frame(fraDateTime, "fraDateTime", tw(0, 0, 1695, 600));
    fraDateTime->hide();
    lblDate = new QLabel(fraDateTime);
    lblTime = new QLabel(fraDateTime);
    lblCommunications = new QLabel(QStringLiteral("Communications:"), client);
    lblRX = new QLabel(QStringLiteral("RX"), client);
    lblTX = new QLabel(QStringLiteral("TX"), client);
    for (QWidget *w : {static_cast<QWidget *>(lblCommunications), static_cast<QWidget *>(lblRX), static_cast<QWidget *>(lblTX)})
        w->hide();
    // The web application's page of a box site.
    webVorn = new WebPageView(client);
    webVorn->setObjectName(QStringLiteral("webVorn"));
    webVorn->hide();

    // The string table replaces the captions given above. This has to happen before
    // ArrangeButtons, which measures the texts to set the button widths.
    fraStatus->setTitle(StringTable::text(207));
    lblStatus->setText(StringTable::text(3617));
    panelStatus->setText(StringTable::text(3617));
    cmdAlarmTest->setText(StringTable::text(3600));
    fraReports->setTitle(StringTable::text(206));
    cmdConsoleRpt->setText(StringTable::text(3602));
    cmdConsole->setText(StringTable::text(3602));
    cmdDbRpt->setText(StringTable::text(3603));
    fraManagement->setTitle(StringTable::text(3604));
    cmdProperties->setText(StringTable::text(203));
    cmdTerminal->setText(StringTable::text(3605));
    cmdCollectData->setText(StringTable::text(3606));
    cmdHelp->setText(StringTable::text(1001));
    cmdClose->setText(StringTable::text(1004));
    cmdShow->setText(StringTable::text(6103));
    cmdRefreshData->setText(StringTable::text(6133));
    lblCommunications->setText(StringTable::text(3607));
    setWindowTitle(QStringLiteral("Ombrix"));
}

bool frmTankGraphics::Form_Load(const QStringList &args)
{
    show();
    WindowPlacement::keepOnScreen(this);
    layoutConnectionList();
    ArrangeButtons();
    // quit() can be called while load runs, so a successful load still counts as failed once
    // m_quitting is set.
    return m_logic->load(args) && !m_quitting;
}

void frmTankGraphics::layoutConnectionList()
{
    // The list starts 128 pixels from the left, beside the button frames, and leaves 26 at the
    // right: a 694 pixel window gives 694 - 154 = 540. A window too small for a positive size
    // keeps the last one.
    const int w = width() - (1920 + 400) / 15, h = centralWidget()->height() - 90 / 15;
    lstConnect->move(1920 / 15, 90 / 15);
    if (w > 0 && h > 0) lstConnect->resize(w, h);
    tankPictures->setGeometry(centralWidget()->rect());
}

void frmTankGraphics::ArrangeButtons()
{
    QWidget *c = centralWidget();
    // Each width is the caption's own plus 16 pixels, so a translated or changed text still fits.
    for (QPushButton *b : {cmdHelp, cmdClose, cmdShow, cmdRefreshData})
        b->resize(b->fontMetrics().horizontalAdvance(b->text()) + 240 / 15, b->height());
    webVorn->setGeometry(2, 2, c->width() - 4, c->height() - 4);
    const int top = c->height() - cmdClose->height();
    for (QPushButton *b : {cmdClose, cmdHelp, cmdRefreshData, cmdShow}) b->move(b->x(), top);
    // The row is built from the right, each button placed from the one before it, so this order
    // matters. In a client area 694 wide, a Close button of 50 lands at 694 - 50 - 17 = 627.
    cmdClose->move(c->width() - cmdClose->width() - 255 / 15, top);
    // A hidden Help takes the x of Close, so that Show moves up against Close without a gap: with
    // Close at 627, a Show of 100 goes to 525. isVisibleTo looks at the button's own state, so the
    // result also holds before the window is on screen.
    cmdHelp->move(cmdHelp->isVisibleTo(this) ? cmdClose->x() - cmdHelp->width() - 2 : cmdClose->x(), top);
    cmdShow->move(cmdHelp->x() - cmdShow->width() - 2, top);
    cmdRefreshData->move(cmdRefreshData->isVisibleTo(this) ? cmdShow->x() - cmdRefreshData->width() - 2 : cmdShow->x(), top);
}

void frmTankGraphics::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A minimized window keeps its layout; the minimum size and the arranging wait until it is
    // restored.
    if (isMinimized()) return;
    // The window, frame included, never stays smaller than 9000 x 7200 twips.
    const QSize least = QSize(600, 480) - (frameGeometry().size() - size());
    // The frame is taken off the minimum: one that adds 16 by 39 leaves 584 by 441 for the inside.
    // The resize brings another resize event, where this test no longer holds, so it does not go
    // on repeating.
    if (width() > 0 && height() > 0 && (width() < least.width() || height() < least.height()))
        resize(qMax(width(), least.width()), qMax(height(), least.height()));
    layoutConnectionList();
    ArrangeButtons();
    // The tanks are arranged only when the connection list is hidden, because it lies over them.
    if (lstConnect->isHidden()) {
        tankPictures->ShowTankPagingFrame();
        tankPictures->ArrangeTankPictures();
        tankPictures->DrawTanks();
    }
}

void frmTankGraphics::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Activation can arrive before the constructor has made m_logic, and Qt sends this event on
    // deactivation too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_logic) m_logic->activate();
}

bool frmTankGraphics::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdHelp && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        // Keys that give no single character, such as arrows, are passed as 0xFFFF. The key then
        // goes on to the button as usual.
        m_logic->cmdHelp_KeyPress(t.size() == 1 ? t.at(0) : QChar(0xFFFF));
    } else if (watched == cmdHelp && event->type() == QEvent::MouseButtonPress
               && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click only moves the focus to Help, ready for typed keys, and is not passed on.
        cmdHelp->setFocus();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmTankGraphics::closeEvent(QCloseEvent *event)
{
    // After quit() the decision has been made, so the logic is neither asked nor unloaded here.
    if (m_quitting) {
        event->accept();
        return;
    }
    // The title bar or the system gives true and true, the Close button false and true,
    // closeOnStop false and false. A refusal leaves the window open and skips unload.
    if (!m_logic->queryUnload(!m_closeByButton && !m_closeOnStop, !m_closeOnStop)) {
        event->ignore();
        return;
    }
    event->accept();
    m_logic->unload();
}

void frmTankGraphics::printListBoxText(const QString &line)
{
    lstConnect->addItem(line);
    lstConnect->clearSelection();
    // Making the newest line current selects it and scrolls it into view.
    lstConnect->setCurrentRow(lstConnect->count() - 1);
}

void frmTankGraphics::clearConnectionList() { lstConnect->clear(); }

void frmTankGraphics::setConnectionListVisible(bool visible)
{
    lstConnect->setVisible(visible);
    if (!visible) tankPictures->ShowTankPagingFrame();
}

// isHidden reports the list's own state, so the answer stays right while the window itself is not
// on screen.
bool frmTankGraphics::connectionListVisible() const { return !lstConnect->isHidden(); }

void frmTankGraphics::setStatusText(const QString &text)
{
    lblStatus->setText(text);
    panelStatus->setText(text);
}

// Changes the bottom panel alone; the large status label keeps its text.
void frmTankGraphics::setStatusPanel(const QString &text) { panelStatus->setText(text); }

void frmTankGraphics::setStatusColour(const QColor &colour)
{
    QPalette p = lblStatus->palette();
    p.setColor(QPalette::WindowText, colour);
    lblStatus->setPalette(p);
}

void frmTankGraphics::setClock(const QString &date, const QString &time)
{
    lblDate->setText(date);
    panelDate->setText(date);
    lblTime->setText(time);
    panelTime->setText(time);
}

void frmTankGraphics::setLamp(bool tx, bool on)
{
    QLabel *panel = tx ? panelTX : panelRX;
    // An empty style sheet gives the label its normal look back.
    panel->setStyleSheet(on ? QStringLiteral("color: lime; font-weight: bold") : QString());
}

void frmTankGraphics::enableControls(const ControlEnabling &c)
{
    cmdAlarmTest->setEnabled(c.alarmTest);
    cmdCollectData->setEnabled(c.collectData);
    cmdDbRpt->setEnabled(c.dbReports);
    cmdProperties->setEnabled(c.properties);
    cmdConsoleRpt->setEnabled(c.consoleReports);
    cmdTerminal->setEnabled(c.terminal);
    cmdConsole->setEnabled(c.console);
    cmdShow->setEnabled(c.show);
}

void frmTankGraphics::enableFrames(bool enabled)
{
    // Disabling a frame also disables the buttons in it. Enabling it again leaves buttons that
    // were disabled one by one as they were, so the choices made by enableControls survive.
    for (QWidget *w : {static_cast<QWidget *>(fraStatus), static_cast<QWidget *>(fraReports),
                       static_cast<QWidget *>(fraManagement), static_cast<QWidget *>(lblStatus)})
        w->setEnabled(enabled);
}

void frmTankGraphics::disableConsoleButtons()
{
    cmdConsoleRpt->setEnabled(false);
    cmdConsole->setEnabled(false);
    cmdTerminal->setEnabled(false);
}

bool frmTankGraphics::closeEnabled() const { return cmdClose->isEnabled(); }

void frmTankGraphics::arrangeTanks(bool draw)
{
    // The paging frame is settled first, then the pictures are placed, then drawn; resizeEvent
    // keeps the same order.
    tankPictures->ShowTankPagingFrame();
    tankPictures->ArrangeTankPictures();
    if (draw) tankPictures->DrawTanks(); // each picture repaints itself
}

void frmTankGraphics::hideTankPictures()
{
    for (TankPicture *p : tankPictures->picTank) p->hide();
}

void frmTankGraphics::drawTanks() { tankPictures->DrawTanks(); }

void frmTankGraphics::flashWindow(bool invert)
{
    // Only the true half of a flash does anything: the system then marks the window until it
    // becomes active.
    if (invert) QApplication::alert(this);
}

void frmTankGraphics::setSimulatedLook()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(p);
    setAutoFillBackground(true);
}

void frmTankGraphics::beep() { QApplication::beep(); }

QRect frmTankGraphics::placement() const { return geometry(); }

void frmTankGraphics::setPlacement(const QRect &r) { WindowPlacement::place(this, r); }

void frmTankGraphics::showStillProcessing(int maximum)
{
    // The dialog of an earlier call goes first, so at most one exists.
    delete m_wait;
    m_wait = new frmStillProcessingCommands(CurrentSite().Label,
                                            [this] { return m_logic->engine().state().bStillProcessingCommand; }, this);
    m_wait->ProgBar->setMaximum(maximum);
    m_wait->ProgBar->setValue(0);
    // exec blocks the caller but keeps events running; meanwhile the methods below move the bar,
    // and closeStillProcessing ends the wait.
    m_wait->exec();
}

void frmTankGraphics::raiseStillProcessingMaximum()
{
    // One more command to wait for lengthens the bar without moving it: 3 of 5 becomes 3 of 6.
    // Without a dialog the call does nothing.
    if (m_wait) m_wait->ProgBar->setMaximum(m_wait->ProgBar->maximum() + 1);
}

void frmTankGraphics::advanceStillProcessing()
{
    // The value stops at the maximum, so extra calls leave 5 of 5 as it is.
    if (m_wait) m_wait->ProgBar->setValue(qMin(m_wait->ProgBar->maximum(), m_wait->ProgBar->value() + 1));
}

void frmTankGraphics::closeStillProcessing()
{
    if (m_wait) m_wait->accept();
}

void frmTankGraphics::pause(int ms)
{
    // A function in m_pause replaces the sleep. The sleep itself blocks the thread, so no event is
    // handled meanwhile; a negative time counts as zero, since the unsigned cast would make it
    // enormous.
    if (m_pause) m_pause(ms);
    else QThread::msleep(ulong(qMax(0, ms)));
}

void frmTankGraphics::waitSeconds(int seconds)
{
    // Unlike pause, this runs an event loop, so timers, repaints and clicks go on, and other
    // methods of the window can run before it returns.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

void frmTankGraphics::toggleRequestList()
{
    lstRequests->clear();
    // The entries are copied at this moment; the list does not follow the queue while it is shown.
    lstRequests->addItems(m_logic->engine().queue().entries());
    lstRequests->setVisible(lstRequests->isHidden());
}

void frmTankGraphics::showWebPage(bool shown)
{
    webVorn->setVisible(shown);
    // The page fills the window; the bottom row stays above it.
    for (QPushButton *b : {cmdShow, cmdHelp, cmdClose, cmdRefreshData}) b->raise();
    // Help gives way to the page, while Refresh Data is hidden in both cases. ArrangeButtons has
    // to come after these changes, because it places the row by which buttons are visible.
    cmdHelp->setVisible(!shown);
    cmdRefreshData->hide();
    panelLblStatus->setVisible(shown);
    panelStatus->setVisible(shown);
    ArrangeButtons();
}

void frmTankGraphics::navigateWebPage(const QString &url) { webVorn->navigate(url); }

void frmTankGraphics::setShowVisible(bool visible)
{
    cmdShow->setVisible(visible);
    // Places the bottom row again after the change.
    ArrangeButtons();
}

bool frmTankGraphics::webPageShown() const { return !webVorn->isHidden(); }

void frmTankGraphics::setShowCaption(const QString &caption)
{
    cmdShow->setText(caption);
    // The new caption changes the button's width, and with it the places of Show and Refresh Data.
    ArrangeButtons();
}

bool frmTankGraphics::showEnabled() const { return cmdShow->isEnabled(); }
void frmTankGraphics::setShowEnabled(bool enabled) { cmdShow->setEnabled(enabled); }
void frmTankGraphics::setRefreshDataEnabled(bool enabled) { cmdRefreshData->setEnabled(enabled); }

void frmTankGraphics::showDisconnecting(bool shown)
{
    // A repeated call with true keeps the window already there; false destroys it, and does
    // nothing if there is none.
    if (shown && !m_disconnecting) m_disconnecting = std::make_unique<frmDisconnecting>(this);
    else if (!shown) m_disconnecting.reset();
}

void frmTankGraphics::closeOnStop()
{
    // Raised only around close(), so that closeEvent passes false for both arguments to
    // queryUnload.
    m_closeOnStop = true;
    close();
    m_closeOnStop = false;
}

void frmTankGraphics::quit(int code)
{
    m_exitCode = code;
    // From here on closeEvent accepts without asking, and a Form_Load still in progress returns
    // false.
    m_quitting = true;
    tmrOneSecond.stop();
    hide();
    // Only a running event loop has anything to leave: an exit() outside one (during start-up, or
    // a test driving the window) would make every later event loop, modal windows too, end at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}
