/*
 * Shows port and automatic print settings as lines of text in a list. PortScreen creates the list
 * and refills it through FillScreen, while each derived screen supplies its lines from the model's
 * jqxm1 values. The modem screen adds a button that reads two values for port 1 and, on success,
 * moves on to the advanced screen.
 */
#include "PortScreens.h"
#include "CommSetupCommands.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {
QString yesNo(bool on) { return on ? QStringLiteral("YES") : QStringLiteral("NO"); }
}

PortScreen::PortScreen(SetupContext &context, int titleString, const char *objectName)
    : SetupScreen(context, titleString, objectName, Kind::ShowOnly)
{
    lstValues = new QListWidget(panel());
    lstValues->setObjectName(QStringLiteral("lstValues"));
    lstValues->setGeometry(8, 8, 360, 200);
}

// The derived class answers the virtual lines(), so this must not run from the PortScreen
// constructor. Without the clear, a second fill would show the lines twice.
void PortScreen::FillScreen()
{
    lstValues->clear();
    lstValues->addItems(lines());
}

QString PortScreen::portLine() const
{
    return QStringLiteral("COMM %1").arg(m_context.model().jqxm1.ConsoleCommPort);
}

QStringList frmSetUpComm::lines() const
{
    const JQXM1Members &m = m_context.model().jqxm1;
    return {portLine(), QStringLiteral("BAUD RATE %1").arg(m.CommBaudRate), QStringLiteral("PARITY %1").arg(m.CommParity),
            QStringLiteral("STOP BITS %1").arg(m.CommStopBits), QStringLiteral("DATA BITS %1").arg(m.CommDataBits),
            QStringLiteral("HANDSHAKE %1").arg(m.CommHandshaking)};
}

frmSetupCommModem::frmSetupCommModem(SetupContext &context) : PortScreen(context, 4850, "frmSetupCommModem")
{
    cmdAdvanced = new QPushButton(QStringLiteral("ADVANCED"), panel());
    cmdAdvanced->setObjectName(QStringLiteral("cmdAdvanced"));
    cmdAdvanced->setGeometry(8, 216, 120, 40);
    connect(cmdAdvanced, &QPushButton::clicked, this, &frmSetupCommModem::cmdAdvanced_Click);
}

QStringList frmSetupCommModem::lines() const
{
    const JQXM1Members &m = m_context.model().jqxm1;
    return {portLine(), QStringLiteral("BAUD RATE %1").arg(m.CommBaudRate),
            QStringLiteral("DIAL TYPE %1").arg(m.ModemDialType), QStringLiteral("ANSWER ON RINGS %1").arg(m.ModemAnswerOnRings),
            QStringLiteral("MODEM TYPE %1").arg(m.ModemType)};
}

// The outcome of the read decides what follows: success hands over, a communication error shows a
// message and closes this screen, and an abandoned read empties the request list and shows the
// screen again.
void frmSetupCommModem::cmdAdvanced_Click()
{
    JQXM1Members &m = m_context.model().jqxm1;
    // The port goes into the shared model, not into a copy, so portLine gives "COMM 1" from the
    // next fill on, whatever port was there before.
    m.ConsoleCommPort = 1;
    const QString port = CommSetupCommands::two(m.ConsoleCommPort);
    // With port 1 these are i88601 and i88C01, the same read-backs that advancedCommBatch puts
    // after its set commands.
    switch (readBatch({QStringLiteral("i886") + port, QStringLiteral("i88C") + port})) {
    case BatchOutcome::Done:
        handOverTo(QStringLiteral("frmAdvancedCommSetUp"));
        break;
    case BatchOutcome::CommError:
        modModelessMsgBox::ModelessMsgBox(LoadResString(4895), 1, QStringLiteral("Ombrix"));
        unload();
        break;
    case BatchOutcome::Abandoned:
        m_context.clearRequestList();
        showAgain();
        break;
    }
}

QStringList frmSetupCommPrinter::lines() const
{
    const JQXM1Members &m = m_context.model().jqxm1;
    return {portLine(), QStringLiteral("PAGE EJECT %1").arg(m.PrinterPageEject),
            QStringLiteral("LANGUAGE %1").arg(m.PrinterLanguage)};
}

QStringList frmSetupAutoPrint::lines() const
{
    const JQXM1Members &m = m_context.model().jqxm1;
    return {QStringLiteral("SHIFT REPORTS %1").arg(yesNo(m.AutoPrintShiftReports)),
            QStringLiteral("DAY CLOSE REPORTS %1").arg(yesNo(m.AutoPrintDayCloseReports)),
            QStringLiteral("DELIVERY REPORTS %1").arg(yesNo(m.AutoPrintDeliveryReports))};
}
