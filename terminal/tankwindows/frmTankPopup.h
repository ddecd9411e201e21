#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

// The small text window of one tank's current values, opened modally by a right click on an
// active tank. It reads the tank number from the site window's "Tag" property at every rebuild
// and rebuilds its text every second; it never talks to the console.
class frmTankPopup : public QDialog {
    Q_OBJECT
public:
    explicit frmTankPopup(QWidget *siteWindow);

    void Form_Load();
    void tmrOneSecond_Timer();

    QLabel *lblTankDetails = nullptr;
    QPushButton *cmdClose = nullptr;
    QTimer tmrOneSecond;

    // Opens the pop-up for tank as the site window's right click does: writes the Tag, places it
    // at the site window's top right corner and shows it modally.
    static void Open(QWidget *siteWindow, int tank);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillTankDetails(int tank);
    void SetLabelCharset();
    int tagTank() const;

    QWidget *m_siteWindow;
    QPoint m_topRight; // where the opener places the window's top right corner
};
