#pragma once
#include "SetupScreen.h"
#include <QStringList>

class QComboBox;
class QListWidget;
struct ConsoleSetupModel;

// A tank screen of the tank setup menu that shows the values of one tank at a time: the tank
// selector cboTank offers the configured tanks, lstValues shows the tank's lines. It shows and
// does not write (no set commands of these screens exist here).
class TankValuesScreen : public SetupScreen {
    Q_OBJECT
public:
    QComboBox *cboTank = nullptr;
    QListWidget *lstValues = nullptr;

    // The tank whose values are shown; 0 when none.
    int currentTank() const;
    // The selector offers the configured tanks of 1 to lastTank ("Tank 1", data the number); false
    // after string 5086 when there is none and the screen needs one.
    static bool FillTankSelector(QComboBox *selector, int lastTank, bool needsTank);

protected:
    using Lines = QStringList (*)(const ConsoleSetupModel &, int);
    // lastTank: the highest tank offered; needsTank: refuse to open (string 5086) without one.
    TankValuesScreen(SetupContext &context, int titleString, const char *objectName, Lines lines, int lastTank,
                     bool needsTank);

    bool LoadScreen() override;
    void FillScreen() override;

private:
    void showTank();
    Lines m_lines;
    int m_lastTank;
    bool m_needsTank;
};
