/*
 * Converts between twips and pixels by the vertical logical resolution of the widget's screen, or
 * of the primary screen without one.
 */
#include "Twips.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {
double perPixel(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// At 15 twips per pixel, 100 twips give 7 pixels, and fromPixels turns these into 105: a round
// trip is not exact.
int toPixels(int twips, const QWidget *w) { return int(std::lround(twips / perPixel(w))); }
QSize toPixels(const QSize &twips, const QWidget *w) { return {toPixels(twips.width(), w), toPixels(twips.height(), w)}; }
int fromPixels(int pixels, const QWidget *w) { return int(std::lround(pixels * perPixel(w))); }
}
