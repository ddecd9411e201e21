#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// Window measures in twips (1440 to the inch) at the resolution of the screen a window is on.
namespace Twips {
double perPixel(const QWidget *w); // twips per pixel; 15 at 96 dots per inch
int toPixels(int twips, const QWidget *w);
QSize toPixels(const QSize &twips, const QWidget *w);
int fromPixels(int pixels, const QWidget *w);
}
