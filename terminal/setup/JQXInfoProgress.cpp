/*
 * Runs the modal progress windows that send the setup batch and count its replies. Load queues the
 * commands, the SetupProgress functions forward each reply or link failure to the read or write
 * window, and finish ends the modal loop. Load comes before run, which skips the loop if the batch
 * has already ended. The result is left in the flags of LoadJQXInfo and the context, not in the
 * dialog's return code.
 */
#include "JQXInfoProgress.h"
#include "LoadJQXInfo.h"
#include "RequestEngine.h"
#include "SetupContext.h"
#include "SetupWindow.h"
#include "frmTankGraphics.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {
// QPointer turns null when the window is destroyed, so a late reply finds no window instead of a
// dangling pointer.
QPointer<frmLoadingJQXInfo> &loading()
{
    static QPointer<frmLoadingJQXInfo> w;
    return w;
}
QPointer<frmSavingJQXInfo> &saving()
{
    static QPointer<frmSavingJQXInfo> w;
    return w;
}
}

JQXInfoProgress::JQXInfoProgress(SetupContext &context, int titleString, int extraSteps, const char *name)
    : QDialog(&context.siteWindow()), m_context(context), m_extraSteps(extraSteps)
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(SetupWindow::CaptionFor(titleString));
    setFixedSize(420, 120);
    lblHeader = new QLabel(LoadResString(titleString), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setGeometry(16, 12, 388, 24);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 52, 388, 24);
    ProgressBar1->setValue(0);
}

void JQXInfoProgress::Load()
{
    // The maximum is at least 1 because QProgressBar shows a busy indicator for the range 0 to 0.
    // The write window adds one step: with 5 commands the bar ends at 5 of 6.
    ProgressBar1->setRange(0, qMax(1, LoadJQXInfo::BatchCount() + m_extraSteps));
    ProgressBar1->setValue(0);
    // No reply will come for an empty batch, so it has to be finished here.
    if (LoadJQXInfo::BatchCount() == 0) {
        LoadJQXInfo::bSetupBatchDone() = true;
        finish();
        return;
    }
    LoadJQXInfo::Queue(m_context.engine());
}

void JQXInfoProgress::ReceivedResponse()
{
    if (m_finished) return;
    // A set command the console does not know: the save must not count as done.
    RequestEngine &engine = m_context.engine();
    // Reads the answered command from the head of the queue, so the engine must not have removed
    // it yet. The first character is dropped so that IsSetCommand sees the letter of the command
    // itself.
    const QString command = engine.queue().head().mid(1);
    if (engine.state().bUnknownCommand) {
        if (LoadJQXInfo::IsSetCommand(command)) LoadJQXInfo::bSetCommandRefused() = true;
        else LoadJQXInfo::UnansweredReads() << command;
    }
    // A refused command counts as answered too. The batch can therefore end as done with
    // bSetCommandRefused set, and a save has to look at both.
    ++m_count;
    ProgressBar1->setValue(qMin(m_count, ProgressBar1->maximum()));
    if (m_count >= LoadJQXInfo::BatchCount()) {
        LoadJQXInfo::bSetupBatchDone() = true;
        finish();
    }
}

void JQXInfoProgress::CommError()
{
    if (m_finished) return;
    m_context.bSetupBatchCommError() = true;
    finish();
}

void JQXInfoProgress::finish()
{
    // Set even when the window is not shown yet: run then returns without entering exec, which
    // nothing would end.
    m_finished = true;
    if (isVisible()) done(QDialog::Accepted);
}

void JQXInfoProgress::run()
{
    if (!m_finished) exec();
}

void JQXInfoProgress::closeEvent(QCloseEvent *event)
{
    if (m_finished || userMayClose()) {
        // From here on late replies and link failures are ignored.
        m_finished = true;
        event->accept();
    } else {
        event->ignore();
    }
}

frmLoadingJQXInfo::frmLoadingJQXInfo(SetupContext &context)
    : JQXInfoProgress(context, 4857, 0, "frmLoadingJQXInfo")
{
    LoadJQXInfo::bLoadingJQXInfoUp() = true;
    loading() = this;
}

frmLoadingJQXInfo::~frmLoadingJQXInfo()
{
    LoadJQXInfo::bLoadingJQXInfoUp() = false;
}

frmLoadingJQXInfo *frmLoadingJQXInfo::current() { return loading(); }

bool frmLoadingJQXInfo::userMayClose()
{
    if (modModelessMsgBox::ModelessMsgBox(LoadResString(4897), 4 + 32, QStringLiteral("Ombrix")) != modModelessMsgBox::vbYes)
        return false;
    // The read window's destructor does not empty the batch, unlike the write window's, so an
    // abandoned read does it here.
    LoadJQXInfo::ClearBatch();
    return true;
}

frmSavingJQXInfo::frmSavingJQXInfo(SetupContext &context)
    : JQXInfoProgress(context, 4868, 1, "frmSavingJQXInfo")
{
    saving() = this;
}

frmSavingJQXInfo::~frmSavingJQXInfo() { LoadJQXInfo::ClearBatch(); }

frmSavingJQXInfo *frmSavingJQXInfo::current() { return saving(); }

namespace SetupProgress {
bool readWindowUp() { return LoadJQXInfo::bLoadingJQXInfoUp(); }

void receivedResponse(bool readWindow)
{
    if (readWindow && loading()) loading()->ReceivedResponse();
    else if (!readWindow && saving()) saving()->ReceivedResponse();
}

void commError(bool readWindow)
{
    if (readWindow && loading()) loading()->CommError();
    else if (!readWindow && saving()) saving()->CommError();
}
}
