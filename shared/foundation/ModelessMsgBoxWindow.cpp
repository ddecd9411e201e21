#include "ModelessMsgBoxWindow.h"
#include "frmModelessMsgbox.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

namespace {
bool canShowWindows()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}

int showBox(const QString &prompt, int style, const QString &title)
{
    if (!canShowWindows())
        return -1;
    QWidget *parent = modModelessMsgBox::GetForegroundForm();
    QPointer<frmModelessMsgbox> box = new frmModelessMsgbox;
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->Title = title;
    box->Prompt = prompt;
    box->Style = style;
    box->ParentForm = parent;
    box->ShowIt();
    // A box opened meanwhile is waited for inside this loop, so this call returns only after it.
    if (box->Result == -1) {
        QEventLoop loop;
        QObject::connect(box.data(), &frmModelessMsgbox::answered, &loop, &QEventLoop::quit);
        QObject::connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!box)
        return modModelessMsgBox::defaultResult(style);
    const int result = box->Result;
    delete box.data();
    return result == -1 ? modModelessMsgBox::defaultResult(style) : result;
}
}

namespace modModelessMsgBox {
void InstallWindow() { setPresenter(showBox); }

QWidget *GetForegroundForm()
{
    if (!canShowWindows())
        return nullptr;
    return QApplication::activeWindow();
}
}
