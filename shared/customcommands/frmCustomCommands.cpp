/*
 * Edits the stored custom commands in a grid whose cells are read-only: one line edit is laid over
 * the current cell and takes the typing. Moving to another cell first writes the text back to the
 * cell it came from, then places the editor anew. Edited rows are remembered by the number in
 * their first column and translated to the Command_Numbers kept from loading. Saving commits the
 * editor, validates the grid, asks about queued commands, writes the rows and loads the grid
 * again.
 */
#include "frmCustomCommands.h"
#include "CustomCommandRules.h"
#include "CustomCommandStore.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Raises each letter that begins the text or follows a non-letter: "CUSTOM-command 2b" gives
// "Custom-Command 2B".
QString properCase(const QString &text)
{
    QString out = text.toLower();
    for (int i = 0; i < out.size(); ++i)
        if (out[i].isLetter() && (i == 0 || !out[i - 1].isLetter()))
            out[i] = out[i].toUpper();
    return out;
}
}

frmCustomCommands::frmCustomCommands(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCustomCommands"));
    setWindowTitle(LoadResString(4551));
    grdCommands = new QTableWidget(kRows, 3, this);
    grdCommands->setObjectName(QStringLiteral("grdCommands"));
    QStringList header = LoadResString(4550).split(QLatin1Char('|'));
    // The header text may hold fewer or more than three parts; it is padded here and cut below to
    // fit the columns.
    while (header.size() < 3)
        header << QString();
    grdCommands->setHorizontalHeaderLabels(header.mid(0, 3));
    grdCommands->verticalHeader()->hide();
    grdCommands->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCommands->horizontalHeader()->setStretchLastSection(true);
    // A child of the viewport, so that the rectangle from visualRect() fits it without conversion.
    txtCommand = new QLineEdit(grdCommands->viewport());
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->hide();
    txtCommand->installEventFilter(this);
    cmdHelp = new QPushButton(LoadResString(1001), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdSave = new QPushButton(LoadResString(1007), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(LoadResString(1004), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdCommands);
    layout->addLayout(buttons);
    resize(640, 480);

    // The grid has already moved when this signal arrives, so the cell being edited is known only
    // from m_editRow and m_editColumn. The commit must come before they are overwritten, or the
    // text would land in the new cell.
    connect(grdCommands, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        commitCurrent();
        m_editRow = row;
        m_editColumn = column;
        PlaceEditor();
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmCustomCommands::Save);
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        commitCurrent();
        close();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        // The help number travels as a property of the window, and a made-up F1 press asks for
        // help. sendEvent() delivers at once, so the event may live on the stack.
        setProperty("HelpContextID", 31);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &f1);
    });

    NumberRows();
    LoadCommands();
    ReadFieldSizes();
    if (General::UseLocalFont) General::ApplyLocalFont(this);
}

frmCustomCommands *frmCustomCommands::Open()
{
    // The pointer turns null when the closed window is deleted, and the next call builds a new
    // one. While the window is open it is brought to the front with its unsaved edits intact.
    static QPointer<frmCustomCommands> editor;
    if (!editor) {
        editor = new frmCustomCommands;
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

QString frmCustomCommands::cell(int row, int column) const
{
    // A cell that was never set, or was cleared, has no item and reads as empty.
    const QTableWidgetItem *item = grdCommands->item(row, column);
    return item ? item->text() : QString();
}

void frmCustomCommands::setCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The grid takes ownership of the new item and deletes the one it replaces.
    grdCommands->setItem(row, column, item);
}

void frmCustomCommands::NumberRows()
{
    for (int r = 0; r < kRows; ++r)
        setCell(r, 0, QString::number(r + 1));
}

void frmCustomCommands::LoadCommands()
{
    nLoadedRows = 0;
    m_loadedNumbers.clear();
    const auto rows = CustomCommandStore::LoadRows(kRows);
    // After a failed query no row counts as loaded, and the grid keeps only what it already
    // showed.
    if (rows) {
        for (const auto &row : *rows) {
            setCell(nLoadedRows, 0, QString::number(nLoadedRows + 1));
            setCell(nLoadedRows, 1, row.Name);
            setCell(nLoadedRows, 2, row.Command);
            m_loadedNumbers << row.Number;
            ++nLoadedRows;
        }
    }
    m_editRow = -1;
    // With signals on, this move would run the commit and placing of the cell-change handler in
    // the middle of loading. They are blocked, and the edit position is set by hand instead.
    const QSignalBlocker block(grdCommands);
    grdCommands->setCurrentCell(0, 1);
    m_editRow = 0;
    m_editColumn = 1;
    PlaceEditor();
    bCommandsChanged = false;
}

void frmCustomCommands::ReloadGrid()
{
    // A hidden editor and row -1 each make commitEditor() return at once, so no old text can get
    // into the grid while it is refilled.
    txtCommand->hide();
    m_editRow = -1;
    grdCommands->clearContents();
    LoadCommands();
    // Clearing removed the numbers too, and loading restores them only for the rows it fills.
    NumberRows();
    EditedRows.clear();
}

void frmCustomCommands::ReadFieldSizes()
{
    CustomCommandStore::FieldSizes(nNameMaxLength, nCommandMaxLength);
    // The editor was placed before the sizes were known; placing it again applies the right
    // maximum length.
    PlaceEditor();
}

void frmCustomCommands::PlaceEditor()
{
    const int row = m_editRow, column = m_editColumn;
    // Row -1 means that no cell is being edited, and column 0 holds the row number, which is not
    // editable.
    if (row < 0 || column <= 0) {
        txtCommand->hide();
        return;
    }
    if (cell(row, 0).isEmpty())
        setCell(row, 0, QString::number(row + 1));
    const QRect r = grdCommands->visualRect(grdCommands->model()->index(row, column));
    txtCommand->setGeometry(r);
    const int max = column == 1 ? nNameMaxLength : nCommandMaxLength;
    // 32767 is the usual limit of a QLineEdit, taken when the table gives no size.
    txtCommand->setMaxLength(max > 0 ? max : 32767);
    txtCommand->setText(cell(row, column));
    // The tag keeps the text as it was placed, so that commitEditor() can tell an edit from a mere
    // visit.
    txtCommand->setProperty("tag", cell(row, column));
    txtCommand->setCursorPosition(0);
    txtCommand->show();
    txtCommand->setFocus();
}

void frmCustomCommands::commitEditor(int row, int column)
{
    // Since a commit hides the editor, a second one does nothing: the Close button commits, and
    // closeEvent() can do so again.
    if (row < 0 || column <= 0 || !txtCommand->isVisible())
        return;
    const QString text = txtCommand->text().trimmed();
    setCell(row, column, text);
    // Both sides are trimmed, so blanks added at the ends do not count as an edit.
    if (text != txtCommand->property("tag").toString().trimmed()) {
        EditedRows << cell(row, 0).trimmed();
        bCommandsChanged = true;
    }
    txtCommand->hide();
}

void frmCustomCommands::commitCurrent() { commitEditor(m_editRow, m_editColumn); }

bool frmCustomCommands::ValidateCommands()
{
    QStringList names, commands;
    for (int r = 0; r < kRows; ++r) {
        names << cell(r, 1);
        commands << cell(r, 2);
    }
    const auto p = CustomCommandRules::Validate(names, commands);
    bInputValid = p.stringNumber == 0;
    if (!bInputValid) {
        modModelessMsgBox::ModelessMsgBox(LoadResString(p.stringNumber), 0, QStringLiteral("Ombrix"));
        // Moving the current cell brings the editor along through currentCellChanged.
        if (p.row >= 0)
            grdCommands->setCurrentCell(p.row, p.column);
    }
    return bInputValid;
}

// Command_Number of an edited row: the row it was loaded from, else its own number cell.
static QList<int> numbersOf(const QStringList &edited, const QList<int> &loaded)
{
    QList<int> numbers;
    for (const QString &e : edited) {
        const int position = e.toInt();
        // With loaded numbers 4, 9 and 12, position 2 gives 9, while position 5 lies past them and
        // stands for 5 itself.
        numbers << (position >= 1 && position <= loaded.size() ? loaded[position - 1] : position);
    }
    return numbers;
}

bool frmCustomCommands::EditedCommandsInUse()
{
    return CustomCommandStore::AnyInPollingQueue(numbersOf(EditedRows, m_loadedNumbers));
}

bool frmCustomCommands::IsSkippedRow(int row)
{
    if (!bSkipCommandsInUse)
        return false;
    const QString number = cell(row, 0).trimmed();
    // Only edited rows are held back; the others would be written with the texts they were loaded
    // with.
    if (!EditedRows.contains(number))
        return false;
    return CustomCommandStore::AnyInPollingQueue(numbersOf({number}, m_loadedNumbers));
}

void frmCustomCommands::SaveCommands()
{
    int lastNamed = -1;
    for (int r = 0; r < kRows; ++r)
        if (!cell(r, 1).trimmed().isEmpty())
            lastNamed = r;
    for (int r = 0; r < kRows; ++r) {
        const QString name = cell(r, 1).trimmed(), command = cell(r, 2).trimmed();
        const bool loaded = r < nLoadedRows;
        // Blank rows above the last named one are written too: with 3 rows loaded and the last
        // name at index 6, indexes 0 to 6 are written and the rest passed over. A loaded row that
        // was emptied is stored blank, not deleted.
        if (!(loaded || (lastNamed >= 0 && r <= lastNamed) || (!name.isEmpty() && !command.isEmpty())))
            continue;
        if (IsSkippedRow(r))
            continue;
        // A loaded row goes back to the row it came from, whatever its number.
        const int number = loaded ? m_loadedNumbers[r] : CustomCommandStore::FreeNumber(cell(r, 0).trimmed().toInt());
        // Written before the next turn of the loop, so that FreeNumber() counts this row when it
        // looks for the next number.
        CustomCommandStore::WriteRow(number, name, command);
    }
    bCommandsChanged = false;
}

void frmCustomCommands::Save()
{
    // An answer given at an earlier save must not hold back rows in this one.
    bSkipCommandsInUse = false;
    commitCurrent();
    // The commit hid the editor; it is put back so that typing can go on if validation stops the
    // save.
    PlaceEditor();
    if (!ValidateCommands())
        return;
    if (bCommandsChanged && EditedCommandsInUse()) {
        const int answer = modModelessMsgBox::ModelessMsgBox(LoadResString(4552), 1 | 16, properCase(LoadResString(3200)));
        // Cancel does not stop the save. It leaves out the edited rows whose data type is queued,
        // and the reload below then shows their stored texts again.
        bSkipCommandsInUse = answer == modModelessMsgBox::vbCancel;
    }
    SaveCommands();
    EditedRows.clear();
    // Loading again gives newly written rows their Command_Numbers, so a second save updates them
    // instead of adding more.
    ReloadGrid();
}

void frmCustomCommands::closeEvent(QCloseEvent *event)
{
    commitCurrent();
    if (bCommandsChanged) {
        const int answer = modModelessMsgBox::ModelessMsgBox(LoadResString(849), 4 | 32, LoadResString(850));
        if (answer == modModelessMsgBox::vbYes) {
            Save();
            // A save refused by validation keeps the window open, with the edits still in the
            // grid. An answer other than Yes closes without saving.
            if (!bInputValid) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
}

bool frmCustomCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != txtCommand || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString typed = key->text();
    if (typed.size() == 1 && CustomCommandRules::IsDroppedChar(typed[0]))
        return true;
    const int row = m_editRow, column = m_editColumn;
    switch (key->key()) {
    case Qt::Key_Up:
        // Up and Down are consumed even at the first and last row, so the line edit never gets
        // them.
        if (row >= 1)
            grdCommands->setCurrentCell(row - 1, column);
        return true;
    case Qt::Key_Down:
        if (row < kRows - 1)
            grdCommands->setCurrentCell(row + 1, column);
        return true;
    case Qt::Key_Left:
        // Left leaves the cell only from the start of the text and does not enter the number
        // column; elsewhere the line edit moves its own cursor.
        if (txtCommand->cursorPosition() == 0 && column > 1) {
            grdCommands->setCurrentCell(row, column - 1);
            return true;
        }
        break;
    case Qt::Key_Right:
        // The editor opens with its cursor at the start, so in a filled cell Right first walks
        // through the text before it changes the column.
        if (txtCommand->cursorPosition() == txtCommand->text().size() && column < 2) {
            grdCommands->setCurrentCell(row, column + 1);
            return true;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}
