#pragma once
#include "SetupMenuTables.h"
#include "SetupWindow.h"
#include <QHash>

// A setup menu (frmMenuMainSetup, frmMenuSystemSetup, frmMenuTankSetup, ...) built from its
// table: each button reads its screen's settings in one batch and opens the screen, opens a
// sub-menu, or closes the menu. A menu closes itself when it is shown again after a link failure.
class SetupMenu : public SetupWindow {
    Q_OBJECT
public:
    SetupMenu(SetupContext &context, const SetupMenuTable &table);

    void Form_Load() override;
    // The click of the button of that control name.
    void buttonClick(const QString &control);
    QPushButton *button(const QString &control) const { return m_buttons.value(control); }

protected:
    void Form_Activate() override;

private:
    void readAndOpen(const SetupMenuButton &b);
    void openSubMenu(const SetupMenuButton &b);

    const SetupMenuTable &m_table;
    QHash<QString, QPushButton *> m_buttons;
};
