#pragma once
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

// The 24 keys of the front panel in the order of their pictures, and the pictures themselves:
// imlButtons (key k up is picture 2k - 1, pressed 2k) and imlIcons (the four lamp colours).
namespace FrontPanelKeys {
struct Key {
    const char *control; // picAlarm, pic5, ...
    const char *legend;  // the key face, lines split by '\n'
    const char *code;    // the front-panel code sent
    bool right;          // right-hand block (digit keys), else left-hand block
    int row, column;     // 1-based place in the block
};
const QList<Key> &Keys();
// The key of a control name; nullptr when none.
const Key *KeyOf(const QString &control);

// Places in twips: the key inside its block frame, or on the window for picBlank1, which stands
// on the window itself at its block's place.
QRect KeyPlace(const Key &key);
inline constexpr int kKeyWidth = 815, kKeyHeight = 800;
QRect LeftBlockPlace();
QRect RightBlockPlace();

// imlButtons: 48 pictures of 50 x 49 pixels, 1-based index.
QPixmap ButtonPicture(int index);
// imlIcons: 4 lamp pictures of 30 x 30 pixels, 1-based index (1 grey, 2 green, 3 yellow, 4 red).
QPixmap LampPicture(int index);
}
