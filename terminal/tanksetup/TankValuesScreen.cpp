/*
 * Shows one tank's values as text lines, with the choice of lines left to the function pointer the
 * derived screen passes in. LoadScreen fills the tank selector and can refuse to open, FillScreen
 * draws the selected tank, and a new selection draws again through showTank. The static
 * FillTankSelector also serves the tank test screen.
 */
#include "TankValuesScreen.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "TankSetupText.h"
#include "modModelessMsgBox.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

TankValuesScreen::TankValuesScreen(SetupContext &context, int titleString, const char *objectName, Lines lines,
                                   int lastTank, bool needsTank)
    : SetupScreen(context, titleString, objectName, Kind::ShowOnly), m_lines(lines), m_lastTank(lastTank),
      m_needsTank(needsTank)
{
    auto *caption = new QLabel(LoadResString(4996), panel());
    caption->setGeometry(8, 8, 80, 24);
    cboTank = new QComboBox(panel());
    cboTank->setObjectName(QStringLiteral("cboTank"));
    cboTank->setGeometry(96, 8, 120, 24);
    lstValues = new QListWidget(panel());
    lstValues->setObjectName(QStringLiteral("lstValues"));
    // The lines are aligned by padding with blanks, so the list needs a fixed-pitch font; the
    // style hint asks for a similar one where Courier New is not installed.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    lstValues->setFont(courier);
    lstValues->setGeometry(8, 40, 460, 240);
    connect(cboTank, &QComboBox::currentIndexChanged, this, &TankValuesScreen::showTank);
}

int TankValuesScreen::currentTank() const { return cboTank->currentIndex() < 0 ? 0 : cboTank->currentData().toInt(); }

bool TankValuesScreen::FillTankSelector(QComboBox *selector, int lastTank, bool needsTank)
{
    const QList<int> tanks = TankSetupText::ConfiguredTanks(lastTank);
    if (tanks.isEmpty() && needsTank) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(5086), 0, QStringLiteral("Ombrix"));
        return false;
    }
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged.
    // Blocking the signal keeps showTank from running while the list is half filled; FillScreen
    // draws the tank afterwards.
    const QSignalBlocker quiet(selector);
    selector->clear();
    for (int t : tanks) selector->addItem(LoadResString(4996) + QStringLiteral(" ") + QString::number(t), t);
    return true;
}

bool TankValuesScreen::LoadScreen() { return FillTankSelector(cboTank, m_lastTank, m_needsTank); }

void TankValuesScreen::FillScreen() { showTank(); }

void TankValuesScreen::showTank()
{
    // Clearing comes first, so that with no tank selected the list is left empty instead of
    // keeping the previous tank's lines.
    lstValues->clear();
    if (const int t = currentTank()) lstValues->addItems(m_lines(m_context.model(), t));
}
