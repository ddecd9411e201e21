#pragma once
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The custom command editor: a grid of up to 50 commands, a text box laid over the cell being
// edited, Save and Close. Not modal; the terminal and the site manager both open it.
class frmCustomCommands : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 50;
    explicit frmCustomCommands(QWidget *parent = nullptr);
    // The program's one editor, shown without waiting (made when none is open; freed at its close).
    static frmCustomCommands *Open();

    QTableWidget *grdCommands = nullptr;
    QLineEdit *txtCommand = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    bool bCommandsChanged = false;
    bool bInputValid = true;
    bool bSkipCommandsInUse = false;
    int nLoadedRows = 0;
    QStringList EditedRows;
    int nNameMaxLength = 0;
    int nCommandMaxLength = 0;

    void LoadCommands();
    void NumberRows();
    void ReloadGrid();
    void ReadFieldSizes();
    void PlaceEditor();
    bool ValidateCommands();
    bool EditedCommandsInUse();
    bool IsSkippedRow(int row);
    void SaveCommands();
    void Save(); // cmdSave's click

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void commitEditor(int row, int column);
    void commitCurrent();
    QList<int> m_loadedNumbers; // Command_Number of each loaded grid row
    int m_editRow = -1, m_editColumn = -1;
};
