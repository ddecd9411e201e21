/*
 * Turns a tank count and an available area into picture rectangles, and a picture's size and a
 * tank's readings into a disc and a surface row. The functions keep no state; the arrangement
 * works in twips and the level in pixels.
 */
#include "TankPictureGeometry.h"
#include <algorithm>
#include <climits>
#include <cmath>

namespace TankPictureGeometry {

int RoundEven(double v)
{
    // NaN is the one value unequal to itself; it and values beyond int are caught because
    // converting them would be undefined.
    if (!(v == v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= double(INT_MAX)) return INT_MAX;
    if (r <= double(INT_MIN)) return INT_MIN;
    return int(r);
}

Grid GridFor(int n)
{
    if (n < 1 || n > 32) return {};
    if (n == 1) return {1, 1};
    if (n == 2) return {2, 1};
    if (n <= 4) return {2, 2};
    if (n <= 6) return {3, 2};
    if (n <= 8) return {4, 2};
    if (n == 9) return {3, 3};
    if (n <= 12) return {4, 3};
    return {4, 4};
}

Arrangement Arrange(int n, int page, int availableHeight, int availableWidth)
{
    Arrangement a;
    if (availableHeight <= 0 || availableWidth <= 0) return a;
    a.stopped = false;
    const Grid g = GridFor(n);
    const int cells = g.columns * g.rows;
    const int r = cells ? RoundEven(double(availableWidth) / g.columns) : 0;
    const int q = cells ? RoundEven(double(availableHeight) / g.rows) : 0;
    // Above 16 tanks the second page starts at index 16: with 20 tanks, cell k = 5 is picture 21
    // in column 1, row 1.
    const int first = (n > 16 && page != 1) ? 16 : 0;
    for (int k = 0; k < cells; ++k) {
        const int c = k % g.columns, w = k / g.columns;
        QRect t(kLeft + c * r, kTop + w * q, r, q);
        if (n == 1) t.setSize({availableWidth, availableHeight});
        if (n == 2) t.setHeight(availableHeight);
        a.placed.append({first + k, t});
    }
    if (n <= 16 || n > 32) // two pages leave the other page to the painting
        for (int i = cells; i < 32; ++i)
            a.hidden.append(i);
    return a;
}

Disc DiscFor(int w, int h, int tx, int ty)
{
    Disc s;
    if (tx <= 0 || ty <= 0) return s;
    s.widthPx = w / tx;
    s.heightPx = h / ty;
    // The disc gets 70 percent of the smaller side, leaving room for text: 6000 twips at 15 per
    // pixel give (6000 - 1800) / 15 = 280.
    const int dW = (w - RoundEven(w * 0.3)) / tx;
    const int dH = (h - RoundEven(h * 0.3)) / ty;
    s.d = std::max(0, std::min(dW, dH));
    return s;
}

double KnownCapacity(double capacity, double volume, double ullage, bool computerFormat)
{
    if (capacity >= 0 || computerFormat) return capacity < 0 ? -1 : capacity;
    return volume >= 0 && ullage >= 0 ? ullage + volume : -1;
}

int LevelY(int d, double capacity, double volume, double ullage, bool computerFormat)
{
    const int bottom = d + 15;
    // A missing capacity of a computer-format console puts the level below the disc.
    if (computerFormat && capacity < 0) return d + 16;
    capacity = KnownCapacity(capacity, volume, ullage, computerFormat);
    if (capacity <= 0 || !std::isfinite(capacity) || !std::isfinite(volume)) return bottom;
    // Rows grow downwards, so volume is taken off the bottom: d = 200, capacity 10000 and volume
    // 2500 give 215 - 50 = 165.
    const double y = bottom - volume / capacity * d;
    if (!(y == y)) return bottom;
    return std::clamp(RoundEven(std::clamp(y, -1e9, 1e9)), 14, d + 16);
}
}
