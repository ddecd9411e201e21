/*
 * Shows one tank in a modal window: a picture on the left, its values in a label on the right.
 * Open writes the tank number into the site window's Tag, Form_Load reads it back, and a
 * one-second timer then drives the refresh, the console requests and the flashing caption.
 * RefreshDetail picks text or drawing by the tank's graphics style. Closing and the chart button
 * hand control back through the two callbacks.
 */
#include "frmTankDetail.h"
#include "WindowPlacement.h"
#include "FixedWindow.h"
#include "ConsoleSetupModel.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "OleColor.h"
#include "RequestEngine.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankDetailDrawing.h"
#include "TankDetailText.h"
#include "TankPicture.h"
#include "TankPictureGeometry.h"
#include "TankSetupArrays.h"
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
const QString kInventory = QStringLiteral("i20100");
constexpr int kRequester = 10;
}

frmTankDetail::frmTankDetail(QWidget *siteWindow, RequestEngine &engine)
    : QDialog(nullptr), m_siteWindow(siteWindow), m_engine(engine)
{
    setObjectName(QStringLiteral("frmTankDetail"));
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::NoMinimise);
    setFont(QFont(QStringLiteral("Arial"), 9));
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96, dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // A twip is 1/1440 inch, so 96 dpi gives 15 twips per pixel and 144 dpi gives 10. The sizes
    // below are in twips and scale through these two values.
    m_tx = qMax(1, TankPictureGeometry::RoundEven(1440.0 / dpiX));
    m_ty = qMax(1, TankPictureGeometry::RoundEven(1440.0 / dpiY));
    // Integer division drops fractions: at 15 twips the picture is 4995 / 15 = 333 pixels wide.
    auto px = [this](int l, int t, int w, int h) { return QRect(l / m_tx, t / m_ty, w / m_tx, h / m_ty); };
    picTank = new TankPicture(0, this);
    picTank->setObjectName(QStringLiteral("picTank"));
    picTank->setGeometry(px(60, 60, 4995, 6195));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    // A point is 20 twips: 8.25 * 20 = 165, or 11 pixels at 15 twips. A pixel size keeps the text
    // in step with the scaled layout.
    courier.setPixelSize(qMax(1, TankPictureGeometry::RoundEven(8.25 * 20.0 / m_ty)));
    picTank->setFont(courier);
    cmdTankChart = new QPushButton(picTank);
    cmdTankChart->setObjectName(QStringLiteral("cmdTankChart"));
    cmdTankChart->setGeometry(px(2280, 5040, 2295, 675));
    cmdTankChart->hide();
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(px(8400, 6360, 975, 375));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(courier);
    Label1->setGeometry(px(5400, 360, 4000, 5895));
    connect(cmdClose, &QPushButton::clicked, this, &frmTankDetail::cmdClose_Click);
    connect(cmdTankChart, &QPushButton::clicked, this, &frmTankDetail::cmdTankChart_Click);
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmTankDetail::tmrOneSecond_Timer);
}

void frmTankDetail::Form_Load()
{
    setFixedSize(9600 / m_tx, 7200 / m_ty);
    SetPictureCharset();
    cmdTankChart->setText(LoadResString(1122));
    cmdClose->setText(LoadResString(1004));
    // A missing site window or a Tag that is not a number gives 0, which the later range checks
    // treat as no tank.
    nTankNumber = qint16(m_siteWindow ? m_siteWindow->property("Tag").toString().trimmed().toInt() : 0);
    setWindowTitle(QStringLiteral("Ombrix [ ") + CurrentSite().Label + QStringLiteral(" ] [ ") + LoadResString(3800)
                   + QStringLiteral(" ] "));
    lTickCount = 0;
    // Needs nTankNumber from above. Running it here fills the window at once, as the timer
    // refreshes only at tick 15.
    RefreshDetail();
    applyChartButtonRule();
    raise();
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    tmrOneSecond.start();
}

void frmTankDetail::applyChartButtonRule()
{
    // Hidden first, so any condition that fails below leaves it hidden.
    cmdTankChart->hide();
    if (nTankNumber < 1 || nTankNumber > 32) return;
    const QString type = CurrentSite().EquipmentType;
    const bool consoleType = type == QLatin1String("1") || type == QLatin1String("2") || type == QLatin1String("0");
    // The button needs one of the three equipment types, console software 25B or later and profile
    // 4.
    if (consoleType && TankDetailText::VersionAtLeast25B() && TankSetupArrays().TankProfile[std::size_t(nTankNumber)] == 4) {
        cmdTankChart->show();
        // The button stays visible but disabled while FiftyPointChartFormat is set.
        cmdTankChart->setEnabled(!consoleSetupModel().charts.FiftyPointChartFormat);
    }
}

void frmTankDetail::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The label takes what the picture leaves, less a small gap: at 15 twips 640 - 333 - 3 = 304
    // pixels. The lower bound of 0 prevents a negative width.
    Label1->resize(qMax(0, width() - picTank->width() - 50 / m_tx), Label1->height());
}

void frmTankDetail::tmrOneSecond_Timer()
{
    ++lTickCount;
    // The count is raised first, so the refresh falls on ticks 15, 30 and so on, while the caption
    // steps every second.
    if (lTickCount % 15 == 0) {
        RefreshDetail();
        // Comes after RefreshDetail, so a request added there is already queued.
        m_engine.sendNextRequest();
    }
    // The caption is inverted while alarms are active, restored when they clear.
    m_flash.step(!consoleSetupModel().liveAlarms.NoActiveAlarms);
}

void frmTankDetail::RefreshDetail()
{
    const bool valid = nTankNumber >= 1 && nTankNumber <= 32;
    // Index 0 is only a placeholder; each array access below is guarded by valid.
    const std::size_t i = valid ? std::size_t(nTankNumber) : 0;
    picTank->setBackColor(valid ? OleColor::toQColor(TankSetupArrays().TankColorBackground[i]) : QColor(Qt::white));
    if (valid) {
        // A style other than 1 or 2 leaves the label's text as it was.
        const int style = TankSetupArrays().TankGraphicsStyle[i];
        if (style == 1) FillStyle1Detail();
        else if (style == 2) DrawStyle2Detail();
    }
    picTank->update();
    if (!m_engine.state().bOtherWindowShown) {
        // The earlier request is removed before a new one is added, so repeated refreshes do not
        // pile up copies. Both steps are skipped while another window is shown.
        m_engine.removeRequests(kRequester, 3, kInventory);
        m_engine.addRequests(kRequester, kInventory);
    }
}

void frmTankDetail::FillStyle1Detail()
{
    const int mWidth = qMax(1, QFontMetrics(picTank->font()).horizontalAdvance(QLatin1Char('m')) * m_tx);
    // The label's length limit comes from the picture: 333 pixels * 15 = 4995 twips, and an "m" of
    // 105 twips gives 47 characters.
    const QString text = TankDetailText::Style1Detail(nTankNumber, picTank->width() * m_tx / mWidth);
    Label1->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmTankDetail::DrawStyle2Detail()
{
    // Draws into the picture's own image; the repaint follows from the update call in
    // RefreshDetail.
    TankDetailDrawing::DrawStyle2(picTank->image(), nTankNumber, m_tx, m_ty, picTank->font(), Qt::black);
    const QString text = TankDetailText::Style2Detail(nTankNumber);
    Label1->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmTankDetail::SetPictureCharset() { SiteSEtupADOR::SetSiteCharset(); }

void frmTankDetail::cmdClose_Click()
{
    // accept hides the dialog, but exec returns only after this handler, so the window still
    // exists when the callback runs.
    accept();
    if (drawSiteTanks) drawSiteTanks();
}

void frmTankDetail::cmdTankChart_Click()
{
    if (open50PointChart) open50PointChart(nTankNumber);
}

void frmTankDetail::Open(QWidget *siteWindow, RequestEngine &engine, int tank, std::function<void()> drawSiteTanks,
                         std::function<void(int)> open50PointChart)
{
    // Must precede Form_Load, which takes the tank number from this property.
    siteWindow->setProperty("Tag", QString::number(tank));
    frmTankDetail detail(siteWindow, engine);
    detail.drawSiteTanks = std::move(drawSiteTanks);
    detail.open50PointChart = std::move(open50PointChart);
    WindowPlacement::moveTo(&detail, WindowPlacement::framePosition(siteWindow));
    detail.Form_Load();
    // Blocks until the window closes; the dialog is a local object and is destroyed on return,
    // along with its timer.
    detail.exec();
}
