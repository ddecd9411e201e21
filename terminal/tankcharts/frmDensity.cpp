/*
 * Builds a modal window that turns a tank, a delivery choice and a typed density into one queued
 * set command. Open creates the window on the stack, Form_Load fills it from the current site and
 * starts the one-second timer, and exec holds the caller until the window closes. Set checks the
 * text first and queues nothing when it is not a number. The window stays open after a command is
 * queued, so several tanks can be set in one visit.
 */
#include "frmDensity.h"
#include "ConsoleSetupModel.h"
#include "DensityCommand.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankChartText.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmDensity::frmDensity(QWidget *owner, RequestEngine &engine) : QDialog(owner), m_engine(engine)
{
    setObjectName(QStringLiteral("frmDensity"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    cboTank = new QComboBox(this);
    cboTank->setObjectName(QStringLiteral("cboTank"));
    optLastDelivery = new QRadioButton(QStringLiteral("Last delivery"), this);
    optLastDelivery->setObjectName(QStringLiteral("optLastDelivery"));
    optNextDelivery = new QRadioButton(QStringLiteral("Next delivery"), this);
    optNextDelivery->setObjectName(QStringLiteral("optNextDelivery"));
    txtDensity = new QLineEdit(this);
    txtDensity->setObjectName(QStringLiteral("txtDensity"));
    cmdSet = new QPushButton(QStringLiteral("Set"), this);
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    grid->addWidget(new QLabel(QStringLiteral("Tank"), this), 0, 0);
    grid->addWidget(cboTank, 0, 1);
    grid->addWidget(optLastDelivery, 1, 0);
    grid->addWidget(optNextDelivery, 1, 1);
    grid->addWidget(new QLabel(LoadResString(6205), this), 2, 0);
    grid->addWidget(txtDensity, 2, 1);
    grid->addWidget(cmdSet, 3, 0);
    grid->addWidget(cmdClose, 3, 1);
    connect(cmdSet, &QPushButton::clicked, this, &frmDensity::cmdSet_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDensity::cmdClose_Click);
    // Only the interval is set here; the timer starts in Form_Load, so a window that was built but
    // not loaded does not tick.
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmDensity::tmrOneSecond_Timer);
}

void frmDensity::Form_Load()
{
    setWindowTitle(TankChartText::Caption(CurrentSite().Label, LoadResString(6205)));
    cmdClose->setText(LoadResString(1004));
    cboTank->clear();
    // The tank number is kept as item data, which is what cmdSet_Click reads back. A site with 40
    // tanks offers 1 to 32, and a count of 0 leaves the list empty.
    for (int t = 1; t <= qMin(int(CurrentSite().TankCount), 32); ++t) cboTank->addItem(QString::number(t), t);
    // Without a tank there is nothing to set.
    cmdSet->setEnabled(cboTank->count() > 0);
    // Radio buttons with the same parent exclude each other, so checking this one clears the
    // other, and cmdSet_Click needs to read only optLastDelivery.
    optLastDelivery->setChecked(true);
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    tmrOneSecond.start();
}

void frmDensity::cmdSet_Click()
{
    if (cboTank->currentIndex() < 0) return;
    const std::optional<double> density = DensityCommand::ParseDensity(txtDensity->text());
    if (!density) {
        modModelessMsgBox::ModelessMsgBox(QStringLiteral("The density must be a number."), 48, QStringLiteral("Ombrix"));
        txtDensity->setFocus();
        return;
    }
    const int tank = cboTank->currentData().toInt();
    m_engine.addRequests(RequestType::Reports, DensityCommand::SetCommand(tank, optLastDelivery->isChecked(), *density));
}

void frmDensity::cmdClose_Click()
{
    // accept ends the exec loop in Open, and the window is destroyed when that function returns.
    tmrOneSecond.stop();
    accept();
}

void frmDensity::tmrOneSecond_Timer()
{
    // The caption is inverted every other second while the console reports alarms.
    m_flash.step(!consoleSetupModel().liveAlarms.NoActiveAlarms);
}

void frmDensity::Open(QWidget *over, RequestEngine &engine)
{
    frmDensity w(over, engine);
    w.Form_Load();
    if (over) {
        const QRect r = over->frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1. An owner at left 100 and 800 wide has
        // right 899; a window 300 wide moves to 600 and its last column is also 899.
        w.move(r.right() - w.frameGeometry().width() + 1, r.top());
    }
    w.exec();
}
