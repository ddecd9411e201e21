#pragma once
#include <QString>

// The texts of one tank picture, built afresh from the current site (CurrentSite), its tank set-up
// arrays and the live tank values: the text panel of graphics style 1, and the label and the value
// block of graphics style 2. Lines are joined with CR LF. A tank number outside 1..32 gives "".
namespace TankPictureText {

// The tank-count classes that choose the amount of text (and the grid of the pictures).
enum class CountClass { None, One, Two, ThreeFour, FiveSix, SevenEight, Nine, TenTwelve, ThirteenUp };
CountClass ClassOf(int tankCount);

// The marker the site window puts into a live value before the console has reported it.
inline constexpr double kNotReported = -1;

// The label without leading and trailing blanks, cut to maxChars characters (no cut when negative).
QString LabelLine(const QString &label, int maxChars);
// The caption padded with blanks (or cut) to the column, then the formatted value.
QString ValueLine(const QString &caption, int column, const QString &value);

// The text panel of graphics style 1; labelChars is how many widths of "m" fit across the picture.
QString Style1Text(int tank, int labelChars);
// The value block of graphics style 2 ("" for a tank count outside 1..32).
QString Style2Values(int tank);
}
