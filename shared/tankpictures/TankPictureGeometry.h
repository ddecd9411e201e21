#pragma once
#include <QList>
#include <QRect>

// Where the tank pictures go and how a round tank is sized: plain arithmetic in twips and pixels,
// no widgets. Sizes are int (a large window does not overflow).
namespace TankPictureGeometry {

// Nearest whole number, halves to the even neighbour (3340.5 gives 3340).
int RoundEven(double v);

// Where the first picture sits after every arrangement, and its designed place before the first.
inline constexpr int kLeft = 1920, kTop = 200, kDesignLeft = 2040, kDesignTop = 120;
// What the available width leaves to the right of the pictures.
inline constexpr int kRightMargin = 400;

// The grid of a tank count: columns and rows (0 and 0 for a count of 0 or above 32).
struct Grid {
    int columns = 0, rows = 0;
};
Grid GridFor(int tankCount);

struct PlacedPicture {
    int index;    // picture index 0..31 (tank number - 1)
    QRect twips;  // Left, Top, Width, Height in window twips
};
struct Arrangement {
    bool stopped = true;       // the area is empty: nothing moves, shows or hides
    QList<PlacedPicture> placed; // made visible at these places
    QList<int> hidden;         // picture indexes made invisible
};
// The arrangement for an available height and width (twips), the tank count and the page (1 or 2;
// used above 16 tanks).
Arrangement Arrange(int tankCount, int page, int availableHeight, int availableWidth);

// The round tank of a picture W x H twips at tx, ty twips per pixel.
struct Disc {
    int widthPx = 0, heightPx = 0; // the picture in pixels
    int d = 0;                     // the disc's diameter; its box is (5, 15) - (d + 5, d + 15)
};
Disc DiscFor(int widthTwips, int heightTwips, int tx, int ty);

// The size a tank's level is measured against: its capacity when set (0 or more); without one,
// ullage + volume when both were reported, except on a console that answers in computer format,
// whose missing capacity stays missing; else -1 (unknown).
double KnownCapacity(double capacity, double volume, double ullage, bool computerFormat);
// The row of the product surface, measured against KnownCapacity; without a known size it lies on
// the bottom edge of the disc (an empty tank), and below the disc for a computer-format console
// without a capacity. Kept within (14, d + 16) so that a level far outside the disc draws as a
// full or an empty tank.
int LevelY(int d, double capacity, double volume, double ullage, bool computerFormat);
}
