/*
 * Owns the 32 tank pictures and the paging frame and keeps them fitted to the site window.
 * Arranging measures the window, asks the geometry functions for places in twips and converts
 * these to pixels; painting then clears each shown picture and draws it in its tank's style.
 * Arranging has to come first, because clearing sizes a picture's image from its widget. Moving
 * the slider runs both steps for the new page.
 */
#include "TankPicturesWidget.h"
#include "OleColor.h"
#include "SiteSetupRecord.h"
#include "TankPictureGeometry.h"
#include "TankSetupArrays.h"
#include <QFontMetrics>
#include <QGroupBox>
#include <QSlider>
#include <QStatusBar>

namespace G = TankPictureGeometry;

TankPicturesWidget::TankPicturesWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TankPictures"));
    setAttribute(Qt::WA_NoSystemBackground);
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // There are 1440 twips to an inch: 96 dots per inch give 15 twips per pixel, 120 give 12.
    const int t = qMax(1, G::RoundEven(1440.0 / dpi));
    for (int i = 0; i < 32; ++i) {
        auto *p = new TankPicture(i, this);
        p->setTwips(QRect(G::kDesignLeft, G::kDesignTop, 1800, 1500));
        p->setVisible(i == 0);
        connect(p, &TankPicture::pressed, this, &TankPicturesWidget::picTankMouseDown);
        picTank[std::size_t(i)] = p;
    }
    FrameTanksPaging = new QGroupBox(QStringLiteral("Tanks 1 To 16"), this);
    FrameTanksPaging->setObjectName(QStringLiteral("FrameTanksPaging"));
    QFont frameFont(QStringLiteral("Arial"));
    frameFont.setStyleHint(QFont::SansSerif);
    frameFont.setPointSize(9);
    frameFont.setBold(true);
    FrameTanksPaging->setFont(frameFont);
    FrameTanksPaging->hide();
    TanksSlider = new QSlider(Qt::Horizontal, FrameTanksPaging);
    TanksSlider->setObjectName(QStringLiteral("TanksSlider"));
    TanksSlider->setRange(1, 2);
    TanksSlider->setPageStep(1);
    TanksSlider->setTickPosition(QSlider::TicksBelow);
    // Connected after setRange, which moves the value from 0 to 1 and would otherwise run the
    // handler during construction.
    connect(TanksSlider, &QSlider::valueChanged, this, &TankPicturesWidget::TanksSlider_Change);
    // Comes last because it sets the font on the pictures and places the frame and the slider,
    // which must exist by then.
    setTwipsPerPixel(t, t);
}

void TankPicturesWidget::setTwipsPerPixel(int tx, int ty)
{
    m_tx = qMax(1, tx);
    m_ty = qMax(1, ty);
    // "Courier New" 8.25 points at the screen's resolution.
    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    // A point is 20 twips, so 8.25 points are 165 twips, or 11 pixels at 15 twips per pixel.
    m_font.setPixelSize(qMax(1, G::RoundEven(8.25 * 20.0 / m_ty)));
    m_mWidth = qMax(1, QFontMetrics(m_font).horizontalAdvance(QLatin1Char('m')));
    for (TankPicture *p : picTank)
        p->setFont(m_font);
    place(FrameTanksPaging, QRect(120, 5160, 1695, 975));
    // The slider is a child of the frame, so its place is relative to the frame and not to the
    // window.
    TanksSlider->setGeometry(120 / m_tx, 480 / m_ty, 1455 / m_tx, 375 / m_ty);
}

TankWindowMetrics TankPicturesWidget::measure() const
{
    if (m_metrics) return m_metrics();
    const QWidget *w = window();
    TankWindowMetrics m;
    // Zero height while minimised makes Arrange report stopped, and the pictures keep their
    // places.
    m.innerHeight = w->isMinimized() ? 0 : w->height() * m_ty;
    m.outerWidth = w->frameGeometry().width() * m_tx;
    if (const auto *bar = w->findChild<QStatusBar *>(QStringLiteral("staVorn")); bar && !bar->isHidden())
        m.statusBarHeight = bar->height() * m_ty;
    if (const auto *close = w->findChild<QWidget *>(QStringLiteral("cmdClose")); close && close->isVisibleTo(w))
        m.buttonRowHeight = close->height() * m_ty;
    return m;
}

QPoint TankPicturesWidget::origin() const
{
    return isWindow() ? QPoint() : mapTo(window(), QPoint());
}

void TankPicturesWidget::place(QWidget *w, const QRect &t) const
{
    // The edges are rounded, not the size, so neighbours meet without a gap: at 15 twips per pixel
    // a picture from 1920 to 2923 ends at pixel 195, where the next one begins.
    const int x0 = G::RoundEven(double(t.left()) / m_tx), y0 = G::RoundEven(double(t.top()) / m_ty);
    const int x1 = G::RoundEven((double(t.left()) + t.width()) / m_tx);
    const int y1 = G::RoundEven((double(t.top()) + t.height()) / m_ty);
    w->setGeometry(QRect(QPoint(x0, y0) - origin(), QSize(qMax(0, x1 - x0), qMax(0, y1 - y0))));
}

void TankPicturesWidget::ArrangeTankPictures()
{
    const TankWindowMetrics m = measure();
    // The first picture's stored place serves as the margin. The first arrangement therefore
    // subtracts the design place (2040, 120) and later ones (1920, 200).
    const QRect first = picTank[0]->twips();
    const int h = m.innerHeight - m.statusBarHeight - m.buttonRowHeight - first.top();
    const int w = m.outerWidth - first.left() - G::kRightMargin;
    const G::Arrangement a = G::Arrange(CurrentSite().TankCount, TanksSlider->value(), h, w);
    if (a.stopped) return;
    // Needed on the second page too, where picture 0 is not among the placed ones but still
    // supplies the margin next time.
    picTank[0]->setTwips(QRect(G::kLeft, G::kTop, first.width(), first.height()));
    for (const G::PlacedPicture &c : a.placed) {
        TankPicture *p = picTank[std::size_t(c.index)];
        p->setTwips(c.twips);
        place(p, c.twips);
        p->show();
    }
    for (int i : a.hidden)
        picTank[std::size_t(i)]->hide();
}

void TankPicturesWidget::ShowTankPagingFrame()
{
    place(FrameTanksPaging, QRect(120, 5160, 1695, 975));
    FrameTanksPaging->setVisible(CurrentSite().TankCount > 16);
}

void TankPicturesWidget::TanksSlider_Change()
{
    const int n = CurrentSite().TankCount;
    FrameTanksPaging->setTitle(TanksSlider->value() == 2 ? QStringLiteral("Tanks 17 To %1").arg(n)
                                                          : QStringLiteral("Tanks 1 To 16"));
    if (n > 0) {
        // Arranging must precede drawing, or the images would be cleared at the old picture sizes.
        ArrangeTankPictures();
        DrawTanks();
        update();
    }
}

void TankPicturesWidget::DrawTanks()
{
    if (!window()->isVisible()) return;
    const int n = CurrentSite().TankCount;
    if (n <= 16) {
        for (int t = 1; t <= n; ++t)
            paintPicture(t);
        return;
    }
    const bool firstPage = TanksSlider->value() == 1;
    // Arrange hides nothing for 17 to 32 tanks, so the other page is hidden here. The shown page
    // paints its 16 positions in full: 20 tanks on page 2 still paint 17 to 32.
    const int hideFrom = firstPage ? 17 : 1, paintFrom = firstPage ? 1 : 17;
    for (int t = hideFrom; t < hideFrom + 16; ++t) {
        TankPicture *p = picTank[std::size_t(t - 1)];
        p->hide();
        p->Cls();
    }
    for (int t = paintFrom; t < paintFrom + 16; ++t)
        paintPicture(t);
}

void TankPicturesWidget::paintPicture(int t)
{
    TankPicture *p = picTank[std::size_t(t - 1)];
    const TankSetupArrayTable &a = TankSetupArrays();
    p->show();
    // This also clears the kept drawing, so it has to come before the contents.
    p->setBackColor(OleColor::toQColor(a.TankColorBackground[std::size_t(t)]));
    // With any other flag or style the picture shows its background alone.
    if (a.TankActiveFlag[std::size_t(t)] == 2) {
        if (a.TankGraphicsStyle[std::size_t(t)] == 1)
            DrawTankStyle1(t);
        else if (a.TankGraphicsStyle[std::size_t(t)] == 2)
            DrawTankStyle2(t);
    }
    // Drawing into the image does not repaint the widget by itself, so a paint event is requested.
    p->update();
}
