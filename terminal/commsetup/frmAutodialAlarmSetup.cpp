/*
 * Lets the user tick which alarms make the console dial out, on one screen for tanks and one for
 * the interface module. Both screens fill their boxes from the alarm lists in the model's jqxm1
 * record, matching category and type, and build the save batch from the ticked boxes. The tank
 * screen works on m_tank, which LoadScreen sets and cmdTank_Click changes, so a save for the old
 * tank has to come before the change. The module screen has no tank choice and looks through all
 * six lists.
 */
#include "frmAutodialAlarmSetup.h"
#include "CommSetupCommands.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "TankSetupArrays.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace mb = modModelessMsgBox;
using CommSetupCommands::DialOutBox;

namespace {
// Column (0 left, 1 right) and row of each box, in the order of the boxes.
constexpr int kPlace[12][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {0, 5}, {1, 4},
                               {0, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 2}, {1, 5}};

QCheckBox *checkBox(QWidget *parent, const DialOutBox &b, int x, int y)
{
    auto *c = new QCheckBox(QLatin1String(b.caption), parent);
    // The object name set here is what box() searches for.
    c->setObjectName(QLatin1String(b.control));
    c->setGeometry(x, y, 200, 24);
    return c;
}
}

frmAutodialAlarmSetup::frmAutodialAlarmSetup(SetupContext &context)
    : SetupScreen(context, 4931, "frmAutodialAlarmSetup")
{
    const auto &table = CommSetupCommands::tankDialOutBoxes();
    // One index ties boxes, tankDialOutBoxes(), kPlace and the ticked array together, so a change
    // of order has to be made in all of them. Index 4 has place {0, 5} and lands at x 8, y 158.
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = checkBox(panel(), table[i], 8 + 220 * kPlace[i][0], 8 + 30 * kPlace[i][1]);
        watchChanges(boxes[i]);
    }
    // Tanks count from 1, so cmdTank[0] stays null and a loop over the array has to skip it.
    for (int t = 1; t <= 6; ++t) {
        cmdTank[t] = new QPushButton(panel());
        cmdTank[t]->setObjectName(QStringLiteral("cmdTank_%1").arg(t));
        cmdTank[t]->setGeometry(8 + (t - 1) * 72, 200, 66, 40);
        connect(cmdTank[t], &QPushButton::clicked, this, [this, t] { cmdTank_Click(t); });
    }
}

QCheckBox *frmAutodialAlarmSetup::box(const char *control) const
{
    for (QCheckBox *b : boxes)
        if (b->objectName() == QLatin1String(control)) return b;
    return nullptr;
}

bool frmAutodialAlarmSetup::LoadScreen()
{
    const auto &table = CommSetupCommands::tankDialOutBoxes();
    // Stops before the last box, the variance box, which has its own text and shows only on type C
    // consoles.
    for (size_t i = 0; i + 1 < boxes.size(); ++i) boxes[i]->setText(LoadResString(table[i].captionString));
    QCheckBox *variance = boxes.back();
    if (m_context.bConsoleTypeC()) variance->setText(LoadResString(5200));
    else variance->hide();
    m_tank = showConfiguredTankButtons(cmdTank);
    if (m_tank == 0) {
        m_tank = 99;
        return false;
    }
    return true;
}

void frmAutodialAlarmSetup::FillScreen()
{
    lblHeader->setText(LoadResString(4931) + QStringLiteral(" ") + QString::number(m_tank));
    for (QCheckBox *b : boxes) b->setChecked(false);
    // Leaves all boxes unticked for 99 and keeps m_tank - 1 within 0 to 5 as an index.
    if (m_tank < 1 || m_tank > 6) return;
    const JQXM1Members &m = m_context.model().jqxm1;
    const auto &table = CommSetupCommands::tankDialOutBoxes();
    // Limits the loop to entries 0 to 13, whatever count the record holds.
    const int count = qBound(0, int(m.AutoDialAlarmCount[m_tank - 1]), 14);
    for (int n = 0; n < count; ++n) {
        const DialOutAlarm &a = m.AutoDialAlarms[m_tank - 1][n];
        if (a.Category == 2) {
            // The last table entry is left out because the branch below recognises it by category
            // 20 and type 2.
            for (size_t i = 0; i + 1 < table.size(); ++i)
                if (table[i].type == a.Type) boxes[i]->setChecked(true);
        } else if (m_context.bConsoleTypeC() && a.Category == 20 && a.Type == 2) {
            boxes.back()->setChecked(true);
        }
    }
}

void frmAutodialAlarmSetup::cmdTank_Click(int tank)
{
    // The save has to run while m_tank still names the old tank, since BuildSaveBatch reads it.
    // Any answer but Yes moves on without saving.
    if (bChangesMade && mb::ModelessMsgBox(LoadResString(849), 4 + 32, LoadResString(850)) == mb::vbYes) {
        if (!Save() && isUnloading()) return; // the failed save closed the screen
    }
    m_tank = tank;
    fill();
    update();
}

void frmAutodialAlarmSetup::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    // On consoles other than type C the hidden variance box is never ticked, so its place in the
    // array is false.
    std::array<bool, 12> ticked{};
    for (size_t i = 0; i < boxes.size(); ++i) ticked[i] = boxes[i]->isChecked();
    const QStringList batch = CommSetupCommands::tankDialOutBatch(m_tank, ticked);
    setCommands << batch.mid(0, 12);
    readBack << batch.mid(12);
}

frmAutodialHVBAlarmSetup::frmAutodialHVBAlarmSetup(SetupContext &context)
    : SetupScreen(context, 5205, "frmAutodialHVBAlarmSetup")
{
    const auto &table = CommSetupCommands::moduleDialOutBoxes();
    // The screen shows table entry 1 above entry 0, while BuildSaveBatch passes the boxes in table
    // order.
    chkbxDisabledHVB = checkBox(panel(), table[1], 8, 8);
    chkbxHVBComm = checkBox(panel(), table[0], 8, 38);
    watchChanges(chkbxHVBComm);
    watchChanges(chkbxDisabledHVB);
}

bool frmAutodialHVBAlarmSetup::LoadScreen()
{
    chkbxDisabledHVB->setText(LoadResString(5206));
    chkbxHVBComm->setText(LoadResString(5207));
    return true;
}

void frmAutodialHVBAlarmSetup::FillScreen()
{
    chkbxHVBComm->setChecked(false);
    chkbxDisabledHVB->setChecked(false);
    const JQXM1Members &m = m_context.model().jqxm1;
    // An alarm found in any of the six lists ticks its box: category 19 with type 2 is the
    // disabled box, with type 3 the communication box.
    for (int d = 1; d <= 6; ++d) {
        const int count = qBound(0, int(m.AutoDialAlarmCount[d - 1]), 14);
        for (int n = 0; n < count; ++n) {
            const DialOutAlarm &a = m.AutoDialAlarms[d - 1][n];
            if (a.Category != 19) continue;
            if (a.Type == 2) chkbxDisabledHVB->setChecked(true);
            else if (a.Type == 3) chkbxHVBComm->setChecked(true);
        }
    }
}

void frmAutodialHVBAlarmSetup::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    const QStringList batch = CommSetupCommands::moduleDialOutBatch({chkbxHVBComm->isChecked(), chkbxDisabledHVB->isChecked()});
    setCommands << batch.mid(0, 2);
    readBack << batch.mid(2);
}
