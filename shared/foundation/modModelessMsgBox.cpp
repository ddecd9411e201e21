#include "modModelessMsgBox.h"
#include "frmModelessMsgbox.h"
#include <QApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>
#include <cstdio>

namespace {
modModelessMsgBox::Handler &current()
{
    static modModelessMsgBox::Handler h;
    return h;
}

bool canShowWindows()
{
    QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<QApplication *>(app) && QThread::currentThread() == app->thread();
}
}

namespace modModelessMsgBox {
void setHandler(Handler h) { current() = std::move(h); }
Handler handler() { return current(); }

int defaultResult(int style)
{
    QList<int> codes;
    switch (style & 7) {
    case 1: codes = {vbOK, vbCancel}; break;
    case 3: codes = {vbYes, vbNo, vbCancel}; break;
    case 4: codes = {vbYes, vbNo}; break;
    default: codes = {vbOK}; break;
    }
    if ((style & 256) && codes.size() >= 2)
        return codes[1];
    if ((style & 512) && codes.size() >= 3)
        return codes[2];
    return codes[0];
}

QWidget *GetForegroundForm()
{
    if (!canShowWindows())
        return nullptr;
    return QApplication::activeWindow();
}

int ModelessMsgBox(const QString &prompt, int style, const QString &title)
{
    if (Handler h = current())
        return h(prompt, style, title);
    if (!canShowWindows()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        return defaultResult(style);
    }
    QWidget *parent = GetForegroundForm();
    QPointer<frmModelessMsgbox> box = new frmModelessMsgbox;
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->Title = title;
    box->Prompt = prompt;
    box->Style = style;
    box->ParentForm = parent;
    box->ShowIt();
    // Timers, sockets and other windows keep running; a box opened meanwhile is waited for
    // inside this loop, so this call returns only after it.
    if (box->Result == -1) {
        QEventLoop loop;
        QObject::connect(box.data(), &frmModelessMsgbox::answered, &loop, &QEventLoop::quit);
        QObject::connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!box)
        return defaultResult(style);
    const int result = box->Result;
    delete box.data();
    return result == -1 ? defaultResult(style) : result;
}
}
