/*
 * Holds the front panel's key table and works out from it where each key sits and how it looks; it
 * also draws the lamps. The order of the table matters, because ButtonPicture numbers its pictures
 * by it, two for each key.
 */
#include "FrontPanelKeys.h"
#include <QFont>
#include <QPainter>

namespace FrontPanelKeys {
const QList<Key> &Keys()
{
    // The alarm key has to stay first, since ButtonPicture paints entry 0 red. Rows run from 1 to
    // 4 and columns from 1 to 3, and KeyPlace indexes its arrays with them unchecked.
    static const QList<Key> keys{
        {"picAlarm", "ALARM\nTEST", "0@115", false, 1, 1},   {"picBlank1", "", "0@122", false, 1, 2},
        {"picMode", "MODE", "0@116", false, 1, 3},           {"picBlank2", "", "0@123", false, 2, 1},
        {"picBackup", "BACKUP", "0@118", false, 2, 2},       {"picFunc", "FUNCTION", "0@110", false, 2, 3},
        {"picPrint", "PRINT", "0@114", false, 3, 1},         {"picChange", "CHANGE", "0@117", false, 3, 2},
        {"picStep", "STEP", "0@111", false, 3, 3},           {"picFeed", "PAPER\nFEED", "0@119", false, 4, 1},
        {"picEnter", "ENTER", "0@113", false, 4, 2},         {"picTank", "TANK\nSENSOR", "0@112", false, 4, 3},
        {"pic1", "1\nQZ.", "0@149", true, 1, 1},             {"pic2", "2\nABC", "0@150", true, 1, 2},
        {"pic3", "3\nDEF", "0@151", true, 1, 3},             {"pic4", "4\nGHI", "0@152", true, 2, 1},
        {"pic5", "5\nJKL", "0@153", true, 2, 2},             {"pic6", "6\nMNO", "0@154", true, 2, 3},
        {"pic7", "7\nPRS", "0@155", true, 3, 1},             {"pic8", "8\nTUV", "0@156", true, 3, 2},
        {"pic9", "9\nWXY", "0@157", true, 3, 3},             {"picPlus", "\xE2\x86\x90\n+/-", "0@121", true, 4, 1},
        {"pic0", "0\n\xE2\x96\xA1 - ,", "0@148", true, 4, 2}, {"picPeriod", "\xE2\x86\x92\n.", "0@120", true, 4, 3},
    };
    return keys;
}

// The pointer leads into the static table, so it stays valid and must not be deleted; an unknown
// name gives null.
const Key *KeyOf(const QString &control)
{
    for (const Key &k : Keys())
        if (control == QLatin1String(k.control)) return &k;
    return nullptr;
}

QRect LeftBlockPlace() { return QRect(2400, 1560, 3135, 3975); }
QRect RightBlockPlace() { return QRect(5760, 1560, 3135, 3975); }

QRect KeyPlace(const Key &key)
{
    static const int xs[] = {240, 1200, 2160}, ys[] = {240, 1200, 2160, 3120};
    // This key has a place of its own; its row and column would otherwise give 1200, 240.
    if (QLatin1String(key.control) == QLatin1String("picBlank1")) return QRect(3600, 1800, kKeyWidth, kKeyHeight);
    return QRect(xs[key.column - 1], ys[key.row - 1], kKeyWidth, kKeyHeight);
}

QPixmap ButtonPicture(int index)
{
    // Pictures 1 and 2 belong to entry 0, 3 and 4 to entry 1, and so on to 48; even numbers are
    // the pressed look.
    const int k = (index - 1) / 2;
    const bool down = index % 2 == 0;
    QPixmap pm(50, 49);
    if (k < 0 || k >= Keys().size()) return pm;
    const Key &key = Keys().at(k);
    const QColor face = k == 0 ? QColor(200, 30, 30) : QColor(192, 192, 192);
    pm.fill(face);
    QPainter p(&pm);
    // The bevel: light top-left and dark bottom-right when up, the other way round when pressed.
    const QColor light = face.lighter(150), dark = face.darker(200);
    p.setPen(down ? dark : light);
    p.drawLine(0, 0, 49, 0);
    p.drawLine(0, 0, 0, 48);
    p.setPen(down ? light : dark);
    p.drawLine(0, 48, 49, 48);
    p.drawLine(49, 0, 49, 48);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    // The legend moves one pixel right and down when pressed, in step with the reversed bevel.
    p.drawText(QRect(down ? 3 : 2, down ? 3 : 2, 46, 45), Qt::AlignCenter, QString::fromUtf8(key.legend));
    return pm;
}

QPixmap LampPicture(int index)
{
    static const QColor colours[] = {QColor(128, 128, 128), QColor(0, 200, 0), QColor(255, 220, 0), QColor(230, 0, 0)};
    QPixmap pm(30, 30);
    pm.fill(Qt::transparent);
    // Numbers outside 1 to 4 give a fully transparent picture.
    if (index < 1 || index > 4) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colours[index - 1]);
    // With the one-pixel pen the outline spans 1 to 29, so the 30-pixel picture does not clip it.
    p.drawEllipse(QRectF(1.5, 1.5, 27, 27));
    return pm;
}
}
