#pragma once
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>

class QLabel;
class QPushButton;

// The suite's message box: one new instance per message, not modal; its parent window is held
// until the answer: disabled, not activated, and every close of it refused, from the program or
// the window manager (as a disabled window cannot be closed). Lengths are the design twips at 15 twips a pixel.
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
    // Answers as its button of that code does (a stop of the program answers this way).
    void answer(int resultCode);

    // The boxes shown and not yet answered and unloaded, oldest first.
    static QList<frmModelessMsgbox *> openBoxes();

signals:
    void answered(int result);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdButton_Click(QPushButton *button);
    void holdParent(bool held);
    QPushButton *buttonElement(int index);
    QList<QPointer<QObject>> m_held; // the parent form and its window while the box holds them
};
