/*
 * Starts or stops a tank test on the console and shows where tests run. The choice lives in
 * m_tank: loading the screen or returning to the single-tank method sets it through
 * setUpTankButtons, a tank button sets it directly, and the all-tanks method sets it to -99.
 * FillScreen derives texts and button states from m_tank, the method list and the model. runTest
 * sends the command for m_tank, shows the console's reply and then acts on the outcome of the
 * batch.
 */
#include "frmManualTankTest.h"
#include "ConsoleSetupModel.h"
#include "RequestEngine.h"
#include "SetupContext.h"
#include "SetupScreenText.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "frmResults.h"
#include "frmTankGraphics.h"
#include "modModelessMsgBox.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// In the single-tank view black goes with an enabled button and grey with a disabled one.
const QColor kBlack(0, 0, 0), kGrey(171, 171, 171);

void setBackColour(QPushButton *b, const QColor &c)
{
    // The palette is copied, changed and set back, so the button's other colour roles stay as they
    // are.
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}
}

frmManualTankTest::frmManualTankTest(SetupContext &context)
    : SetupScreen(context, 5069, "frmManualTankTest", Kind::ShowOnly)
{
    lblTestMethod = new QLabel(panel());
    lblTestMethod->setObjectName(QStringLiteral("lblTestMethod"));
    lblTestMethod->setGeometry(8, 10, 140, 24);
    cmbTestMethod = new QComboBox(panel());
    cmbTestMethod->setObjectName(QStringLiteral("cmbTestMethod"));
    cmbTestMethod->setGeometry(156, 10, 200, 24);
    swallowTypedKeys(cmbTestMethod);
    lblTestCurrentlyRunning = new QLabel(QStringLiteral("Test currently running"), panel());
    lblTestCurrentlyRunning->setObjectName(QStringLiteral("lblTestCurrentlyRunning"));
    lblTestCurrentlyRunning->setAlignment(Qt::AlignCenter);
    lblTestCurrentlyRunning->setStyleSheet(QStringLiteral("color: red"));
    lblTestCurrentlyRunning->setGeometry(8, 60, 460, 40);
    for (int t = 1; t <= 6; ++t) {
        cmdTank[t] = new QPushButton(panel());
        cmdTank[t]->setObjectName(QStringLiteral("cmdTank_%1").arg(t));
        cmdTank[t]->setGeometry(8 + (t - 1) * 78, 140, 72, 48);
        connect(cmdTank[t], &QPushButton::clicked, this, [this, t] { cmdTank_Click(t); });
    }
    // BACK, START and STOP stacked at the right, in this order.
    cmdStartTest = new QPushButton(this);
    cmdStartTest->setObjectName(QStringLiteral("cmdStartTest"));
    // Placed on the window, not the panel, 16 pixels from its right edge (112 - 96). START ends at
    // 160 + 56 = 216 and STOP begins 8 below, at 224. The width is read once, so the buttons do
    // not follow a later resize.
    cmdStartTest->setGeometry(width() - 112, 160, 96, 56);
    setBackColour(cmdStartTest, kBlack);
    cmdStopTest = new QPushButton(this);
    cmdStopTest->setObjectName(QStringLiteral("cmdStopTest"));
    cmdStopTest->setGeometry(width() - 112, 224, 96, 56);
    setBackColour(cmdStopTest, kGrey);
    connect(cmbTestMethod, &QComboBox::currentIndexChanged, this, &frmManualTankTest::cmbTestMethod_Click);
    connect(cmdStartTest, &QPushButton::clicked, this, &frmManualTankTest::cmdStartTest_Click);
    connect(cmdStopTest, &QPushButton::clicked, this, &frmManualTankTest::cmdStopTest_Click);
}

bool frmManualTankTest::eligible(int t) const
{
    return TankSetupArrays().TankActiveFlag[t] == 2 && m_context.model().charts.ProbeConfig[t].HasProbe != 0;
}

bool frmManualTankTest::running(int t) const { return m_context.model().tankSetup.TankTestSchedule[t].TestRunning == 1; }

// Only the text of the first list entry means a single tank. Any other text counts as all tanks,
// even the empty text of a cleared list.
bool frmManualTankTest::allTanksChosen() const { return cmbTestMethod->currentText() != LoadResString(5040); }

void frmManualTankTest::Form_Load()
{
    // Clearing and refilling the method list emits currentIndexChanged, and cmbTestMethod_Click
    // ignores it while this flag is set. Otherwise a list cleared during loading would count as
    // the all-tanks method and put -99 in m_tank.
    m_initialising = true;
    SetupScreen::Form_Load();
    m_initialising = false;
}

void frmManualTankTest::setUpTankButtons()
{
    m_tank = 99;
    // Counts down so that the lowest eligible tank is the last one stored: with tanks 2 and 5
    // eligible, m_tank becomes 5 and then 2. With none it stays 99, which LoadScreen takes as a
    // reason to refuse the screen. An earlier choice of tank is lost.
    for (int t = 6; t >= 1; --t) {
        cmdTank[t]->setText(LoadResString(4995) + QStringLiteral(" ") + QString::number(t));
        cmdTank[t]->setVisible(eligible(t));
        if (eligible(t)) m_tank = t;
    }
}

bool frmManualTankTest::LoadScreen()
{
    setUpTankButtons();
    if (m_tank == 99) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(5086), 0, QStringLiteral("Ombrix"));
        return false;
    }
    lblTestMethod->setText(LoadResString(5034));
    cmbTestMethod->clear();
    cmbTestMethod->addItems({LoadResString(5040), LoadResString(5041)});
    cmbTestMethod->setCurrentIndex(0);
    return true;
}

void frmManualTankTest::FillScreen()
{
    const QString method = QStringLiteral("   ") + cmbTestMethod->currentText();
    QString caption = CaptionFor(5069) + method;
    QString header = LoadResString(5069) + method;
    if (allTanksChosen()) {
        QString list = QStringLiteral("  ");
        // any and all look at eligible tanks only. With a test on one of three such tanks, any is
        // true and all is false, so both START and STOP are enabled; once all three run, START is
        // disabled.
        bool any = false, all = true;
        for (int t = 1; t <= 6; ++t) {
            if (!eligible(t)) continue;
            if (running(t)) {
                list += QString::number(t) + QLatin1Char(',');
                any = true;
            } else {
                all = false;
            }
        }
        // Drops the comma after the last number: tests on tanks 1 and 3 give "1,3," and then
        // "1,3". With no test running it takes off a blank instead, but the list is not shown
        // then.
        list.chop(1);
        if (any) {
            lblTestCurrentlyRunning->setText(LoadResString(5080) + QStringLiteral(" ") + LoadResString(5081) + list);
            lblTestCurrentlyRunning->show();
            cmdStartTest->setEnabled(!all);
            cmdStopTest->setEnabled(true);
        } else {
            lblTestCurrentlyRunning->hide();
            cmdStartTest->setEnabled(true);
            cmdStopTest->setEnabled(false);
        }
    } else {
        const QString tank = QStringLiteral("     ") + LoadResString(4996) + QStringLiteral(" ") + QString::number(m_tank);
        caption += tank;
        header += tank;
        // The range is tested first because m_tank can be 99, which must not reach running() as an
        // index.
        const bool on = m_tank >= 1 && m_tank <= 6 && running(m_tank);
        lblTestCurrentlyRunning->setVisible(on);
        cmdStartTest->setEnabled(!on);
        setBackColour(cmdStartTest, on ? kGrey : kBlack);
        cmdStopTest->setEnabled(on);
        setBackColour(cmdStopTest, on ? kBlack : kGrey);
        lblTestCurrentlyRunning->setText(LoadResString(5080));
    }
    setWindowTitle(caption);
    lblHeader->setText(header);
}

void frmManualTankTest::cmbTestMethod_Click()
{
    if (m_initialising) return;
    if (allTanksChosen()) {
        // No single tank is meant now; runTest hands this value on to testCommand unchanged.
        m_tank = -99;
        for (int t = 1; t <= 6; ++t) cmdTank[t]->hide();
    } else {
        // Going back to the single-tank method does not bring back the tank chosen before; the
        // lowest eligible one is taken.
        setUpTankButtons();
    }
    fill();
    update();
}

void frmManualTankTest::cmdTank_Click(int tank)
{
    m_tank = tank;
    {
        // Without the blocker a change of the method here would run cmbTestMethod_Click, whose
        // setUpTankButtons would replace the tank just clicked with the lowest eligible one. The
        // block ends before fill(), so later changes of the list are noticed again.
        const QSignalBlocker quiet(cmbTestMethod); // single tank, without choosing another tank
        cmbTestMethod->setCurrentIndex(0);
    }
    fill();
    update();
}

void frmManualTankTest::runTest(bool start)
{
    // No tank chosen (none eligible after a refresh): nothing to start or stop.
    if (m_tank == 99) return;
    // The test command goes first and the inquiries after it, so their answers describe the
    // console after the start or stop. The -99 of the all-tanks method passes the check above and
    // is sent like a tank number.
    const QStringList batch{SetupScreenText::testCommand(start, m_tank), QStringLiteral("i60100"),
                            QStringLiteral("iA0100"), QStringLiteral("i20100")};
    const BatchOutcome outcome = saveBatch(batch);
    {
        // The reply is shown whatever the outcome, before the outcome is handled. FillList empties
        // only the local copy, so the engine's own text is cleared separately; left in place, it
        // could be listed again after a later command that got no reply.
        frmResults results(&m_context.siteWindow());
        QString reply = QString::fromLatin1(m_context.engine().state().LastManualTestReply);
        results.FillList(reply);
        m_context.engine().state().LastManualTestReply.clear();
        results.exec();
    }
    // Only a finished batch fills the screen anew. After a communication error the screen is
    // closed, and the message box's answer is not looked at; any other outcome just shows the
    // screen again as it was.
    if (outcome == BatchOutcome::Done) {
        showAgain();
        fill();
    } else if (outcome == BatchOutcome::CommError) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(4896), 1, QStringLiteral("Ombrix")); // OK and Cancel
        unload();
    } else {
        showAgain();
    }
}
