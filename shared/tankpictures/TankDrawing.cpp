// The contents of one tank picture: the text panel (style 1) and the round tank (style 2).
#include "OleColor.h"
#include "SiteSetupRecord.h"
#include "TankPictureGeometry.h"
#include "TankPictureText.h"
#include "TankPicturesWidget.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace G = TankPictureGeometry;

namespace {
// A rectangle as the platform's pen-and-brush rectangle draws it: (x1, y1) to (x2, y2) with the
// right and bottom edges outside, its outline one pixel of the pen inside the bounds.
void gdiRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen, const QColor &brush)
{
    // Bounds without width or height draw nothing, which is how a completely full or completely
    // empty tank loses one of its two bands.
    if (x2 - x1 <= 0 || y2 - y1 <= 0) return;
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), pen);
    // At two pixels or fewer there is no room inside the outline, so the pen colour fills the
    // whole rectangle.
    if (x2 - x1 > 2 && y2 - y1 > 2)
        p.fillRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2)), brush);
}
}

// Each line centred in the rectangle, the block from its top, no wrapping, clipped to it.
void TankPicturesWidget::drawLines(QPainter &p, const QRect &rect, const QString &text) const
{
    if (rect.isEmpty() || text.isEmpty()) return;
    const QFontMetrics fm(m_font);
    p.save();
    p.setClipRect(rect);
    p.setFont(m_font);
    // Text is placed by its baseline, so the first baseline lies one ascent below the top.
    int y = rect.top() + fm.ascent();
    for (QStringView line : QStringView(text).split(QStringLiteral("\r\n"))) {
        if (y - fm.ascent() > rect.bottom()) break;
        if (!line.isEmpty()) {
            const QString s = line.toString();
            // A line wider than the rectangle gets a negative offset and overhangs both sides,
            // where the clip cuts it.
            p.drawText(rect.left() + (rect.width() - fm.horizontalAdvance(s)) / 2, y, s);
        }
        y += fm.lineSpacing();
    }
    p.restore();
}

void TankPicturesWidget::DrawTankStyle1(int t)
{
    if (t < 1 || t > 32) return;
    // Tank numbers start at 1: the picture sits at t - 1, while the set-up arrays are indexed by t
    // itself.
    TankPicture *pic = picTank[std::size_t(t - 1)];
    QImage &img = pic->image();
    if (img.isNull()) return;
    const int widthPx = pic->width(), heightPx = pic->height();
    const QString text = TankPictureText::Style1Text(t, widthPx / m_mWidth);
    QPainter p(&img);
    p.setPen(OleColor::toQColor(TankSetupArrays().TankColorText[std::size_t(t)]));
    drawLines(p, QRect(0, 0, widthPx, heightPx), text);
}

void TankPicturesWidget::DrawTankStyle2(int t)
{
    if (t < 1 || t > 32) return;
    TankPicture *pic = picTank[std::size_t(t - 1)];
    QImage &img = pic->image();
    if (img.isNull()) return;
    const TankSetupArrayTable &a = TankSetupArrays();
    const auto &live = decoders::tank::LiveTankValues();
    const std::size_t i = std::size_t(t);
    const SiteSetupRecord &site = CurrentSite();
    // The pixel sizes go back to twips because DiscFor takes twips.
    const G::Disc g = G::DiscFor(pic->width() * m_tx, pic->height() * m_ty, m_tx, m_ty);
    const int d = g.d;
    const int levelY = G::LevelY(d, a.TankCapacity[i], live.Volume[i], live.Ullage[i], site.IsComputerFormat);

    QPainter p(&img);
    const QColor level = OleColor::toQColor(a.TankColorLevel[i]);
    if (d > 0) {
        p.save();
        p.setClipRegion(QRegion(QRect(5, 15, d, d), QRegion::Ellipse));
        // The clip turns two stacked rectangles into a disc. They reach one pixel past its box, so
        // their outer outlines are clipped away and the edges meeting at levelY remain as the
        // surface line. With d = 200 the box covers rows 15 to 214; levelY 14 gives a full disc
        // and 216 an empty one.
        gdiRectangle(p, 4, levelY, d + 6, d + 16, level, OleColor::toQColor(a.TankColorFill[i]));
        gdiRectangle(p, 4, 14, d + 6, levelY, level, OleColor::toQColor(a.TankColorEmpty[i]));
        p.restore();
    }
    if (site.TankCount > 32) return;

    p.setPen(OleColor::toQColor(a.TankColorText[i]));
    // The twips cancel out: d = 140 and an "m" of 7 pixels at 15 twips give 2100 / 105 = 20 label
    // characters.
    const int c = G::RoundEven(double(m_tx) * d) / qMax(1, m_mWidth * m_tx);
    drawLines(p, QRect(5, 0, d, 15), TankPictureText::LabelLine(a.TankLabel[i], c));

    const int n = site.TankCount;
    if (n < 1) return;
    // One tank has its values to the right of the disc; with more tanks they go below it.
    const QPoint topLeft = n == 1 ? QPoint(d + 6, 15) : n == 2 ? QPoint(5, d + 15) : QPoint(5, d + 16);
    drawLines(p, QRect(topLeft, QPoint(g.widthPx - 1, g.heightPx - 1)), TankPictureText::Style2Values(t));
}
