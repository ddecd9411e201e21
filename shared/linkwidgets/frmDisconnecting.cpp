/*
 * Builds a small message window that shows itself: the constructor only starts a one-second timer,
 * and a tick that finds the window hidden puts it on screen.
 */
#include "GeneralFontWidgets.h"
#include "frmDisconnecting.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include <QLabel>
#include <QVBoxLayout>

frmDisconnecting::frmDisconnecting(QWidget *owner) : QDialog(owner), frmOwner(owner)
{
    setWindowTitle(QStringLiteral("Ombrix Disconnecting"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    lblMsg = new QLabel(StringTable::text(6132), this);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    layout->addWidget(lblMsg);
    setFixedSize(264, 45);
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmDisconnecting::onTimer1);
    Timer1.start();
}

void frmDisconnecting::onTimer1()
{
    // The timer keeps running, so later ticks end here while the window is visible.
    if (isVisible()) return;
    // setParent hides a widget and replaces its window flags, so the current flags are passed
    // along and show comes last.
    if (frmOwner && parentWidget() != frmOwner) setParent(frmOwner, windowFlags());
    setModal(false);
    show();
}
