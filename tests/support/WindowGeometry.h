#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// What a person would see wrong in a shown window: a visible control reaching outside the window,
// or a button whose caption (each of its lines) is wider than the button less its margins.
namespace WindowGeometry {
QStringList faults(const QWidget *window);
// The window as drawn, saved as a PNG under `path`; false when it cannot be written.
bool save(QWidget *window, const QString &path);
}
