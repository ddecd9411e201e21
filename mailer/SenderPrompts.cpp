/*
 * Installs the handler that shows a message box without waiting and returns the default answer at
 * once, whatever the user clicks later.
 */
#include "SenderPrompts.h"
#include "frmModelessMsgbox.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <cstdio>

namespace SenderPrompts {
void install()
{
    modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &title) {
        // Without a QApplication no widget can be made, so the prompt goes to standard error.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            std::fprintf(stderr, "%s\n", qPrintable(prompt));
            return modModelessMsgBox::defaultResult(style);
        }
        auto *box = new frmModelessMsgbox;
        box->Title = title;
        box->Prompt = prompt;
        box->Style = style;
        QObject::connect(box, &frmModelessMsgbox::answered, box, &QObject::deleteLater);
        box->ShowIt();
        return modModelessMsgBox::defaultResult(style);
    });
}
}
