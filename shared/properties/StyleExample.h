#pragma once
#include <QFont>
#include <QImage>
#include <QSize>

// The example picture of one tank on the graphics page: style 1 a text panel, style 2 the round
// tank three-quarters full. Measures are twips turned into pixels at 15 twips a pixel.
namespace StyleExample {
struct Colours {
    qint32 fill, empty, level, text, back;
};
constexpr int kTwipsPerPixel = 15;
// `listPosition` 0 text only, 1 round tank; any other draws the background only.
QImage Draw(QSize size, const QFont &font, int listPosition, int tank, const Colours &colours);
// The label cut to as many characters as "m" fits times into `width`.
QString FitLabel(const QString &label, const QFont &font, int width);
// The round tank's box and level line, in pixels.
QRect CircleBox();
int LevelLineY();
}
