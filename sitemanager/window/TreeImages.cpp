/*
 * Paints the tree's icons in code and keeps them in one list that is built on the first request
 * and shared by later callers, so the application object must exist before that request.
 */
#include "TreeImages.h"
#include <QPainter>
#include <QPixmap>

namespace {
QIcon draw(bool group, const QColor &mark, bool calibration)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(group ? QColor(240, 200, 90) : QColor(120, 170, 220));
    if (group)
        p.drawRect(1, 4, 13, 10);
    else
        p.drawEllipse(2, 2, 11, 11);
    // A default-constructed QColor is invalid, so a plain image gets no dot.
    if (mark.isValid()) {
        p.setBrush(mark);
        p.drawEllipse(9, 9, 6, 6);
    }
    if (calibration) {
        p.setBrush(QColor(40, 160, 60));
        p.drawRect(0, 0, 5, 5);
    }
    return QIcon(pm);
}
}

namespace TreeImages {
const QList<QIcon> &imlIcons()
{
    static const QList<QIcon> icons = [] {
        const QColor none, warning(250, 200, 0), alarm(220, 30, 30);
        QList<QIcon> l;
        for (const QColor &c : {none, warning, alarm})
            l << draw(true, c, false);
        for (const QColor &c : {none, warning, alarm})
            l << draw(false, c, false);
        // Both passes paint the same three pictures, so images 7 to 9 look like 10 to 12.
        for (int i = 0; i < 2; ++i)
            for (const QColor &c : {none, warning, alarm})
                l << draw(false, c, true);
        return l;
    }();
    return icons;
}

QIcon image(int number)
{
    // Image 4 is list entry 3; 0 and 13 fall outside.
    return number >= 1 && number <= imlIcons().size() ? imlIcons().at(number - 1) : QIcon();
}
}
