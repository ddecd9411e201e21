#pragma once
#include <QColor>
#include <QtGlobal>

// Colour values as the database keeps them: 0x00BBGGRR (red in the low byte), or, with the high bit
// set, the index of a system colour in the low bits, which takes its colour from the application's
// palette.
namespace OleColor {
QColor toQColor(qint32 value);
// The stored form of a plain colour (its alpha dropped).
qint32 fromQColor(const QColor &colour);
}
