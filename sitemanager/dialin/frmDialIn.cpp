/*
 * Shows and edits the modem and TCP dial-in settings in a window that does not block the others.
 * The constructor builds the controls, loads slot 0, shows it and then notes the TCP values as
 * they stood. Edits set a changed flag, which is held back while loading. Saving reads the
 * controls into the slot, checks the port, stores the slot and calls the restart function with
 * word of whether the TCP part changed. Closing with unsaved edits asks first and stays open if
 * the save fails.
 */
#include "frmDialIn.h"
#include "FixedWindow.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "cmbDialsel.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString T(int n) { return StringTable::text(n); }
// Returns the widget with its own type, so that creation, naming and assignment fit in one
// expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
}

frmDialIn::frmDialIn(std::function<void(bool)> restartPaths, const QString &localAddress, QWidget *owner)
    : QDialog(owner)
    , m_restartPaths(std::move(restartPaths))
{
    setObjectName(QStringLiteral("frmDialIn"));
    setModal(false);
    // Filling the controls below fires their change signals; while this is set, changed() ignores
    // them.
    bLoading = true;
    build();
    FixedWindow::apply(this, FixedWindow::Movable);
    lblTCPAddressDisplay->setText(localAddress);
    // Must come before ShowDialInSlot(), which reads the slot and selects among the ports added
    // here.
    LoadDialInSlot(0);
    nCurrentSlot = 0;
    // The hidden connection-type list's first entry fills the controls from slot 0.
    cmbConnectionType->setCurrentIndex(0);
    ShowDialInSlot(0);
    // Called directly because toggled fires only on a change: a box that starts unchecked and
    // stays so would leave its controls enabled.
    EnableModemControls(chkModemEnable->isChecked());
    EnableTCPControls(chkTCPEnable->isChecked());
    // Taken after the slot is shown, so save() compares with the stored values and not with the
    // defaults from build().
    bTCPEnabledAtLoad = chkTCPEnable->isChecked();
    sTCPPortAtLoad = txtTCPPort->text();
    bSettingsChanged = false;
    bLoading = false;
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmDialIn::build()
{
    setWindowTitle(T(5099));
    fraModem = named(new QGroupBox(T(6012), this), "fraModem");
    chkModemEnable = named(new QCheckBox(T(6004)), "chkModemEnable");
    lblDialsel = named(new QLabel(T(6012)), "lblDialsel");
    ctlDialsel = named(new cmbDialsel, "ctlDialsel");
    lblBPS = named(new QLabel(T(918)), "lblBPS");
    cmbBPS = named(new QComboBox, "cmbBPS");
    lblData = named(new QLabel(T(919)), "lblData");
    cmbData = named(new QComboBox, "cmbData");
    lblParity = named(new QLabel(T(920)), "lblParity");
    cmbParity = named(new QComboBox, "cmbParity");
    lblStop = named(new QLabel(T(921)), "lblStop");
    cmbStop = named(new QComboBox, "cmbStop");
    cmbBPS->addItems({"300", "1200", "2400", "4800", "9600"});
    cmbData->addItems({"7", "8"});
    cmbParity->addItems({T(1014), T(941), T(942)});
    cmbStop->addItems({"1", "2"});
    auto *modem = new QGridLayout(fraModem);
    modem->addWidget(chkModemEnable, 0, 0, 1, 4);
    modem->addWidget(lblDialsel, 1, 0);
    modem->addWidget(ctlDialsel, 1, 1, 1, 3);
    modem->addWidget(lblBPS, 2, 0);
    modem->addWidget(cmbBPS, 2, 1);
    modem->addWidget(lblData, 3, 1);
    modem->addWidget(lblParity, 3, 2);
    modem->addWidget(lblStop, 3, 3);
    modem->addWidget(cmbData, 4, 1);
    modem->addWidget(cmbParity, 4, 2);
    modem->addWidget(cmbStop, 4, 3);

    fraTCP = named(new QGroupBox(T(6013), this), "fraTCP");
    chkTCPEnable = named(new QCheckBox(T(6005)), "chkTCPEnable");
    lblTCPAddress = named(new QLabel(T(6006)), "lblTCPAddress");
    lblTCPAddressDisplay = named(new QLabel, "lblTCPAddressDisplay");
    lblTCPPort = named(new QLabel(T(6007)), "lblTCPPort");
    txtTCPPort = named(new QLineEdit(QStringLiteral("20001")), "txtTCPPort");
    txtTCPPort->installEventFilter(this);
    auto *tcp = new QGridLayout(fraTCP);
    tcp->addWidget(chkTCPEnable, 0, 0, 1, 2);
    tcp->addWidget(lblTCPAddress, 1, 0);
    tcp->addWidget(lblTCPAddressDisplay, 1, 1);
    tcp->addWidget(lblTCPPort, 2, 0);
    tcp->addWidget(txtTCPPort, 2, 1);

    // Never shown: its first entry is the primary slot.
    lblConnectionType = named(new QLabel(T(960), this), "lblConnectionType");
    cmbConnectionType = named(new QComboBox(this), "cmbConnectionType");
    cmbConnectionType->addItems({T(961), T(962)});
    lblConnectionType->hide();
    cmbConnectionType->hide();

    cmdHelp = named(new QPushButton(T(1001)), "cmdHelp");
    cmdSave = named(new QPushButton(T(1007)), "cmdSave");
    cmdClose = named(new QPushButton(T(1004)), "cmdClose");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto *all = new QVBoxLayout(this);
    all->addWidget(fraModem);
    all->addWidget(fraTCP);
    all->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkModemEnable, &QCheckBox::toggled, this, [this](bool on) {
        EnableModemControls(on);
        changed();
    });
    connect(chkTCPEnable, &QCheckBox::toggled, this, [this](bool on) {
        EnableTCPControls(on);
        changed();
    });
    // activated comes only from a choice by the user, not from setCurrentText() or
    // setCurrentIndex().
    for (QComboBox *list : {cmbBPS, cmbData, cmbParity, cmbStop})
        connect(list, &QComboBox::activated, this, &frmDialIn::changed);
    connect(ctlDialsel, &cmbDialsel::Click, this, &frmDialIn::changed);
    connect(txtTCPPort, &QLineEdit::textChanged, this, &frmDialIn::changed);
    // textEdited does not fire for setText(), so the correction below cannot call this handler
    // again. It also covers pasted text, which the key filter does not see as typed characters.
    connect(txtTCPPort, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString kept = DialInSlot::clampPortText(text);
        if (kept != text)
            txtTCPPort->setText(kept);
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmDialIn::save);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // Help takes the same way as the F1 key. The event can live on the stack because
        // sendEvent() returns only after it is handled.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &f1);
    });
}

void frmDialIn::changed()
{
    if (!bLoading)
        bSettingsChanged = true;
}

bool frmDialIn::eventFilter(QObject *watched, QEvent *event)
{
    // The port box takes digits, backspace and delete only.
    if (watched == txtTCPPort && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without text, such as the arrows, and control characters, such as backspace, are
        // not printable and pass. Returning true swallows the key: "7" gets through, "a" does not.
        if (!text.isEmpty() && text[0].isPrint() && !(text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the first IPv4 address that is not loopback, in the order the system lists them. With
// several network adapters this may not be the one consoles reach.
QString frmDialIn::computerAddress()
{
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

void frmDialIn::LoadDialInSlot(int slot)
{
    DialInSlots[slot] = DialInSlot::LoadDialInSlot(slot);
    for (int port = 1; port <= 16; ++port)
        ctlDialsel->ComPortAddItem(T(922) + QString::number(port));
}

void frmDialIn::ShowDialInSlot(int slot)
{
    const DialInSlotSettings &s = DialInSlots[slot];
    chkModemEnable->setChecked(s.ModemEnabled != 0);
    const int index = ctlDialsel->IndexOf(s.ModemName);
    // A stored modem name that is not in the list selects the first entry.
    ctlDialsel->ListIndex(index < 0 ? 0 : index);
    if (!ctlDialsel->SelectedModemName().isEmpty() && !s.ModemPort.isEmpty())
        ctlDialsel->SelectedModemCommPort(QString::number(s.ModemPort.toInt() - 1));
    // These lists are not editable, so a stored text that matches no entry leaves the selection as
    // it was.
    cmbBPS->setCurrentText(s.ModemBPS);
    cmbData->setCurrentText(s.ModemDataBits);
    cmbStop->setCurrentText(s.ModemStopBits);
    // The indexes follow the order in which build() adds the parity texts: 0 for "N", 2 for "E"
    // and 1 for anything else, an empty value included. ReadDialInSlot() turns entry 1 back into
    // "O".
    cmbParity->setCurrentIndex(s.ModemParity == QLatin1String("E") ? 2 : s.ModemParity == QLatin1String("N") ? 0 : 1);
    chkTCPEnable->setChecked(s.TCPEnabled != 0);
    txtTCPPort->setText(s.TCPPort);
}

// Copies the controls into the slot in memory and returns false only for a bad port while TCP is
// on. The modem fields and the TCP switch have then already changed in memory, but save() stops
// before anything is stored.
bool frmDialIn::ReadDialInSlot(int slot)
{
    DialInSlotSettings &s = DialInSlots[slot];
    s.ModemEnabled = chkModemEnable->isChecked() ? 1 : 0;
    s.ModemPort = ctlDialsel->SelectedModemCommPort();
    s.ModemName = ctlDialsel->SelectedModemName();
    s.ModemBPS = cmbBPS->currentText();
    s.ModemDataBits = cmbData->currentText();
    s.ModemStopBits = cmbStop->currentText();
    const QString parity = cmbParity->currentText();
    // Compares with the translated texts shown in the list, so these numbers must stay the same as
    // those in build().
    s.ModemParity = parity == T(942) ? QStringLiteral("E") : parity == T(1014) ? QStringLiteral("N") : QStringLiteral("O");
    s.TCPEnabled = chkTCPEnable->isChecked() ? 1 : 0;
    // With TCP off the port is neither checked nor copied, so the slot keeps its earlier port and
    // a half-typed one does not block saving.
    if (!chkTCPEnable->isChecked())
        return true;
    if (!DialInSlot::validPort(txtTCPPort->text())) {
        modModelessMsgBox::ModelessMsgBox(T(6017), 0, QStringLiteral("Ombrix"));
        txtTCPPort->setFocus();
        return false;
    }
    s.TCPPort = txtTCPPort->text();
    return true;
}

void frmDialIn::SaveDialInSlot(int slot) { DialInSlot::SaveDialInSlot(slot, DialInSlots[slot]); }

// The restart function runs after the slot is stored, so that what it starts can read the new
// settings. It may be empty. The result tells closeEvent() whether the window may close.
bool frmDialIn::save()
{
    if (!ReadDialInSlot(nCurrentSlot))
        return false;
    SaveDialInSlot(0);
    // Compared with the values from when the window opened; either a new port or a flipped switch
    // counts.
    const bool tcpChanged = txtTCPPort->text() != sTCPPortAtLoad || chkTCPEnable->isChecked() != bTCPEnabledAtLoad;
    if (m_restartPaths)
        m_restartPaths(tcpChanged);
    bSettingsChanged = false;
    return true;
}

void frmDialIn::EnableModemControls(bool on)
{
    // The check box itself is left out, so the group can be switched on again.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDialsel, lblBPS, lblData, lblParity, lblStop, cmbBPS, cmbData, cmbParity, cmbStop})
        w->setEnabled(on);
    ctlDialsel->Enabled(on);
}

// The address label is only greyed; its text stays as the constructor set it.
void frmDialIn::EnableTCPControls(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lblTCPAddress, lblTCPPort, lblTCPAddressDisplay, txtTCPPort})
        w->setEnabled(on);
}

void frmDialIn::reject()
{
    close(); // Esc closes through the save question
}

// Only answer 6 saves; any other answer closes and discards the edits. When the save fails on a
// bad port, the event is ignored and the window stays with the port box focused. QDialog's own
// handler is not called, because it would call reject(), which calls close() again.
void frmDialIn::closeEvent(QCloseEvent *event)
{
    if (bSettingsChanged
        && modModelessMsgBox::ModelessMsgBox(T(4818), 4 + 32, T(4819)) == 6 && !save()) {
        event->ignore();
        return;
    }
    event->accept();
}
