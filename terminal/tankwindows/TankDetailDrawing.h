#pragma once
#include <QFont>
#include <QImage>

// The round tank of the detail window, drawn into the picture's kept image: the label above the
// circle, product and empty space split at the level, the centre line and the limit marks.
namespace TankDetailDrawing {

struct Geometry {
    int L = 0, T = 0, R = 0, B = 0, C = 0, H = 0;
};
// The circle at tx, ty twips per pixel (at 15: L 5, T 20, R 330, B 345, C 168).
Geometry GeometryFor(int tx, int ty);
// The row of a volume or limit v for the tank's full volume; f <= 0 puts it at the bottom.
int RowOf(const Geometry &g, double v, double f);
// The full volume of a tank: its capacity, else volume + ullage while the capacity is not reported.
double FullVolume(int tank);

void DrawStyle2(QImage &image, int tank, int tx, int ty, const QFont &font, const QColor &foreColour);
}
