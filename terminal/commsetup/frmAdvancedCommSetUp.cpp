/*
 * Edits the dial-in and dial-out strings of one console port and, from its port buttons, reads
 * another port and moves on to a screen for it. The model's jqxm1 record is the shared state:
 * LoadScreen notes the current port, FillScreen copies the strings into the boxes, and
 * BuildSaveBatch puts them back before it builds the commands. The COMM buttons go straight to
 * readPort, while the printer button first offers to save changed strings. readPort sets the
 * model's port, runs a batch of reads and acts on the outcome.
 */
#include "frmAdvancedCommSetUp.h"
#include "CommSetupCommands.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mb = modModelessMsgBox;
using CommSetupCommands::two;

namespace {
const QString kOmbrix = QStringLiteral("Ombrix");

// Cuts blanks at the end only, so "AB  " gives "AB" and a string of blanks gives an empty one.
// Left in, they would use up part of the 20 characters a box accepts.
QString trimmedRight(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}
}

frmAdvancedCommSetUp::frmAdvancedCommSetUp(SetupContext &context)
    : SetupScreen(context, 5095, "frmAdvancedCommSetUp")
{
    QWidget *p = panel();
    // The label and box pointers come in by reference, so the call fills the members themselves;
    // the panel, as Qt parent, owns both widgets.
    auto box = [&](QLabel *&l, QLineEdit *&t, const char *lname, const char *tname, const char *caption, int y) {
        l = new QLabel(QLatin1String(caption), p);
        l->setObjectName(QLatin1String(lname));
        l->setGeometry(8, y, 100, 24);
        t = new QLineEdit(p);
        t->setObjectName(QLatin1String(tname));
        t->setMaxLength(20);
        t->setFont(QFont(QStringLiteral("Courier New"), 8));
        t->setGeometry(116, y, 220, 24);
        watchChanges(t);
    };
    box(lblDialIn, txtDialIn, "lblDialIn", "txtDialIn", "DIAL IN ", 70);
    box(lblDialOut, txtDialOut, "lblDialOut", "txtDialOut", "DIAL OUT", 110);
    auto button = [&](const char *name, const char *caption, int x, int y) {
        auto *b = new QPushButton(QLatin1String(caption), p);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 80, 40);
        return b;
    };
    cmdComm1 = button("cmdComm1", "COMM 1", 8, 8);
    cmdComm2 = button("cmdComm2", "COMM 2", 96, 8);
    cmdPrinter = button("cmdPrinter", "PARALLEL", 184, 8);
    // The lower bar is placed at y 160 here and gets its final row in LoadScreen, once the console
    // type is looked up.
    const char *lower[] = {"COMM 1", "COMM 2", "COMM 3"};
    for (int i = 0; i < 3; ++i) {
        cmdComm[i] = button("cmdComm", lower[i], 8 + 88 * i, 160);
        cmdComm[i]->setObjectName(QStringLiteral("cmdComm_%1").arg(i));
        // Buttons count from 0 and ports from 1: cmdComm[2] reads port 3.
        connect(cmdComm[i], &QPushButton::clicked, this, [this, i] { readPort(i + 1); });
    }
    cmdTCPIP = button("cmdTCPIP", "TCPIP", 8 + 88 * 3, 160);
    cmdUSB = button("cmdUSB", "USB", 8 + 88 * 4, 160);
    connect(cmdComm1, &QPushButton::clicked, this, &frmAdvancedCommSetUp::cmdComm1_Click);
    connect(cmdComm2, &QPushButton::clicked, this, &frmAdvancedCommSetUp::cmdComm2_Click);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmAdvancedCommSetUp::cmdPrinter_Click);
    connect(cmdTCPIP, &QPushButton::clicked, this, &frmAdvancedCommSetUp::cmdTCPIP_Click);
    connect(cmdUSB, &QPushButton::clicked, this, &frmAdvancedCommSetUp::cmdUSB_Click);
}

bool frmAdvancedCommSetUp::LoadScreen()
{
    cmdComm1->setText(LoadResString(4975));
    cmdComm2->setText(LoadResString(4976));
    cmdPrinter->setText(LoadResString(4977));
    // Type "D": the lower bar takes the upper bar's row; other types keep the upper bar only.
    const bool typeD = m_context.consoleType() == QLatin1String("D");
    for (QPushButton *b : {cmdComm1, cmdComm2, cmdPrinter}) b->setVisible(!typeD);
    for (QPushButton *b : {cmdComm[0], cmdComm[1], cmdComm[2], cmdTCPIP, cmdUSB}) {
        b->move(b->x(), cmdComm1->y());
        b->setVisible(typeD);
    }
    lblDialIn->setText(LoadResString(5096));
    lblDialOut->setText(LoadResString(5097));
    m_port = m_context.model().jqxm1.ConsoleCommPort;
    return true;
}

void frmAdvancedCommSetUp::FillScreen()
{
    const JQXM1Members &m = m_context.model().jqxm1;
    txtDialIn->setText(trimmedRight(m.ModemDialInString));
    txtDialOut->setText(trimmedRight(m.ModemDialOutString));
}

void frmAdvancedCommSetUp::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    JQXM1Members &m = m_context.model().jqxm1;
    m.ModemDialInString = txtDialIn->text();
    m.ModemDialOutString = txtDialOut->text();
    // The batch starts with two set commands and the read-back requests follow, so the split below
    // has to change together with advancedCommBatch.
    const QStringList batch = CommSetupCommands::advancedCommBatch(m_port, m.ModemDialInString, m.ModemDialOutString);
    setCommands << batch.mid(0, 2);
    readBack << batch.mid(2);
}

void frmAdvancedCommSetUp::cmdPrinter_Click()
{
    // Any answer but Yes goes on to the printer port without saving and leaves bChangesMade set.
    if (bChangesMade && mb::ModelessMsgBox(LoadResString(849), 4 + 32, LoadResString(850)) == mb::vbYes) {
        if (!Save()) return; // a failed save has closed the screen
        bChangesMade = false;
    }
    readPort(3, true);
}

void frmAdvancedCommSetUp::cmdTCPIP_Click() { mb::ModelessMsgBox(LoadResString(5237), 0, kOmbrix); }

void frmAdvancedCommSetUp::readPort(int port, bool printer)
{
    JQXM1Members &m = m_context.model().jqxm1;
    m.ConsoleCommPort = qint16(port);
    const QString p = two(port);
    QStringList reads;
    if (printer) reads = {"i88A" + p, "i88B" + p, QStringLiteral("i50C00")};
    else if (port == 1) reads = {"i88A" + p, "i88B" + p, "i881" + p, "i884" + p, "i885" + p, QStringLiteral("i50C00")};
    else reads = {"i881" + p, "i88A" + p, "i884" + p};
    // All reads but those of the COMM 1 button run with bIgnore set; both ways out below clear it
    // before the screen is replaced or unloaded.
    const bool quiet = port != 1 || printer;
    if (quiet) bIgnore = true;
    const BatchOutcome outcome = readBatch(reads);
    if (outcome == BatchOutcome::Done) {
        // CommType is tested only after the batch, and only for port 1: 0 leads to
        // frmSetupCommPrinter, 1 to frmSetupCommModem, and any other value keeps frmSetUpComm.
        // Ports 2 and 3 keep it too unless printer is set.
        QString target = QStringLiteral("frmSetUpComm");
        if (printer) target = QStringLiteral("frmSetupCommPrinter");
        else if (port == 1 && m.CommType == 0) target = QStringLiteral("frmSetupCommPrinter");
        else if (port == 1 && m.CommType == 1) target = QStringLiteral("frmSetupCommModem");
        bIgnore = false;
        // COMM 1 leaves this screen hidden and asks nothing; the other ports hand over.
        if (port == 1 && !printer) {
            if (!replaceBy(target)) showAgain();
        } else {
            handOverTo(target);
        }
        return;
    }
    bIgnore = false;
    if (outcome == BatchOutcome::CommError) {
        mb::ModelessMsgBox(LoadResString(4895), 1, kOmbrix);
        unload();
    } else {
        // This outcome brings no message here: COMM 1 returns to this screen, the other ports
        // close it.
        m_context.clearRequestList();
        if (port == 1 && !printer) showAgain();
        else unload();
    }
}
