#pragma once
#include <QString>

// The text of the tank pop-up: the tank's label, then its values and limits in a column of 15
// characters, joined with CR LF. A tank number outside 1..32 gives "".
namespace TankPopupText {
QString FillTankDetails(int tank);
}
