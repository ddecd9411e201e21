#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// The console's answer to a command, line by line; OK closes it.
class frmResults : public QDialog {
    Q_OBJECT
public:
    explicit frmResults(QWidget *owner);
    // Adds the text to lstResults split at each carriage return (the last piece too) and leaves
    // the text empty.
    void FillList(QString &text);
    void cmdOK_Click() { accept(); }

    QListWidget *lstResults = nullptr;
    QPushButton *cmdOK = nullptr;
};
