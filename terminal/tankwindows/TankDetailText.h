#pragma once
#include <QString>

// The text of the tank detail window: values, limits and set-up values in a column of 27
// characters, joined with CR LF. Style 1 starts with the label (cut to labelChars) between empty
// lines; style 2 leaves the label to the drawing. A tank number outside 1..32 gives "".
namespace TankDetailText {
QString Style1Detail(int tank, int labelChars);
QString Style2Detail(int tank);
// The console software is "25B" or later (on copies of the texts).
bool VersionAtLeast25B();
}
