#pragma once
#include "CaptionFlash.h"
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;
class RequestEngine;
class TankPicture;

// One tank of the site at a large size, opened modally by a left click on an active tank: the
// picture (style 2: the round tank with its limit marks), the values beside it, and the tank's
// inventory asked of the console ("i20100", requester 10) at load and every 15 seconds.
class frmTankDetail : public QDialog {
    Q_OBJECT
public:
    frmTankDetail(QWidget *siteWindow, RequestEngine &engine);

    void Form_Load();
    void tmrOneSecond_Timer();
    void cmdClose_Click();
    void cmdTankChart_Click();

    TankPicture *picTank = nullptr;
    QPushButton *cmdTankChart = nullptr, *cmdClose = nullptr;
    QLabel *Label1 = nullptr;
    QTimer tmrOneSecond;

    int tankNumber() const { return nTankNumber; }
    qint32 tickCount() const { return lTickCount; }
    bool captionInverted() const { return m_flash.inverted(); }
    int twipsX() const { return m_tx; }
    int twipsY() const { return m_ty; }

    // Redraws the site window's tanks (cmdClose); opens the 50-point chart of a tank.
    std::function<void()> drawSiteTanks;
    std::function<void(int)> open50PointChart;

    // Opens the window for tank as the site window's left click does, modally, at its top left.
    static void Open(QWidget *siteWindow, RequestEngine &engine, int tank, std::function<void()> drawSiteTanks,
                     std::function<void(int)> open50PointChart);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void RefreshDetail();
    void DrawStyle2Detail();
    void FillStyle1Detail();
    void SetPictureCharset();
    void applyChartButtonRule();

    QWidget *m_siteWindow;
    RequestEngine &m_engine;
    qint16 nTankNumber = 0;
    qint32 lTickCount = 0;
    int m_tx = 15, m_ty = 15;
    CaptionFlash m_flash{*this};
};
