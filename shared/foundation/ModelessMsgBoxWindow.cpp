#include "ModelessMsgBoxWindow.h"
#include "frmModelessMsgbox.h"
#include "modModelessMsgBox.h"
#include "StopSignal.h"
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {
// The window the box answered last held, until the program's events run again: the focus goes back
// to it, and a box its caller shows at once (a refused save after "save the changes?") holds it too.
QPointer<QWidget> g_focusReturnsTo;

bool canShowWindows()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}

// While a window runs modally (a dialog in exec(), an application-modal window) Qt blocks the input
// of every other window, a parentless box too. The box stays modeless but belongs to that window
// (its transient child), so it takes input and stays above it.
void belongToModalWindow(QWidget *box)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->windowHandle())
        return;
    box->winId();
    if (QWindow *window = box->windowHandle())
        window->setTransientParent(modal->windowHandle());
}

int showBox(const QString &prompt, int style, const QString &title)
{
    if (!canShowWindows())
        return -1;
    // A program that is stopping asks nobody: the text goes to standard error with the answer that
    // changes nothing.
    if (StopSignal::requested()) {
        modModelessMsgBox::writeToStandardError(prompt, title);
        return modModelessMsgBox::stopResult(style);
    }
    QWidget *parent = modModelessMsgBox::GetForegroundForm();
    QPointer<frmModelessMsgbox> box = new frmModelessMsgbox;
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->Title = title;
    box->Prompt = prompt;
    box->Style = style;
    box->ParentForm = parent;
    belongToModalWindow(box);
    box->ShowIt();
    // SIGTERM or SIGINT answers it, and the program's stop follows once the caller has its answer.
    StopSignal::onRequestAnswer(box, [box] { if (box) box->answer(modModelessMsgBox::stopResult(box->Style)); });
    // A box opened meanwhile is waited for inside this loop, so this call returns only after it.
    if (box->Result == -1) {
        QEventLoop loop;
        QObject::connect(box.data(), &frmModelessMsgbox::answered, &loop, &QEventLoop::quit);
        QObject::connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A wait ended without an answer (the program is ending): the answer that changes nothing.
    if (!box)
        return modModelessMsgBox::stopResult(style);
    const int result = box->Result;
    if (box->ParentForm) {
        g_focusReturnsTo = box->ParentForm;
        QTimer::singleShot(0, [] { g_focusReturnsTo = nullptr; });
    }
    delete box.data();
    return result == -1 ? modModelessMsgBox::stopResult(style) : result;
}
}

namespace modModelessMsgBox {
void InstallWindow() { setPresenter(showBox); }

QWidget *GetForegroundForm()
{
    if (!canShowWindows())
        return nullptr;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return g_focusReturnsTo;
}
}
