/*
 * Builds, lays out and answers a message box that waits without an event loop of its own. The
 * caller fills Prompt, Title, Style and ParentForm and then calls ShowIt, which holds the parent,
 * sizes the box around its text and adds the buttons the style asks for. A click, Esc and answer()
 * all end in cmdButton_Click, which stores the code in Result, releases the parent and emits
 * answered. Until then Result is -1, and the event filter, the click handler and the delayed
 * activation all test for that value.
 */
#include "frmModelessMsgbox.h"
#include "GeneralFontWidgets.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "OmbrixADODB.h"
#include "StringTable.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {
// Integer division drops a remainder, but the lengths used below all divide evenly: 3015 gives 201
// and 105 gives 7.
constexpr int px(int twips) { return twips / 15; }
constexpr int kButtonGap = px(105);
// Holds plain pointers, so the destructor has to take each box out again.
QList<frmModelessMsgbox *> g_open;
bool g_charsetRead = false;
bool g_charsetReading = false;
}

frmModelessMsgbox::frmModelessMsgbox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmModelessMsgbox"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFixedSize(px(3015), px(1155));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // One pixel square until ShowIt puts an icon in it, so a box without an icon loses just that
    // pixel to it.
    picIcon->setGeometry(px(120), px(180), px(15), px(15));
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->move(px(300), px(210));
    QPushButton *first = new QPushButton(this);
    first->setObjectName(QStringLiteral("cmdButton_0"));
    first->setGeometry(px(210), px(630), px(1185), px(375));
    first->setVisible(false);
    cmdButton.append(first);
    connect(first, &QPushButton::clicked, this, [this, first] { cmdButton_Click(first); });

    QStyle *st = style();
    ImageList1.insert(QStringLiteral("Stop"), st->standardIcon(QStyle::SP_MessageBoxCritical));
    ImageList1.insert(QStringLiteral("Query"), st->standardIcon(QStyle::SP_MessageBoxQuestion));
    ImageList1.insert(QStringLiteral("Alert"), st->standardIcon(QStyle::SP_MessageBoxWarning));
    ImageList1.insert(QStringLiteral("Info"), st->standardIcon(QStyle::SP_MessageBoxInformation));

    // Load: the installation's language decides the font. It is read once per program run, and a
    // box never opens the database for it: a box shown before the program opened its connection (or
    // while that read is still running, as its own error report) goes without, and a later box reads it.
    if (!g_charsetRead && !g_charsetReading) {
        g_charsetReading = true;
        // A read that fails while the connection is open still counts as done and is not repeated;
        // with no connection the flag stays false and the next box tries again.
        g_charsetRead = General::LoadDefaultCharset(false) || OmbrixADODB::IsOpen();
        g_charsetReading = false;
    }
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

frmModelessMsgbox::~frmModelessMsgbox()
{
    holdParent(false);
    g_open.removeAll(this);
}

QList<frmModelessMsgbox *> frmModelessMsgbox::openBoxes() { return g_open; }

QPushButton *frmModelessMsgbox::buttonElement(int index)
{
    // Fills the list up to the index, so the new element takes the size and row of element 0,
    // which ShowIt has already moved to the bottom. The buttons stay hidden until AddButton shows
    // them.
    while (cmdButton.size() <= index) {
        QPushButton *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdButton_%1").arg(cmdButton.size()));
        b->setGeometry(cmdButton[0]->geometry());
        b->setVisible(false);
        connect(b, &QPushButton::clicked, this, [this, b] { cmdButton_Click(b); });
        cmdButton.append(b);
    }
    return cmdButton[index];
}

// Expects one call per box: the text is moved relative to where it stands and the buttons are
// appended, so a second call would shift the one and double the other.
void frmModelessMsgbox::ShowIt()
{
    if (ParentForm) {
        // Saved before disabling, so a parent that was already disabled, for instance by another
        // box, stays disabled after this answer.
        ParentWasEnabled = ParentForm->isEnabled();
        ParentForm->setEnabled(false);
        holdParent(true);
    }
    ButtonMargin = cmdButton[0]->x();
    ButtonWidth = cmdButton[0]->width();
    setWindowTitle(Title.isEmpty() ? QApplication::applicationName() : Title);

    static const QMap<int, QString> icons = {{16, QStringLiteral("Stop")}, {32, QStringLiteral("Query")},
                                             {48, QStringLiteral("Alert")}, {64, QStringLiteral("Info")}};
    // Style 36 is 32 + 4, and the mask leaves 32, the Query icon. A value with no entry, such as
    // 0, gives an empty key and no icon.
    const QString iconKey = icons.value(Style & 112);
    if (!iconKey.isEmpty()) {
        const QPixmap pm = ImageList1.value(iconKey).pixmap(32, 32);
        picIcon->setPixmap(pm);
        picIcon->resize(pm.size());
    }

    lblMsg->setText(QString(Prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblMsg->adjustSize();
    // The text starts at 20, so a 32 pixel icon moves it to 52.
    lblMsg->move(lblMsg->x() + picIcon->width(), lblMsg->y());

    const int margin = ButtonMargin;
    // The margins lie above the text, between text and buttons, and below the buttons. With a 32
    // pixel icon beside shorter text this gives 32 + 25 + 3 * 14 = 99, and the button row below
    // lands at 99 - 39 = 60.
    const int height = qMax(lblMsg->height(), picIcon->height()) + cmdButton[0]->height() + 3 * margin;
    const int width = lblMsg->width() + picIcon->width() + 4 * picIcon->x();
    setFixedSize(width, height);
    // Has to come before the buttons are added, because ArrangeButtons takes the row's height from
    // element 0.
    cmdButton[0]->move(cmdButton[0]->x(), height - (cmdButton[0]->height() + margin));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width) / 2, r.y() + (r.height() - height) / 2);
    }

    const QString ok = StringTable::text(1002), cancel = StringTable::text(4784);
    const QString yes = StringTable::text(5009), no = StringTable::text(5010);
    switch (Style & 7) {
    case 1:
        AddButton(buttonElement(0), ok, true, false, 1);
        AddButton(buttonElement(1), cancel, false, true, 2);
        break;
    case 3:
        AddButton(buttonElement(0), yes, false, false, 6);
        AddButton(buttonElement(1), no, false, false, 7);
        AddButton(buttonElement(2), cancel, false, true, 2);
        break;
    case 4:
        AddButton(buttonElement(0), yes, false, false, 6);
        AddButton(buttonElement(1), no, false, false, 7);
        break;
    default:
        AddButton(buttonElement(0), ok, true, false, 1);
        break;
    }

    // Style 292 is 256 + 32 + 4, so the second button, No, is chosen. A bit that asks for a button
    // the box lacks is passed over, and the first button stays chosen.
    int chosen = 0;
    if ((Style & 256) && Buttons.size() >= 2)
        chosen = 1;
    else if ((Style & 512) && Buttons.size() >= 3)
        chosen = 2;
    for (int i = 0; i < Buttons.size(); ++i) {
        // Replaces the defaults AddButton set. Without autoDefault the other buttons do not become
        // the default when they take the focus.
        Buttons[i]->setAutoDefault(i == chosen);
        Buttons[i]->setDefault(i == chosen);
    }

    g_open.append(this);
    show();
    raise();
    activateWindow();
    Buttons[chosen]->setFocus();
}

// The order of calls is the order on screen, left to right. The two properties carry what
// cancelButton, answer and cmdButton_Click later look up.
void frmModelessMsgbox::AddButton(QPushButton *button, const QString &caption, bool isDefault, bool isCancel, int resultCode)
{
    button->setText(General::Capitalize(caption));
    button->setVisible(true);
    button->setDefault(isDefault);
    button->setProperty("cancel", isCancel);
    button->setProperty("tag", resultCode);
    Buttons.append(button);
    ArrangeButtons();
}

// Runs again after each added button and centres the whole row, widening the box when the row does
// not fit. Three buttons need 3 * 79 + 2 * 7 + 2 * 14 = 279 pixels; in a box of 201 the offset is
// -39, so the width grows by 78 and the offset becomes 0.
void frmModelessMsgbox::ArrangeButtons()
{
    const int n = int(Buttons.size());
    const int margin = ButtonMargin;
    const int row = n * ButtonWidth + (n - 1) * kButtonGap + 2 * margin;
    int offset = qRound((width() - row) / 2.0);
    while (offset < 0) {
        setFixedWidth(width() + 2 * -offset);
        offset = qRound((width() - row) / 2.0);
    }
    for (int i = 0; i < n; ++i) {
        QPushButton *b = Buttons[i];
        b->move((b->width() + kButtonGap) * i + offset + margin, cmdButton[0]->y());
    }
}

QPushButton *frmModelessMsgbox::cancelButton() const
{
    for (QPushButton *b : Buttons) {
        if (b->property("cancel").toBool())
            return b;
    }
    return nullptr;
}

void frmModelessMsgbox::cmdButton_Click(QPushButton *button)
{
    // The first answer stands; later clicks change nothing and emit nothing.
    if (Result != -1)
        return;
    Result = button->property("tag").toInt();
    holdParent(false);
    if (ParentForm)
        ParentForm->setEnabled(ParentWasEnabled);
    // Comes last, so receivers find the parent enabled and free to close.
    emit answered(Result);
}

// A code that none of the box's buttons carries is ignored, and the box goes on waiting.
void frmModelessMsgbox::answer(int resultCode)
{
    for (QPushButton *b : Buttons) {
        if (b->property("tag").toInt() == resultCode) {
            cmdButton_Click(b);
            return;
        }
    }
}

void frmModelessMsgbox::holdParent(bool held)
{
    // Lets go of whatever was held before, so repeated calls do not stack filters. A parent or
    // window destroyed in the meantime has become null and is skipped.
    for (const QPointer<QObject> &o : std::as_const(m_held)) {
        if (o)
            o->removeEventFilter(this);
    }
    m_held.clear();
    if (!held || !ParentForm)
        return;
    // The window manager's close reaches the parent's window; the program's close() goes through it
    // too, and only a parent without a window takes it directly.
    m_held << ParentForm.data();
    if (QWindow *window = ParentForm->windowHandle())
        m_held << window;
    for (const QPointer<QObject> &o : std::as_const(m_held))
        o->installEventFilter(this);
}

bool frmModelessMsgbox::eventFilter(QObject *watched, QEvent *event)
{
    // While the box waits its parent takes no close: the answer decides. Without this Qt would take
    // a second close of a window whose close is still asking, and destroy its native window.
    if (event->type() == QEvent::Close && Result == -1) {
        // The ignored event tells the sender that the close was refused; returning true keeps it
        // from the parent's own close handling.
        event->ignore();
        return true;
    }
    // Nor is it activated (its activation handling would enable it again): the window manager's
    // focus on it passes to the box.
    if (event->type() == QEvent::ActivationChange && Result == -1 && watched == ParentForm.data()) {
        if (ParentForm->isActiveWindow())
            QTimer::singleShot(0, this, [this] {
                if (Result != -1 || !isVisible())
                    return;
                raise();
                activateWindow();
            });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmModelessMsgbox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Clicking the button takes the same path as the mouse. Boxes without a cancel button, OK
        // alone or Yes/No, swallow the key.
        if (QPushButton *b = cancelButton())
            b->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmModelessMsgbox::closeEvent(QCloseEvent *event)
{
    // No close button: only a button answers the box.
    event->ignore();
}

// QDialog's own version would hide the box while Result is still -1 and the parent still held.
void frmModelessMsgbox::reject() {}
