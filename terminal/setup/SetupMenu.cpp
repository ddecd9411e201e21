/*
 * Turns a SetupMenuTable into a window of buttons and carries out their clicks. The constructor
 * creates the buttons, Form_Load gives them their final captions and places for the console type,
 * and buttonClick finds the clicked control in the table. An entry that reads sends its batch and
 * opens its target only when the batch is done; a link failure closes the menu, and an abandoned
 * read shows it again.
 */
#include "SetupMenu.h"
#include "ButtonCaption.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QFrame>
#include <QPushButton>

namespace {
constexpr int kLeft = 8, kTop = 10, kColumn = 96, kRow = 84, kWide = 90, kHigh = 72;

// Column 0 is the column at the panel's right edge; the others count from 1 at the left. Row 2,
// column 3 gives x = 8 + 2 * 96 = 200 and y = 10 + 84 = 94.
QRect place(int row, int col, int panelWidth)
{
    const int x = col == 0 ? panelWidth - kWide - 8 : kLeft + (col - 1) * kColumn;
    return {x, kTop + (row - 1) * kRow, kWide, kHigh};
}
}

// The table is kept by reference and read again on each click, so it must outlive the menu.
SetupMenu::SetupMenu(SetupContext &context, const SetupMenuTable &table)
    : SetupWindow(context, table.titleString, table.name.toLatin1().constData()), m_table(table)
{
    for (const SetupMenuButton &b : m_table.buttons) {
        auto *button = new QPushButton(b.caption, panel());
        button->setObjectName(b.control);
        button->setGeometry(place(b.row, b.col, panel()->width()));
        const QString control = b.control;
        connect(button, &QPushButton::clicked, this, [this, control] { buttonClick(control); });
        m_buttons.insert(b.control, button);
    }
}

void SetupMenu::Form_Load()
{
    applyFrameCaptions();
    const bool typeC = m_context.bConsoleTypeC();
    for (const SetupMenuButton &b : m_table.buttons) {
        QPushButton *button = m_buttons.value(b.control);
        button->setText(LoadResString(b.captionString));
        if (typeC) continue;
        if (b.typeCOnly) {
            button->setText(QString());
            button->setIcon(QIcon());
            button->hide();
        } else if (b.otherCol) {
            // An otherCol of 0 means no second place. cmdDialTankAlarms, for example, moves from
            // column 4 (x 296) to column 3 (x 200).
            button->move(place(b.row, b.otherCol, panel()->width()).topLeft());
            if (b.otherCaptionString) button->setText(LoadResString(b.otherCaptionString));
        }
    }
    applyLocalFont();
    // Wrapping measures the text, so it comes after the captions and the font are final.
    for (QPushButton *button : std::as_const(m_buttons)) ButtonCaption::wrap(button);
}

void SetupMenu::Form_Activate()
{
    // The flag is not cleared here, so a parent menu activated next closes as well.
    if (m_context.bSetupBatchCommError()) unload();
}

void SetupMenu::buttonClick(const QString &control)
{
    for (const SetupMenuButton &b : m_table.buttons) {
        if (b.control != control) continue;
        switch (b.action) {
        case SetupMenuButton::Action::Close: unload(); break;
        case SetupMenuButton::Action::SubMenu: openSubMenu(b); break;
        case SetupMenuButton::Action::Read: readAndOpen(b); break;
        }
        return;
    }
}

void SetupMenu::openSubMenu(const SetupMenuButton &b) { openChild(b.target, false); }

void SetupMenu::readAndOpen(const SetupMenuButton &b)
{
    // A prepare function replaces the fixed reads and may change the model before the commands are
    // sent.
    const QStringList commands = b.prepare ? b.prepare(m_context.model()) : b.reads;
    switch (readBatch(commands)) {
    case BatchOutcome::Done:
        // The target is chosen only now, so that chooseTarget sees the model after the reads.
        openChild(b.chooseTarget ? b.chooseTarget(m_context.model()) : b.target, b.testsLoadComplete);
        break;
    case BatchOutcome::CommError:
        modModelessMsgBox::ModelessMsgBox(LoadResString(4895), 1, QStringLiteral("Ombrix")); // OK and Cancel
        unload();
        break;
    case BatchOutcome::Abandoned:
        m_context.clearRequestList();
        showAgain();
        break;
    }
}
