/*
 * Shows the sender's log and owns the two timers that drive its work, passing their ticks to
 * callbacks set from outside. New text reaches the box through showLog() or appendLog(). While the
 * window is minimised both only mark the box as stale, and a delayed refresh or the window's
 * return brings it up to date from the full log. Closing by the user is refused; only Unload()
 * closes the window.
 */
#include "frmSenderView.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include "modUtilities.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

frmSenderView::frmSenderView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSenderView"));
    setWindowTitle(QStringLiteral("Ombrix Email Processor"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Retries Timer"), this), 0, 0);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    grid->addWidget(lblTime, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Alarm Timer"), this), 1, 0);
    lblNewAlarm = new QLabel(this);
    lblNewAlarm->setObjectName(QStringLiteral("lblNewAlarm"));
    grid->addWidget(lblNewAlarm, 1, 1);
    rtBox = new QPlainTextEdit(this);
    rtBox->setObjectName(QStringLiteral("rtBox"));
    rtBox->setReadOnly(true);
    grid->addWidget(rtBox, 2, 0, 1, 3);
    cmdMinimize = new QPushButton(QStringLiteral("Minimize"), this);
    cmdMinimize->setObjectName(QStringLiteral("cmdMinimize"));
    cmdClearContents = new QPushButton(QStringLiteral("Clear Contents"), this);
    cmdClearContents->setObjectName(QStringLiteral("cmdClearContents"));
    grid->addWidget(cmdMinimize, 3, 1);
    grid->addWidget(cmdClearContents, 3, 2);
    resize(520, 360);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_refresh.setSingleShot(true);
    m_refresh.setInterval(500);
    // Writes the box directly, since showLog() would put the update off again while the window is
    // minimised.
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        m_stale = false;
        rtBox->setPlainText(modUtilities::SenderLogText());
        QTextCursor end = rtBox->textCursor();
        end.movePosition(QTextCursor::End);
        rtBox->setTextCursor(end);
    });
    connect(cmdMinimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(cmdClearContents, &QPushButton::clicked, this, [] { modUtilities::ClearSenderLog(); });
    // The callback is looked up at each tick, so it may be set after construction; until then a
    // tick does nothing.
    connect(&newAlarmTimer, &QTimer::timeout, this, [this] {
        if (onNewAlarmTimer)
            onNewAlarmTimer();
    });
    connect(&retriesTimer, &QTimer::timeout, this, [this] {
        if (onRetriesTimer)
            onRetriesTimer();
    });
    modUtilities::setSenderView(this);
    showLog(modUtilities::SenderLogText());
}

frmSenderView::~frmSenderView()
{
    // Another view may have registered since; only this view's own entry is cleared.
    if (modUtilities::senderView() == this)
        modUtilities::setSenderView(nullptr);
}

bool frmSenderView::deferWhileMinimised()
{
    if (!isMinimized())
        return false;
    m_stale = true;
    // A running timer is not restarted, so a steady flow of lines cannot push the refresh away:
    // lines at 0, 200 and 400 ms share one refresh at 500 ms.
    if (!m_refresh.isActive())
        m_refresh.start();
    return true;
}

void frmSenderView::refresh()
{
    m_stale = false;
    showLog(modUtilities::SenderLogText());
}

void frmSenderView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Window state changes other than a return from minimised, or with nothing missed, need no new
    // text.
    if (event->type() == QEvent::WindowStateChange && m_stale && !isMinimized())
        refresh();
}

void frmSenderView::showLog(const QString &text)
{
    if (deferWhileMinimised())
        return;
    // The whole text is set here, which makes a pending refresh needless.
    m_refresh.stop();
    m_stale = false;
    rtBox->setPlainText(text);
    QTextCursor end = rtBox->textCursor();
    end.movePosition(QTextCursor::End);
    rtBox->setTextCursor(end);
    rtBox->ensureCursorVisible();
}

void frmSenderView::appendLog(const QString &text)
{
    if (deferWhileMinimised())
        return;
    // Lines were missed while minimised, so appending would leave a gap; the full log is read
    // instead.
    if (m_stale)
        return refresh();
    // The insertion uses a copy of the cursor moved to the end, so text does not land where the
    // user last clicked.
    QTextCursor end = rtBox->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    rtBox->setTextCursor(end);
    rtBox->ensureCursorVisible();
}

void frmSenderView::Unload()
{
    // Must be set before close(), because closeEvent() runs within that call and would otherwise
    // refuse it.
    m_unloading = true;
    close();
}

void frmSenderView::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    event->ignore();
    // Notice icon, the word Close as its title.
    modModelessMsgBox::ModelessMsgBox(LoadResString(6224), 64, LoadResString(1004));
}
