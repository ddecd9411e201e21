/*
 * Keeps one chain of setup windows in which, as a rule, a single window is visible. openChild()
 * loads a screen, links it to this window and hides this one; unload() reverses that by hiding the
 * screen and having Form_Unload() show the parent, or the comm window at the end of the chain.
 * Batches hide the window too and leave it hidden, so the caller decides by the outcome what
 * appears next. m_unloading makes leaving a one-time step: once set, further unload(), discard()
 * and showAgain() calls return at once.
 */
#include "SetupWindow.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "JQXInfoProgress.h"
#include "LoadJQXInfo.h"
#include "SetupContext.h"
#include "SetupScreens.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "frmTankGraphics.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kWidth = 607, kHeight = 430; // about 9100 x 6450 twips
}

SetupWindow::SetupWindow(SetupContext &context, int titleString, const char *objectName)
    : QDialog(&context.siteWindow()), m_context(context), m_title(titleString)
{
    setObjectName(QLatin1String(objectName));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    courier.setStyleHint(QFont::TypeWriter);
    setFont(courier);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraHeader"));
    band->setFrameShape(QFrame::Box);
    band->setGeometry(8, 44, kWidth - 16, 36);
    lblHeader = new QLabel(band);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setTextFormat(Qt::PlainText);
    lblHeader->setGeometry(8, 6, kWidth - 32, 24);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("fraButtons"));
    m_panel->setFrameShape(QFrame::Box);
    // The panel ends at y = 368, above the logos at 380 and Help at 396.
    m_panel->setGeometry(8, 88, kWidth - 16, 280);
    cmdHelp = new QPushButton(this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(8, kHeight - 34, 56, 24);
    connect(cmdHelp, &QPushButton::clicked, this, &SetupWindow::cmdHelp_Click);
    for (int i = 0; i < 2; ++i) {
        JQXM1Logo[i] = new QLabel(this);
        JQXM1Logo[i]->setObjectName(QStringLiteral("JQXM1Logo_%1").arg(i));
        // Both logos get the same place; applyFrameCaptions() shows one and hides the other.
        JQXM1Logo[i]->setGeometry(200, kHeight - 50, 200, 40);
    }
}

SetupWindow::~SetupWindow() = default;

QString SetupWindow::CaptionFor(const QString &title)
{
    return QStringLiteral("Ombrix [ ") + CurrentSite().Label + QStringLiteral(" ] [ ") + title + QStringLiteral(" ]");
}

QString SetupWindow::CaptionFor(int titleString) { return CaptionFor(LoadResString(titleString)); }

void SetupWindow::applyFrameCaptions()
{
    setWindowTitle(CaptionFor(m_title));
    lblHeader->setText(LoadResString(m_title));
    cmdHelp->setText(LoadResString(1001));
    // Console type "D" shows the second logo at x = 328.
    if (m_context.consoleType() == QLatin1String("D")) {
        JQXM1Logo[0]->hide();
        JQXM1Logo[1]->move(328, JQXM1Logo[1]->y());
        JQXM1Logo[1]->show();
    } else {
        JQXM1Logo[0]->show();
        JQXM1Logo[1]->hide();
    }
}

void SetupWindow::applyLocalFont()
{
    if (General::UseLocalFont) General::ApplyLocalFont(this);
}

void SetupWindow::unload()
{
    if (m_unloading) return;
    // Set before queryUnload(), which may run a save that itself ends in unload() or showAgain().
    m_unloading = true;
    queryUnload();
    hide();
    Form_Unload();
    // The call may come from a click on this window's own button, so the object has to outlive the
    // handler.
    deleteLater();
}

void SetupWindow::discard()
{
    if (m_unloading) return;
    m_unloading = true;
    hide();
    deleteLater();
}

void SetupWindow::Form_Unload()
{
    // A parent that is itself unloading stays hidden, and nothing is shown in its stead. The
    // QPointer turns null if the parent is deleted, and the comm window then appears.
    if (m_parentMenu && !m_parentMenu->isUnloading()) m_parentMenu->showAgain();
    else if (!m_parentMenu) m_context.showCommWindow();
}

void SetupWindow::showAgain()
{
    if (m_unloading) return;
    show();
    raise();
    Form_Activate();
}

void SetupWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // Qt's own closing is refused so that unload() does the hiding, prompt and parent included.
    event->ignore();
    unload();
}

// Escape reaches a dialog as reject(), which by default just hides it; close() sends it through
// closeEvent().
void SetupWindow::reject() { close(); }

void SetupWindow::cmdHelp_Click()
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &f1);
}

SetupWindow::BatchOutcome SetupWindow::readBatch(const QStringList &commands)
{
    LoadJQXInfo::InitBatch();
    for (const QString &c : commands) LoadJQXInfo::AddToBatch(c);
    return runBatch(false);
}

SetupWindow::BatchOutcome SetupWindow::saveBatch(const QStringList &commands)
{
    LoadJQXInfo::InitBatch();
    for (const QString &c : commands) LoadJQXInfo::AddToBatch(c);
    return runBatch(true);
}

SetupWindow::BatchOutcome SetupWindow::runBatch(bool saving)
{
    std::unique_ptr<JQXInfoProgress> progress;
    if (saving) progress = std::make_unique<frmSavingJQXInfo>(m_context);
    else progress = std::make_unique<frmLoadingJQXInfo>(m_context);
    hide();
    progress->Load();
    progress->run();
    progress.reset();
    // Done wins over a link error; neither flag set means the run was given up.
    if (LoadJQXInfo::bSetupBatchDone()) return BatchOutcome::Done;
    if (m_context.bSetupBatchCommError()) return BatchOutcome::CommError;
    return BatchOutcome::Abandoned;
}

bool SetupWindow::openChild(const QString &name, bool testLoadComplete)
{
    SetupWindow *screen = m_context.screens().create(name, m_context);
    if (!screen) {
        showAgain();
        return false;
    }
    // The parent is set first, so that an unload after a refused load finds its way back.
    screen->setParentMenu(this);
    screen->Form_Load();
    // Without the test a screen that refused is shown all the same.
    if (testLoadComplete && !screen->bLoadScreenComplete) {
        screen->unload(); // its unload shows this window again
        return false;
    }
    hide();
    screen->show();
    return true;
}
