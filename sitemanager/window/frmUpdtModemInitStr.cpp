/*
 * Lets the user edit a list of command strings in memory and writes them to the settings store as
 * one joined string. Load() splits the stored string into rows and resets m_changed; adding,
 * moving and removing change the rows and set it. Nothing is written until Save() runs, from its
 * button or from closeEvent(). The constructor only builds the controls, so Load() must run before
 * the list shows the stored commands.
 */
#include "frmUpdtModemInitStr.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "ModemInitStrings.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "WindowDesign.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
QString T(int n) { return StringTable::text(n); }
using WindowDesign::button;
}

frmUpdtModemInitStr::frmUpdtModemInitStr(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmUpdtModemInitStr"));
    lstModemInitStrings = new QListWidget(this);
    lstModemInitStrings->setObjectName(QStringLiteral("lstModemInitStrings"));
    txtItem = new QLineEdit(this);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    LabelModemInitSTr = new QLabel(T(4832), this);
    LabelModemInitSTr->setObjectName(QStringLiteral("LabelModemInitSTr"));
    btnAdd = button("btnAdd", 4831, this);
    btnMoveUp = button("btnMoveUp", 4828, this);
    btnMoveDown = button("btnMoveDown", 4829, this);
    btnRemove = button("btnRemove", 4830, this);
    cmdHelp = button("cmdHelp", 1001, this);
    cmdSave = button("cmdSave", 1007, this);
    cmdClose = button("cmdClose", 1004, this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(btnMoveUp, 0, 0);
    grid->addWidget(btnMoveDown, 1, 0);
    grid->addWidget(btnRemove, 2, 0);
    grid->addWidget(lstModemInitStrings, 0, 1, 4, 3);
    grid->addWidget(LabelModemInitSTr, 4, 1, 1, 3);
    grid->addWidget(txtItem, 5, 1, 1, 3);
    grid->addWidget(btnAdd, 6, 1);
    grid->addWidget(cmdHelp, 7, 1);
    grid->addWidget(cmdSave, 7, 2);
    grid->addWidget(cmdClose, 7, 3);

    connect(btnAdd, &QPushButton::clicked, this, &frmUpdtModemInitStr::add);
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { move(1); });
    connect(btnRemove, &QPushButton::clicked, this, &frmUpdtModemInitStr::remove);
    connect(cmdSave, &QPushButton::clicked, this, &frmUpdtModemInitStr::Save);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { WindowDesign::sendHelpKey(this); });
}

void frmUpdtModemInitStr::Load()
{
    setWindowTitle(QStringLiteral("Ombrix [ ") + T(4740) + QStringLiteral(" ]"));
    lstModemInitStrings->clear();
    lstModemInitStrings->addItems(ModemInitStrings::Split(General::GetModemInitString()));
    // With no current row, the move and remove buttons ask for a selection until the user picks
    // one.
    lstModemInitStrings->setCurrentRow(-1);
    txtItem->clear();
    m_changed = false;
    show();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmUpdtModemInitStr::Save()
{
    // Rows are collected from top to bottom, so the order on screen is the order handed to Join().
    QStringList commands;
    for (int i = 0; i < lstModemInitStrings->count(); ++i)
        commands << lstModemInitStrings->item(i)->text();
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ModemInitString1.10"),
                               ModemInitStrings::Join(commands));
}

// True means that nothing is selected and the user has already been told, so callers just return.
// The current row alone is not enough: a list can have a current item that is not selected.
bool frmUpdtModemInitStr::needSelection() const
{
    if (lstModemInitStrings->currentRow() >= 0 && lstModemInitStrings->currentItem()
        && lstModemInitStrings->currentItem()->isSelected())
        return false;
    modModelessMsgBox::ModelessMsgBox(T(4747), 0, T(1006));
    return true;
}

void frmUpdtModemInitStr::add()
{
    if (txtItem->text().isEmpty()) {
        modModelessMsgBox::ModelessMsgBox(T(4746), 0, T(1006));
        return;
    }
    lstModemInitStrings->addItem(txtItem->text());
    txtItem->clear();
    m_changed = true;
}

// Swaps the texts of two neighbouring rows and lets the selection follow the moved text. With rows
// A, B, C and row 1 current, step -1 gives B, A, C with row 0 current. At either end nothing
// happens and m_changed is left alone.
void frmUpdtModemInitStr::move(int step)
{
    if (needSelection())
        return;
    const int i = lstModemInitStrings->currentRow(), j = i + step;
    if (j < 0 || j >= lstModemInitStrings->count())
        return;
    const QString a = lstModemInitStrings->item(i)->text();
    lstModemInitStrings->item(i)->setText(lstModemInitStrings->item(j)->text());
    lstModemInitStrings->item(j)->setText(a);
    lstModemInitStrings->setCurrentRow(j);
    m_changed = true;
}

void frmUpdtModemInitStr::remove()
{
    if (needSelection())
        return;
    const int i = lstModemInitStrings->currentRow();
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete lstModemInitStrings->takeItem(i);
    // Row i now holds the command that followed. Removing row 1 of 3 selects the former row 2;
    // removing the last row leaves no current row.
    if (i < lstModemInitStrings->count())
        lstModemInitStrings->setCurrentRow(i);
    else
        lstModemInitStrings->setCurrentRow(-1);
    m_changed = true;
}

void frmUpdtModemInitStr::closeEvent(QCloseEvent *event)
{
    // Close and the close box ask; the program's end closes without asking.
    if (m_changed && !QCoreApplication::closingDown()
        && modModelessMsgBox::ModelessMsgBox(T(4748), 4, T(1007)) != modModelessMsgBox::vbNo)
        Save();
    // The close cannot be cancelled: the question above only decides about saving, and any answer
    // but vbNo saves.
    event->accept();
}
