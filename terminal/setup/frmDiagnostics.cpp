/*
 * Shows the probe data of one tank at a time from values already held in the model. LoadScreen
 * picks the first tank, FillScreen rebuilds header, title and list for m_tank, and a tank button
 * only changes m_tank and has the screen filled again.
 */
#include "frmDiagnostics.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "SetupScreenText.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "modModelessMsgBox.h"
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmDiagnostics::frmDiagnostics(SetupContext &context) : SetupScreen(context, 5061, "frmDiagnostics", Kind::ShowOnly)
{
    lstDiag = new QListWidget(panel());
    lstDiag->setObjectName(QStringLiteral("lstDiag"));
    QFont courier(QStringLiteral("Courier New"));
    // With this hint Qt looks for another typewriter font when Courier New is not installed.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    lstDiag->setFont(courier);
    lstDiag->setGeometry(8, 8, 460, 200);
    for (int t = 1; t <= 6; ++t) {
        cmdTank[t] = new QPushButton(panel());
        cmdTank[t]->setObjectName(QStringLiteral("cmdTank_%1").arg(t));
        cmdTank[t]->setGeometry(8 + (t - 1) * 78, 216, 72, 48);
        connect(cmdTank[t], &QPushButton::clicked, this, [this, t] { cmdTank_Click(t); });
    }
}

bool frmDiagnostics::LoadScreen()
{
    m_tank = showConfiguredTankButtons(cmdTank);
    // A 0 means there is no tank to show, so m_tank returns to 99 and the load is refused.
    // FillScreen uses m_tank as an index without a check and needs a real tank number.
    if (m_tank == 0) {
        m_tank = 99;
        return false;
    }
    return true;
}

void frmDiagnostics::FillScreen()
{
    const QString tank = QStringLiteral("     ") + LoadResString(4996) + QStringLiteral(" ") + QString::number(m_tank);
    lblHeader->setText(LoadResString(5061) + tank);
    setWindowTitle(CaptionFor(5061) + tank);
    const ConsoleSetupModel &m = m_context.model();
    lstDiag->clear();
    lstDiag->addItems(SetupScreenText::diagnosticLines(m.identification.ConsoleRevisionText1, m_tank,
                                                       m.charts.ProbeConfig[m_tank]));
}

void frmDiagnostics::cmdTank_Click(int tank)
{
    m_tank = tank;
    fill();
    update();
}
