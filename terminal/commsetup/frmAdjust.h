#pragma once
#include <QDialog>
#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class frmTankGraphics;

// Sends a manual reconciliation adjustment of one tank, for a day or a shift, as one console
// command of the console reports requester; the reply shows in the console reports window.
class frmAdjust : public QDialog {
    Q_OBJECT
public:
    explicit frmAdjust(frmTankGraphics &siteWindow, QWidget *parent = nullptr);

    void Form_Load();
    void UpdateShiftOptions();
    void cmdSet_Click();
    // The command Set queues now.
    QString command() const;

    QGroupBox *fraPeriod = nullptr, *fraShift = nullptr;
    QRadioButton *optDaily = nullptr, *optShift = nullptr, *optPrevious = nullptr, *optCurrent = nullptr;
    QLabel *lblTank = nullptr, *lblTankValue = nullptr, *lblMonth = nullptr, *lblMonthValue = nullptr;
    QLabel *lblDay = nullptr, *lblDayValue = nullptr, *lblAdjustment = nullptr;
    QSpinBox *udTank = nullptr, *udMonth = nullptr, *udDay = nullptr;
    QLineEdit *txtAdjustmentValue = nullptr;
    QPushButton *cmdSet = nullptr, *cmdClose = nullptr, *cmdHelp = nullptr;
    QTimer tmrOneSecond;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void txtAdjustmentValue_Change();
    void tmrOneSecond_Timer();
    bool typeC() const;

    frmTankGraphics &m_site;
    bool m_flashOn = false;
};

// The console reports window's adjust button: the window placed with its right edge and top on
// those of the reports window, shown modally.
void showAdjustWindow(frmTankGraphics &siteWindow, QWidget *reportsWindow);
