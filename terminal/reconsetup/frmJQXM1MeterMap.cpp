/*
 * Edits the map of fueling position, meter and tank in a grid whose own editing is off: a line
 * edit or, in the tank column, a combo box is laid over the current cell. m_row and m_col name the
 * cell the editor belongs to. Clicks, the grid's own cell changes and the arrow keys lead to
 * moveTo, which writes the editor back, changes the cell and opens the editor for the new one.
 * FillMeterGrid loads the rows from the model, and BuildSaveBatch turns the cells into set
 * commands.
 */
#include "frmJQXM1MeterMap.h"
#include "ConsoleSetupModel.h"
#include "ReconSetupRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>

frmJQXM1MeterMap::frmJQXM1MeterMap(SetupContext &context) : SetupScreen(context, 5228, "frmJQXM1MeterMap")
{
    grdMeterMap = new QTableWidget(kRows, 3, panel());
    grdMeterMap->setObjectName(QStringLiteral("grdMeterMap"));
    grdMeterMap->setGeometry(16, 8, 400, 220);
    grdMeterMap->setHorizontalHeaderLabels({QStringLiteral("FUEL POS"), QStringLiteral(" METER NUMBER "),
                                            QStringLiteral(" TANK NUMBER")});
    grdMeterMap->verticalHeader()->hide();
    grdMeterMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMeterMap->setSelectionMode(QAbstractItemView::SingleSelection);
    // A child of the viewport, since visualRect gives the cell's place in viewport coordinates.
    txtMeterMapInput = new QLineEdit(grdMeterMap->viewport());
    txtMeterMapInput->setObjectName(QStringLiteral("txtMeterMapInput"));
    txtMeterMapInput->setMaxLength(2);
    txtMeterMapInput->hide();
    txtMeterMapInput->installEventFilter(this);
    cboTank = new QComboBox(grdMeterMap->viewport());
    cboTank->setObjectName(QStringLiteral("cboTank"));
    cboTank->hide();
    cboTank->installEventFilter(this);
    swallowTypedKeys(cboTank);
    cmdClear = new QPushButton(QStringLiteral("CLEAR"), panel());
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setGeometry(430, 8, 90, 30);
    connect(cmdClear, &QPushButton::clicked, this, &frmJQXM1MeterMap::cmdClear_Click);
    // activated comes only from a choice by the user, so the setCurrentIndex calls in this class
    // do not mark the screen as changed.
    connect(cboTank, &QComboBox::activated, this, [this] { markChanged(); });
    // A click enters its cell; on the cell being edited it leaves the entry as it is.
    connect(grdMeterMap, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // After a fill the current cell shows no editor; a click on it opens one here, as the grid
        // reports no cell change.
        if (r != m_row || c != m_col) moveTo(r, c);
        else if (!txtMeterMapInput->isVisible() && !cboTank->isVisible()) enterCell();
    });
    // The grid's own keys leave and enter cells too: the editor follows the current cell.
    connect(grdMeterMap, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        // The call from moveTo's own setCurrentCell ends here, because m_row and m_col already
        // hold the new cell.
        if (r >= 0 && c >= 0 && (r != m_row || c != m_col)) moveTo(r, c);
    });
}

QString frmJQXM1MeterMap::cell(int row, int col) const
{
    // A cell that was never set has no item and reads the same as a blank one.
    const QTableWidgetItem *i = grdMeterMap->item(row, col);
    return i ? i->text() : QString();
}

void frmJQXM1MeterMap::setCell(int row, int col, const QString &text)
{
    auto *i = new QTableWidgetItem(text);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes the one it replaces, so an item pointer
    // must not be kept across this call.
    grdMeterMap->setItem(row, col, i);
}

bool frmJQXM1MeterMap::LoadScreen()
{
    cmdClear->setText(LoadResString(5234));
    FillTankList();
    return true;
}

void frmJQXM1MeterMap::FillTankList()
{
    std::array<bool, 7> enabled{};
    const auto &flags = m_context.model().tankSetup.TankMeterDataEnabled;
    for (size_t t = 1; t <= 6; ++t) enabled[t] = flags[t] != 0;
    cboTank->clear();
    cboTank->addItems(ReconSetupRules::tankList(enabled));
    cboTank->setCurrentIndex(-1);
}

void frmJQXM1MeterMap::FillScreen() { FillMeterGrid(); }

void frmJQXM1MeterMap::FillMeterGrid()
{
    // Hidden editors are not written back, so an entry still open is dropped and cannot land in
    // the new rows.
    txtMeterMapInput->hide();
    cboTank->hide();
    // Removes the items but keeps the headings and the row count. Without it, rows past the end of
    // a shorter map would show old entries.
    grdMeterMap->clearContents();
    const QList<ReconSetupRules::MeterRow> rows = ReconSetupRules::meterRows(m_context.model().jqxm1, kRows);
    for (int r = 0; r < rows.size(); ++r) {
        setCell(r, 0, rows.at(r).fuelPos);
        setCell(r, 1, rows.at(r).meter);
        setCell(r, 2, rows.at(r).tank);
    }
    // Set before setCurrentCell, so that the cell change handler sees no difference and opens no
    // editor.
    m_row = 0;
    m_col = 0;
    grdMeterMap->setCurrentCell(0, 0);
    PlaceCellEditor();
}

void frmJQXM1MeterMap::PlaceCellEditor()
{
    const QRect r = grdMeterMap->visualRect(grdMeterMap->model()->index(m_row, m_col));
    if (m_col == 2) {
        // The combo keeps its own height, which may differ from the row's; the line edit fills the
        // cell exactly.
        cboTank->setGeometry(r.left(), r.top(), r.width(), cboTank->sizeHint().height());
        const int i = cboTank->findText(cell(m_row, m_col));
        if (!cell(m_row, m_col).isEmpty() && i >= 0) cboTank->setCurrentIndex(i);
        if (cboTank->isEnabled() && cboTank->isVisible()) cboTank->setFocus();
    } else {
        txtMeterMapInput->setGeometry(r);
        txtMeterMapInput->setMaxLength(2);
        txtMeterMapInput->setText(cell(m_row, m_col));
        if (txtMeterMapInput->isEnabled() && txtMeterMapInput->isVisible()) txtMeterMapInput->setFocus();
    }
}

// Writes the visible editor's trimmed text to the cell at m_row and m_col. With neither editor
// visible the grid stays as it is, so a caller can run this at any time before m_row and m_col
// change.
void frmJQXM1MeterMap::CommitCellEditor()
{
    if (txtMeterMapInput->isVisible()) {
        setCell(m_row, m_col, txtMeterMapInput->text().trimmed());
        txtMeterMapInput->clear();
    } else if (cboTank->isVisible()) {
        setCell(m_row, m_col, cboTank->currentText().trimmed());
        cboTank->setCurrentIndex(0);
    }
}

void frmJQXM1MeterMap::enterCell()
{
    if (m_col == 2) {
        cboTank->setEnabled(true);
        cboTank->show();
    } else {
        txtMeterMapInput->setEnabled(true);
        txtMeterMapInput->show();
        txtMeterMapInput->setCursorPosition(0);
    }
    PlaceCellEditor();
    // Needed again after PlaceCellEditor, whose setText moves the cursor to the end. With the
    // cursor at 0, Left leaves the cell at the first press.
    if (m_col != 2) txtMeterMapInput->setCursorPosition(0);
}

void frmJQXM1MeterMap::moveTo(int row, int col)
{
    // One move at a time: hiding the focused editor must not move the cell again.
    if (m_moving || row < 0 || row >= kRows || col < 0 || col > 2) return;
    // Put back on leaving the function, so the next move is let through.
    const QScopedValueRollback<bool> moving(m_moving, true);
    // Comes before the new row and column are stored, or the old entry would be written to the new
    // cell.
    CommitCellEditor();
    txtMeterMapInput->hide();
    cboTank->hide();
    m_row = row;
    m_col = col;
    // May scroll the grid, so it comes before enterCell, which places the editor by the cell's
    // position on screen.
    grdMeterMap->setCurrentCell(row, col);
    enterCell();
}

void frmJQXM1MeterMap::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    // Text in an open editor is not in the grid yet; without this the cell being edited would be
    // saved with its former value.
    CommitCellEditor();
    QList<ReconSetupRules::MeterRow> rows;
    // Takes in the blank rows too; meterSetCommands passes over those with an empty cell.
    for (int r = 0; r < kRows; ++r) rows.append({cell(r, 0), cell(r, 1), cell(r, 2)});
    setCommands = ReconSetupRules::meterSetCommands(rows);
    readBack = {QStringLiteral("I7B100")};
}

void frmJQXM1MeterMap::cmdClear_Click()
{
    if (modModelessMsgBox::ModelessMsgBox(LoadResString(5235), 1) != modModelessMsgBox::vbOK) return;
    fill();
    // Writes "0" and not a blank, since a row with an empty cell gets no command. A row of 3, 1, 2
    // is thus sent as "S7B100 3 1 3 1 0".
    for (int r = 0; r < kRows; ++r)
        if (!cell(r, 2).isEmpty()) setCell(r, 2, QStringLiteral("0"));
    // An editor left visible would be written back by BuildSaveBatch and could replace a zero just
    // set.
    txtMeterMapInput->hide();
    cboTank->hide();
    Save();
}

bool frmJQXM1MeterMap::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != txtMeterMapInput && watched != cboTank))
        return SetupScreen::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == cboTank) {
        // Only Left is taken from the combo, and it leads to the meter column. Up and Down are not
        // used to change rows here.
        if (key->key() == Qt::Key_Left) {
            moveTo(m_row, m_col - 1);
            return true;
        }
        return SetupScreen::eventFilter(watched, event);
    }
    switch (key->key()) {
    case Qt::Key_Up:
        // In the first row Up does nothing but is still consumed, as is Down in the last row.
        if (m_row >= 1) moveTo(m_row - 1, m_col);
        return true;
    case Qt::Key_Down:
        if (m_row < kRows - 1) moveTo(m_row + 1, m_col);
        return true;
    case Qt::Key_Left:
        // With the cursor inside the text, Left first moves the cursor; only at position 0 does it
        // leave the cell. Right does the same at the end of the text.
        if (txtMeterMapInput->cursorPosition() == 0 && m_col > 0) {
            moveTo(m_row, m_col - 1);
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (txtMeterMapInput->cursorPosition() == txtMeterMapInput->text().size() && m_col < 2) {
            moveTo(m_row, m_col + 1);
            return true;
        }
        return false;
    case Qt::Key_Backspace:
    // Returning false lets the line edit do the deleting itself.
    case Qt::Key_Delete: markChanged(); return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false; // focus keys, not typed characters
    default: break;
    }
    const QString t = key->text();
    // Keys without text, such as Shift alone, go on to the line edit and mark nothing as changed.
    if (t.isEmpty()) return false;
    // Returning true swallows the character, so a letter neither reaches the field nor marks the
    // screen as changed.
    if (!ReconSetupRules::meterKeyAccepted(t.at(0))) return true;
    markChanged();
    return false;
}
