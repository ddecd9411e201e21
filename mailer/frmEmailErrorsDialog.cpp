/*
 * Shows a single notice window that a message failed. ShowNotice() makes the window when there is
 * none and otherwise brings the open one forward; closing it deletes it, and the next call makes a
 * new one.
 */
#include "frmEmailErrorsDialog.h"
#include "StringTable.h"
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A QPointer turns null by itself when the dialog is deleted, so no dangling pointer is left after
// a close.
QPointer<frmEmailErrorsDialog> &notice()
{
    static QPointer<frmEmailErrorsDialog> d;
    return d;
}
}

frmEmailErrorsDialog::frmEmailErrorsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEmailErrorsDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto *box = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    box->addWidget(lblMessage);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    box->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);
    setWindowTitle(LoadResString(1006));
    lblMessage->setText(LoadResString(2614));
    // At least 360 by 120: a hint of 400 by 90 gives 400 by 120. The size is fixed before the
    // move, which centres by it.
    setFixedSize(sizeHint().expandedTo(QSize(360, 120)));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmEmailErrorsDialog *frmEmailErrorsDialog::ShowNotice()
{
    if (!notice())
        notice() = new frmEmailErrorsDialog;
    notice()->show();
    notice()->raise();
    return notice();
}

frmEmailErrorsDialog *frmEmailErrorsDialog::current() { return notice().data(); }
