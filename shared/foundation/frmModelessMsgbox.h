#pragma once
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>

class QLabel;
class QPushButton;

// The suite's message box: one new instance per message, not modal; its parent window is
// disabled while it is open. Lengths are the design twips at 15 twips a pixel.
class frmModelessMsgbox : public QDialog {
    Q_OBJECT
public:
    explicit frmModelessMsgbox(QWidget *owner = nullptr);
    ~frmModelessMsgbox() override;

    QString Prompt;
    QString Title;
    int Style = 0;
    QPointer<QWidget> ParentForm;
    int Result = -1;
    QList<QPushButton *> Buttons;
    int ButtonMargin = 0;
    int ButtonWidth = 0;
    bool ParentWasEnabled = true;

    // Controls.
    QLabel *picIcon = nullptr;
    QLabel *lblMsg = nullptr;
    QList<QPushButton *> cmdButton; // element 0 from the design; 1 and 2 made as needed
    QMap<QString, QIcon> ImageList1;

    void ShowIt();
    void AddButton(QPushButton *button, const QString &caption, bool isDefault, bool isCancel, int resultCode);
    void ArrangeButtons();
    // The button that answers Esc, or null.
    QPushButton *cancelButton() const;

    // The boxes shown and not yet answered and unloaded, oldest first.
    static QList<frmModelessMsgbox *> openBoxes();

signals:
    void answered(int result);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void cmdButton_Click(QPushButton *button);
    QPushButton *buttonElement(int index);
};
