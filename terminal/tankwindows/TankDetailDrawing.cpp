/*
 * Paints one tank as a circle into an image that the caller keeps. GeometryFor turns twips per
 * pixel into the circle's edges, FullVolume supplies the volume that counts as full, and RowOf
 * maps volumes and limits to pixel rows. DrawStyle2 uses all three, so the level and the limit
 * marks share one scale.
 */
#include "TankDetailDrawing.h"
#include "OleColor.h"
#include "SiteSetupRecord.h"
#include "TankPictureGeometry.h"
#include "TankPictureText.h"
#include "TankSetupArrays.h"
#include "decoders/InventoryDecoders.h"
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace G = TankPictureGeometry;

namespace {
// The pen-and-brush rectangle (x1, y1)-(x2, y2), right and bottom edges outside, outlined inside.
void gdiRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen, const QColor &brush)
{
    // Right and bottom are exclusive, so an empty or inverted box paints nothing; DrawStyle2
    // relies on this when the level lies below the circle.
    if (x2 - x1 <= 0 || y2 - y1 <= 0) return;
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), pen);
    // The inner fill leaves a one-pixel outline; a box two pixels wide or high stays entirely in
    // the pen colour.
    if (x2 - x1 > 2 && y2 - y1 > 2) p.fillRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2)), brush);
}
}

namespace TankDetailDrawing {

Geometry GeometryFor(int tx, int ty)
{
    // Zero twips per pixel would divide by zero below.
    tx = qMax(1, tx);
    ty = qMax(1, ty);
    Geometry g;
    const int w = 4875 / tx;
    g.H = 4875 / ty;
    g.L = 75 / tx;
    g.T = 300 / ty;
    g.R = g.L + w;
    g.B = g.T + g.H;
    g.C = G::RoundEven((g.R + g.L) / 2.0);
    return g;
}

int RowOf(const Geometry &g, double v, double f)
{
    if (f <= 0) return g.B;
    // Rows grow downwards, so volume is subtracted from the bottom: at 15 twips, 2000 of 10000
    // gives 345 - 0.2 * 325 = 280.
    return G::RoundEven(g.B - v / f * g.H);
}

double FullVolume(int t)
{
    const std::size_t i = std::size_t(t);
    const auto &v = decoders::tank::LiveTankValues();
    return G::KnownCapacity(TankSetupArrays().TankCapacity[i], v.Volume[i], v.Ullage[i], CurrentSite().IsComputerFormat);
}

void DrawStyle2(QImage &image, int t, int tx, int ty, const QFont &font, const QColor &foreColour)
{
    if (t < 1 || t > 32 || image.isNull()) return;
    const std::size_t i = std::size_t(t);
    const TankSetupArrayTable &a = TankSetupArrays();
    const Geometry g = GeometryFor(tx, ty);
    const double f = FullVolume(t);
    // A computer-format console's missing capacity: the level below the circle (an empty tank).
    const bool missing = CurrentSite().IsComputerFormat && a.TankCapacity[i] < 0;
    const int level = missing ? g.B + 1 : RowOf(g, decoders::tank::LiveTankValues().Volume[i], f);

    QPainter p(&image);
    p.save();
    const QFontMetrics fm(font);
    const int mTwips = qMax(1, G::RoundEven(double(fm.horizontalAdvance(QLatin1Char('m'))) * tx));
    // Both widths are in twips: 325 pixels * 15 = 4875, and an "m" of 105 twips leaves room for 46
    // characters.
    const QString label = TankPictureText::LabelLine(a.TankLabel[i], (tx * (g.R - g.L)) / mTwips);
    p.setFont(font);
    p.setPen(foreColour);
    p.drawText(QRect(g.L, 0, g.R - g.L, g.T), Qt::AlignHCenter | Qt::AlignTop, label);

    // Set after the label, which lies above the circle and would be clipped away. The boxes below
    // reach past the circle, so their side outlines are hidden and only the line at the level
    // shows.
    p.setClipRegion(QRegion(QRect(g.L, g.T, g.R - g.L, g.B - g.T), QRegion::Ellipse));
    const QColor levelColour = OleColor::toQColor(a.TankColorLevel[i]);
    gdiRectangle(p, g.L - 1, level, g.R + 1, g.B + 1, levelColour, OleColor::toQColor(a.TankColorFill[i]));
    gdiRectangle(p, g.L - 1, g.T - 1, g.R + 1, level, levelColour, OleColor::toQColor(a.TankColorEmpty[i]));
    p.fillRect(QRect(g.C, g.T, 1, g.B - g.T), levelColour);
    for (double limit : {a.TankMaxProduct[i], a.TankHighProduct[i], a.TankOverfillLimit[i], a.TankDeliveryLimit[i],
                         a.TankLowProduct[i]}) {
        if (limit < 0) continue; // not set: no mark, whatever the full volume
        const int y = RowOf(g, limit, f);
        p.fillRect(QRect(g.C - 5, y, 11, 3), levelColour);
    }
    p.restore();
}
}
