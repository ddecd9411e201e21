/*
 * Paints the sample tank picture into an image from the tank's label, its current values and the
 * given colours. Position 0 writes centred lines of text. Position 1 writes the label and values
 * first and then paints the round tank over them, clipped to a circle. The circle's box and the
 * level line come from the same constants, which are twips and pass through px before use.
 */
#include "StyleExample.h"
#include "OleColor.h"
#include "PropertiesTables.h"
#include "TankSetupArrays.h"
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace StyleExample {
namespace {
constexpr int L = 75, T = 300, W = 2250, H = 2250;
int px(int twips) { return twips / kTwipsPerPixel; }
}

QString FitLabel(const QString &label, const QFont &font, int width)
{
    // A wide letter is the measure, so the cut is cautious: at 10 pixels for "m", a width of 150
    // keeps 15 characters. A font that reports no width gives an empty label instead of a division
    // by zero.
    const int m = QFontMetrics(font).horizontalAdvance(QLatin1Char('m'));
    return label.trimmed().left(m > 0 ? width / m : 0);
}

// The corners are (5, 20) and (155, 170). QRect counts both corner points in, so the box is 151
// pixels wide and high.
QRect CircleBox() { return QRect(QPoint(px(L), px(T)), QPoint(px(L + W), px(T + H))); }

// The bottom is 170 and three quarters of 150 are 112.5, so 57.5 is rounded to 58.
int LevelLineY() { return int(std::lround(px(T + H) - 0.75 * px(H))); }

QImage Draw(QSize size, const QFont &font, int listPosition, int tank, const Colours &colours)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(OleColor::toQColor(colours.back));
    if (listPosition != 0 && listPosition != 1) return image;
    QPainter p(&image);
    p.setFont(font);
    p.setPen(OleColor::toQColor(colours.text));
    const QString label = TankSetupArrays().TankLabel[tank];
    const int pw = size.width(), ph = size.height();
    if (listPosition == 0) {
        // The empty string leaves a blank line between the label and the values.
        const QStringList lines = QStringList{FitLabel(label, font, pw), QString()} + PropertiesTables::PreviewValueLines(tank, false);
        p.drawText(QRect(0, 0, pw, ph), Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
        return image;
    }
    p.drawText(QRect(QPoint(px(L), 0), QPoint(px(L + W), px(T))), Qt::AlignCenter, FitLabel(label, font, px(W)));
    const QRect values(QPoint(px(W - 3 * L), px(T + (8 * H) / 10)), QPoint(pw, ph));
    p.drawText(values, Qt::AlignCenter, PropertiesTables::PreviewValueLines(tank, true).join(QLatin1Char('\n')));
    // The circle covers any text inside it.
    p.save();
    QPainterPath clip;
    clip.addEllipse(QRectF(CircleBox()));
    p.setClipPath(clip);
    const int y = LevelLineY();
    const QRect box = CircleBox();
    // Fill covers y 58 and below, empty ends at 57, so they meet without a gap. Both reach a pixel
    // past the box and leave the round edge to the clip.
    p.fillRect(QRect(QPoint(box.left() - 1, y), QPoint(box.right() + 1, box.bottom() + 1)), OleColor::toQColor(colours.fill));
    p.fillRect(QRect(QPoint(box.left() - 1, box.top() - 1), QPoint(box.right() + 1, y - 1)), OleColor::toQColor(colours.empty));
    p.setPen(QPen(OleColor::toQColor(colours.level), 1));
    p.drawLine(box.left() - 1, y, box.right() + 1, y);
    p.restore();
    return image;
}
}
