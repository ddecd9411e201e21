/*
 * Builds the front panel window and links its key pictures, lamps and display lines to the request
 * engine. Mouse events on a key picture arrive in eventFilter, which swaps the picture and calls
 * Key_Click to queue the key's code and a poll. Replies go through ProcessResponse into m_display,
 * and showDisplay copies its captions to the labels; the alarm and warning lamps are refreshed by
 * the one-second timer. Form_Load must follow construction, since it sets the texts and first
 * pictures and starts the timer.
 */
#include "frmConsole.h"
#include "FixedWindow.h"
#include "FrontPanelKeys.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "WindowPlacement.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Fifteen twips make one pixel, and integer division drops any remainder: a display line of 6735
// by 615 twips becomes 449 by 41 pixels.
QRect twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
QRect twips(const QRect &r) { return twips(r.x(), r.y(), r.width(), r.height()); }
constexpr int kRequester = RequestType::FrontPanel;

QLabel *lampLabel(QWidget *parent, const char *name, int top)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(twips(60, top, 1440, 375));
    return l;
}
}

frmConsole::frmConsole(RequestEngine &engine, QWidget *parent) : QWidget(parent, Qt::Window), m_engine(engine)
{
    setObjectName(QStringLiteral("frmConsole"));
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::Minimise);
    // Closing the window also deletes it, so it has to be created on the heap and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Arial"), 9));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPointSizeF(21.75);
    auto line = [&](const char *name, int top) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(courier);
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Box);
        l->setGeometry(twips(2280, top, 6735, 615));
        return l;
    };
    lblLine1 = line("lblLine1", 120);
    lblLine2 = line("lblLine2", 720);
    fraLeftHandKeys = new QFrame(this);
    fraLeftHandKeys->setObjectName(QStringLiteral("fraLeftHandKeys"));
    fraLeftHandKeys->setFrameShape(QFrame::Box);
    fraLeftHandKeys->setGeometry(twips(FrontPanelKeys::LeftBlockPlace()));
    fraRightHandKeys = new QFrame(this);
    fraRightHandKeys->setObjectName(QStringLiteral("fraRightHandKeys"));
    fraRightHandKeys->setFrameShape(QFrame::Box);
    fraRightHandKeys->setGeometry(twips(FrontPanelKeys::RightBlockPlace()));
    // The picture's object name is what eventFilter later hands to KeyOf, so it must stay equal to
    // the key's control name.
    for (const FrontPanelKeys::Key &k : FrontPanelKeys::Keys()) {
        const QString name = QLatin1String(k.control);
        QWidget *owner = name == QLatin1String("picBlank1") ? static_cast<QWidget *>(this)
                         : k.right                          ? fraRightHandKeys
                                                            : fraLeftHandKeys;
        auto *pic = new QLabel(owner);
        pic->setObjectName(name);
        pic->setGeometry(twips(FrontPanelKeys::KeyPlace(k)));
        pic->setScaledContents(true);
        // A QLabel has no click signal, so presses and releases are caught by this window's
        // filter.
        pic->installEventFilter(this);
        keys.insert(name, pic);
    }
    // Lifts this key above its siblings, among them the block frames.
    keys.value(QStringLiteral("picBlank1"))->raise();
    picAlarmLED = new QLabel(this);
    picAlarmLED->setObjectName(QStringLiteral("picAlarmLED"));
    picAlarmLED->setGeometry(twips(1560, 2160, 570, 570));
    picWarningLED = new QLabel(this);
    picWarningLED->setObjectName(QStringLiteral("picWarningLED"));
    picWarningLED->setGeometry(twips(1560, 3360, 525, 525));
    picPowerLED = new QLabel(this);
    picPowerLED->setObjectName(QStringLiteral("picPowerLED"));
    picPowerLED->setGeometry(twips(1560, 4560, 525, 525));
    for (QLabel *l : {picAlarmLED, picWarningLED, picPowerLED}) l->setScaledContents(true);
    lblAlarmLED = lampLabel(this, "lblAlarmLED", 2220);
    lblWarningLED = lampLabel(this, "lblWarningLED", 3435);
    lblPowerLED = lampLabel(this, "lblPowerLED", 4635);
    lblCommAlarm = new QLabel(this);
    lblCommAlarm->setObjectName(QStringLiteral("lblCommAlarm"));
    QFont bold(QStringLiteral("Arial"), 9.75);
    bold.setBold(true);
    lblCommAlarm->setFont(bold);
    lblCommAlarm->setAlignment(Qt::AlignCenter);
    lblCommAlarm->setGeometry(twips(4140, 1350, 2895, 195));
    lblCommAlarm->hide();
    cmdHelp = new QPushButton(this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(twips(7200, 6360, 975, 375));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(8400, 6360, 975, 375));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Help acts as if F1 had been pressed on the window. sendEvent returns after delivery, so the
    // event may live on the stack.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &f1);
    });
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmConsole::tmrOneSecond_Timer);
}

void frmConsole::placeAt(const QPoint &topLeft) { WindowPlacement::moveTo(this, topLeft); }

// Gives 0 for a null label or one that has had no picture yet. Real indices start at 1, so the
// first showPicture call on a label is not skipped.
int frmConsole::pictureOf(const QLabel *picture) { return picture ? picture->property("picture").toInt() : 0; }

// The index is kept as a property on the label itself, which lets the timer call this each second
// without setting an unchanged pixmap again.
void frmConsole::showPicture(QLabel *picture, int index, bool lamp)
{
    if (pictureOf(picture) == index) return;
    picture->setProperty("picture", index);
    picture->setPixmap(lamp ? FrontPanelKeys::LampPicture(index) : FrontPanelKeys::ButtonPicture(index));
}

// Captions and starting pictures are put in place before the first tick, which is called by hand
// so that the lamps and the communication alarm are right at once and not a second later. The
// power lamp gets its green picture here, and the timer leaves it alone.
void frmConsole::Form_Load()
{
    setFixedSize(twips(0, 0, 9600, 7200).size());
    SetDisplayCharset();
    cmdHelp->setText(LoadResString(1001));
    cmdClose->setText(LoadResString(1004));
    lblAlarmLED->setText(LoadResString(3204));
    lblWarningLED->setText(LoadResString(3200));
    lblPowerLED->setText(LoadResString(3201));
    lblCommAlarm->setText(QStringLiteral("* * * ") + LoadResString(3697) + QStringLiteral(" * * *"));
    m_display.setCaption(1, LoadResString(4691));
    m_display.setCaption(2, LoadResString(4692));
    showDisplay();
    setWindowTitle(QStringLiteral("Ombrix [ ") + CurrentSite().Label + QStringLiteral(" ] [ ") + LoadResString(3205)
                   + QStringLiteral(" ]"));
    m_display.bAlarmLEDBlinking = m_display.bWarningLEDBlinking = false;
    m_display.nBlinkCount = 0;
    // k counts from 0, so the raised picture is 2k + 1: key 0 shows 1 and key 23 shows 47, with 48
    // as its pressed picture.
    for (int k = 0; k < FrontPanelKeys::Keys().size(); ++k)
        showPicture(keys.value(QLatin1String(FrontPanelKeys::Keys().at(k).control)), 2 * k + 1, false);
    showPicture(picAlarmLED, FrontPanelDisplay::Dark, true);
    showPicture(picWarningLED, FrontPanelDisplay::Dark, true);
    showPicture(picPowerLED, FrontPanelDisplay::Green, true);
    // Its poll is dropped by the engine while the panel is not yet visible.
    tmrOneSecond_Timer();
    raise();
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    tmrOneSecond.start();
}

void frmConsole::SetDisplayCharset()
{
    // Qt fonts carry no character set: the texts are decoded already, so only the set is chosen.
    SiteSEtupADOR::SetSiteCharset();
}

void frmConsole::showDisplay()
{
    // The captions keep the doubled ampersands of the console's labels; a label shows each pair as one.
    for (int line : {1, 2}) {
        QString shown = m_display.caption(line);
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        (line == 1 ? lblLine1 : lblLine2)->setText(shown);
    }
}

// The labels are rewritten only when the display logic reports true for the reply.
void frmConsole::ProcessResponse(const QByteArray &reply)
{
    if (m_display.ProcessResponse(reply)) showDisplay();
}

void frmConsole::tmrOneSecond_Timer()
{
    // Tick comes first because the blink count and the lamp pictures used below are read from
    // m_display.
    m_display.Tick();
    if (m_engine.state().bCommAlarm) {
        QPalette p = lblCommAlarm->palette();
        p.setColor(QPalette::WindowText, m_display.nBlinkCount % 2 == 0 ? Qt::red : Qt::white);
        lblCommAlarm->setPalette(p);
        lblCommAlarm->show();
    } else {
        lblCommAlarm->hide();
    }
    // The poll is removed before it is added again, which keeps polls from piling up in the
    // request list when replies are slow.
    m_engine.removeRequests(kRequester, 3, FrontPanelDisplay::kPoll);
    m_engine.addRequests(kRequester, FrontPanelDisplay::kPoll);
    m_engine.sendNextRequest();
    showPicture(picAlarmLED, m_display.alarmPicture(), true);
    showPicture(picWarningLED, m_display.warningPicture(), true);
    showDisplay();
}

// Queues the key's code and then a poll, in that order, so the display is asked for after the key
// has gone out. An unknown control name does nothing.
void frmConsole::Key_Click(const QString &control)
{
    const FrontPanelKeys::Key *key = FrontPanelKeys::KeyOf(control);
    if (!key) return;
    m_engine.addRequests(kRequester, QLatin1String(key->code));
    m_engine.addRequests(kRequester, FrontPanelDisplay::kPoll);
    m_engine.sendNextRequest();
}

bool frmConsole::eventFilter(QObject *watched, QEvent *event)
{
    auto *pic = qobject_cast<QLabel *>(watched);
    const FrontPanelKeys::Key *key = pic ? FrontPanelKeys::KeyOf(pic->objectName()) : nullptr;
    if (!key) return QWidget::eventFilter(watched, event);
    // The distance from the start of Keys() is the key's index, so KeyOf must return a pointer
    // into that same list. Index 4 gives picture 9 raised and 10 pressed.
    const int k = int(key - FrontPanelKeys::Keys().constData());
    const QString name = pic->objectName();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        showPicture(pic, 2 * k + 2, false);
        return true;
    case QEvent::MouseButtonDblClick:
        // The second click of a double click: the key goes again now, not at its release.
        showPicture(pic, 2 * k + 2, false);
        // Qt delivers a double click as press, release, double click, release. The first release
        // sends the key and this event sends it again; the name noted here stops the last release
        // from sending it a third time.
        m_doubleClicked = name;
        Key_Click(name);
        return true;
    case QEvent::MouseButtonRelease: {
        showPicture(pic, 2 * k + 1, false);
        // Read before the clear, since the mark is good for one release only.
        const bool afterDouble = m_doubleClicked == name;
        m_doubleClicked.clear();
        // Letting go outside the picture cancels the click, although the raised picture has
        // already come back.
        if (!afterDouble && pic->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) Key_Click(name);
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

void frmConsole::closeEvent(QCloseEvent *event)
{
    // A window can receive more than one close event, so the shutdown steps are guarded to run
    // once. The timer stops first, so that no new poll is queued after the cancel.
    if (!m_unloaded) {
        m_unloaded = true;
        tmrOneSecond.stop();
        if (m_engine.state().CurrentRequestType == kRequester) m_engine.cancelRequests(kRequester);
        m_engine.state().bOtherWindowShown = false;
        // Calling an empty std::function throws, hence the test.
        if (showCommWindow) showCommWindow();
        const SiteSetupRecord &site = CurrentSite();
        m_engine.addRequests(RequestType::Setup, ConsoleCloseBatch::For(site.EquipmentType, site.SoftwareVersion, false));
    }
    QWidget::closeEvent(event);
}
