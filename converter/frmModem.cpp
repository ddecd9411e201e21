/*
 * Asks for the modem on one COM port and keeps the dialog open until the answer fits or the user
 * declines. Each showing resets prompt, answer and port selection from lCOM. Save lets
 * ModemQuestion judge the selection, and only an accepted one is stored in strModem. The other
 * button, Esc and the close box store nothing, so the caller then reads an empty name.
 */
#include "frmModem.h"
#include "GeneralFontWidgets.h"
#include "General.h"
#include "ModemQuestion.h"
#include "StringTable.h"
#include "cmbDialsel.h"
#include "modModelessMsgBox.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmModem::frmModem(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , lblPrompt(new QLabel(this))
    , ctlModem(new cmbDialsel(this))
    , cmdSave(new QPushButton(LoadResString(1007), this))
    , cmdNone(new QPushButton(LoadResString(1014), this))
{
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    ctlModem->setObjectName(QStringLiteral("ctlModem"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdNone->setObjectName(QStringLiteral("cmdNone"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdNone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(ctlModem);
    layout->addLayout(buttons);
    // Ties the dialog's size to its layout, so it adapts when showEvent sets the prompt but cannot
    // be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // In a QDialog, Enter presses an auto-default button; switched off on both, it neither saves
    // nor declines by accident.
    cmdSave->setAutoDefault(false);
    cmdNone->setAutoDefault(false);
    // Ports go in from 1 to 16, so an entry's position is the port number less one.
    for (int port = 1; port <= 16; ++port)
        ctlModem->ComPortAddItem(LoadResString(922) + QString::number(port));
    connect(cmdSave, &QPushButton::clicked, this, &frmModem::cmdSave_Click);
    connect(cmdNone, &QPushButton::clicked, this, &QDialog::reject); // Esc and the close box do the same
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

// Done here and not in the constructor because the caller sets lCOM only after construction.
// Clearing strModem keeps an answer from an earlier showing from being returned again.
void frmModem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lblPrompt->setText(ModemQuestion::prompt(lCOM));
    strModem.clear();
    // The port is selected by zero-based number as text: COM port 3 is "2".
    ctlModem->SelectedModemCommPort(QString::number(lCOM - 1));
}

void frmModem::cmdSave_Click()
{
    const QString port = ctlModem->SelectedModemCommPort();
    // The modem and its port are judged together against lCOM; only Accepted closes the dialog.
    switch (ModemQuestion::check(ctlModem->SelectedModemName(), port, lCOM)) {
    case ModemQuestion::Save::NoModemPicked:
        ctlModem->setFocus();
        return;
    case ModemQuestion::Save::Accepted:
        // Stored before accept, since the caller reads it as soon as exec returns.
        strModem = ctlModem->SelectedModemName();
        accept();
        return;
    case ModemQuestion::Save::OtherPort:
        modModelessMsgBox::ModelessMsgBox(ModemQuestion::otherPortText(ctlModem->SelectedModemName(), port), 0);
        // After the message the selection goes back to the port being asked about, so the next try
        // starts from the right one.
        ctlModem->SelectedModemCommPort(QString::number(lCOM - 1));
        ctlModem->setFocus();
        return;
    }
}
