#pragma once
#include "CaptionFlash.h"
#include <QDialog>
#include <QTimer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RequestEngine;

// The delivery density window of the console reports window: a tank up to the site's tank count,
// the last or the next delivery and the density; Set queues the set command as requester 3, whose
// answer the reports window lists. The caption flashes while the console reports alarms.
class frmDensity : public QDialog {
    Q_OBJECT
public:
    frmDensity(QWidget *owner, RequestEngine &engine);

    void Form_Load();
    void cmdSet_Click();
    void cmdClose_Click();
    void tmrOneSecond_Timer();

    QComboBox *cboTank = nullptr;
    QRadioButton *optLastDelivery = nullptr, *optNextDelivery = nullptr;
    QLineEdit *txtDensity = nullptr;
    QPushButton *cmdSet = nullptr, *cmdClose = nullptr;
    QTimer tmrOneSecond;

    bool captionInverted() const { return m_flash.inverted(); }

    // Loads the window and shows it modally at (left, top), as the console reports window does.
    // Modal over `over`, its right edge and top lined up with that window's.
    static void Open(QWidget *over, RequestEngine &engine);

private:
    RequestEngine &m_engine;
    CaptionFlash m_flash{*this};
};
