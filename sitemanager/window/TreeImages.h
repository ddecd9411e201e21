#pragma once
#include <QIcon>
#include <QList>

// The twelve images of the tree (imlIcons): 1-3 groups and the root (plain, warning, alarm),
// 4-6 sites and the defaults node, 7-12 sites with a calibration-level mark.
namespace TreeImages {
const QList<QIcon> &imlIcons();
QIcon image(int number); // 1-based; a null icon outside 1..12
}
