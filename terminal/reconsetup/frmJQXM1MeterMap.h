#pragma once
#include "SetupScreen.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

// The console's meter map: fueling position, meter and tank of each entry, edited cell by cell
// through an editor laid over the current cell.
class frmJQXM1MeterMap : public SetupScreen {
    Q_OBJECT
public:
    explicit frmJQXM1MeterMap(SetupContext &context);

    static constexpr int kRows = 1295; // entry rows below the header
    QTableWidget *grdMeterMap;
    QLineEdit *txtMeterMapInput;
    QComboBox *cboTank;
    QPushButton *cmdClear;

    void cmdClear_Click();
    // Makes (row, col) current: the old cell's editor is committed, the new cell's placed.
    void moveTo(int row, int col);
    int currentRow() const { return m_row; }
    int currentCol() const { return m_col; }

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTankList();
    void FillMeterGrid();
    void PlaceCellEditor();
    void CommitCellEditor();
    void enterCell();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    int m_row = 0, m_col = 0;
    bool m_moving = false;
};
