#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The getting-started window; closing it writes ShowIntro ("0" when the box is ticked).
class frmIntro : public QDialog {
    Q_OBJECT
public:
    explicit frmIntro(QWidget *parent = nullptr);
    // The steps text of the window.
    static QString stepsText();

protected:
    void done(int result) override;

private:
    QLabel *picGettingStarted;
    QLabel *lblTitle;
    QLabel *lblText;
    QCheckBox *chkNotAgain;
    QPushButton *cmdHelp;
    QPushButton *cmdClose;
};
