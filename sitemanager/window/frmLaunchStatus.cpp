/*
 * Keeps one log window that callers drive through static methods, creating it on demand and
 * discarding it when its time is up. AppendLine adds to the log and redraws the box, while a 250
 * ms timer compares the clock with the start time to decide when to show and when to unload. The
 * start time and life span are kept apart from the window, so they can be set before it is loaded.
 */
#include "GeneralFontWidgets.h"
#include "frmLaunchStatus.h"
#include "Clock.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "Twips.h"
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
struct Life {
    QDateTime StartTime;
    qint32 MaxLaunchStatusLifeCount = 0;
};
Life &life()
{
    static Life l;
    return l;
}
// QPointer turns null by itself when the window is deleted, so this does not point at a dead one.
QPointer<frmLaunchStatus> &theWindow()
{
    static QPointer<frmLaunchStatus> w;
    return w;
}
}

frmLaunchStatus::frmLaunchStatus()
    : QDialog(nullptr, Qt::Dialog | Qt::Tool)
    , m_rtBox(new QTextEdit(this))
{
    setObjectName(QStringLiteral("frmLaunchStatus"));
    setWindowTitle(QStringLiteral("Ombrix - Server Components Launch Status"));
    m_rtBox->setObjectName(QStringLiteral("rtBox"));
    m_rtBox->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_rtBox);
    resize(Twips::toPixels(QSize(6900, 4635), this));
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    tmrLifeTimer.setInterval(250);
    connect(&tmrLifeTimer, &QTimer::timeout, this, &frmLaunchStatus::onLifeTimer);
    tmrLifeTimer.start();
}

frmLaunchStatus::~frmLaunchStatus() = default;

frmLaunchStatus *frmLaunchStatus::Load()
{
    if (!theWindow())
        theWindow() = new frmLaunchStatus();
    return theWindow();
}

bool frmLaunchStatus::IsLoaded() { return !theWindow().isNull(); }
frmLaunchStatus *frmLaunchStatus::loaded() { return theWindow(); }

void frmLaunchStatus::Unload()
{
    if (frmLaunchStatus *w = theWindow()) {
        theWindow().clear(); // a later line loads a fresh window
        w->m_unloading = true;
        w->tmrLifeTimer.stop();
        w->hide();
        // Deletion waits for the event loop because onLifeTimer calls Unload from inside the
        // window's own timer signal.
        w->deleteLater();
    }
}

void frmLaunchStatus::AppendLine(const QString &line, bool lineBreak)
{
    frmLaunchStatus *w = Load();
    // The break goes before the line, so passing false continues the line already there.
    w->m_log.AddText(lineBreak ? QStringLiteral("\r\n") + line : line);
    w->showText();
}

void frmLaunchStatus::ClearScroller()
{
    if (frmLaunchStatus *w = theWindow()) {
        w->m_log.ResetScrollerText();
        w->m_rtBox->clear();
    }
}

void frmLaunchStatus::StartTimerAndSetFocusToFormWithDelay()
{
    // A start time three seconds ahead holds onLifeTimer back until it has passed.
    life().StartTime = Clock::now().addSecs(3);
    Load()->tmrLifeTimer.start();
}

void frmLaunchStatus::StartTimerAndSetFocusToFormWithNoDelay()
{
    life().StartTime = Clock::now();
    Load()->tmrLifeTimer.start();
}

void frmLaunchStatus::setMaxLaunchStatusLifeCount(qint32 seconds) { life().MaxLaunchStatusLifeCount = seconds; }
qint32 frmLaunchStatus::MaxLaunchStatusLifeCount() { return life().MaxLaunchStatusLifeCount; }
QDateTime frmLaunchStatus::StartTime() { return life().StartTime; }
QString frmLaunchStatus::ScrollerText() { return theWindow() ? theWindow()->m_log.ScrollerText : QString(); }

void frmLaunchStatus::showText()
{
    m_rtBox->setPlainText(m_log.ScrollerText);
    // setPlainText puts the cursor back at the start, so it is moved to the end to keep the newest
    // line in view.
    QTextCursor c = m_rtBox->textCursor();
    c.movePosition(QTextCursor::End);
    m_rtBox->setTextCursor(c);
    m_rtBox->ensureCursorVisible();
}

void frmLaunchStatus::onLifeTimer()
{
    const qint64 passed = LifeSpan::secondsPassed(life().StartTime, Clock::now());
    if (passed <= 0)
        return;
    if (!LifeSpan::IsFormLoaded(QStringLiteral("frmSplash")) && isEnabled()) {
        show();
        raise();
        activateWindow();
    }
    // With a life span of 10, the window stays at 10 seconds passed and unloads at 11.
    if (passed > life().MaxLaunchStatusLifeCount)
        Unload();
}

void frmLaunchStatus::closeEvent(QCloseEvent *event)
{
    // The close box does nothing; closing by code goes through Unload.
    if (!m_unloading)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
