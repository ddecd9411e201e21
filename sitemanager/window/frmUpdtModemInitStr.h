#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Edits the system-wide modem initialisation string (System\ModemInitString1.10) as a list of
// single commands: add at the end, move up and down, remove; Save joins them back.
class frmUpdtModemInitStr : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdtModemInitStr(QWidget *parent = nullptr);

    void Load();
    void Save();
    bool changed() const { return m_changed; }

    QListWidget *lstModemInitStrings;
    QLineEdit *txtItem;
    QLabel *LabelModemInitSTr;
    QPushButton *btnAdd, *btnMoveUp, *btnMoveDown, *btnRemove, *cmdHelp, *cmdSave, *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void add();
    void move(int step);
    void remove();
    bool needSelection() const;
    bool m_changed = false;
};
