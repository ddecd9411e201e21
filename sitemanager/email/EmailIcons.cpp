/*
 * Paints the small letter icons at run time, so no image files are needed, and hands them out by a
 * number that starts at 1. The list is built on the first request and shared from then on.
 */
#include "EmailIcons.h"
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace {
// Each picture is a filled shape of its own colour with a letter, 16 x 16 pixels.
QIcon draw(const QColor &fill, bool round, const QString &letter)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(fill.darker(160));
    g.setBrush(fill);
    if (round)
        g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    else
        g.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    QFont f = g.font();
    f.setPixelSize(10);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(p);
}

const QList<QIcon> &images()
{
    // The position in this list is the public number less one, so a new picture belongs at the
    // end; inserting one earlier would renumber those after it.
    static const QList<QIcon> list = {
        draw(QColor(0xd8, 0xa0, 0x20), false, QStringLiteral("G")), // group
        draw(QColor(0x30, 0x80, 0x30), false, QStringLiteral("S")), // site
        draw(QColor(0xc0, 0x30, 0x30), true, QStringLiteral("!")),  // alarm type
        draw(QColor(0x90, 0x20, 0x20), false, QStringLiteral("A")), // alarm group
        draw(QColor(0x30, 0x60, 0xb0), true, QStringLiteral("@")),  // contact
        draw(QColor(0x20, 0x40, 0x80), false, QStringLiteral("E")), // e-mail group
    };
    return list;
}
}

namespace EmailIcons {
QIcon image(int number)
{
    // Number 6 reads entry 5, while 0 or 7 fails the test before at() could be called out of
    // range.
    return number >= 1 && number <= images().size() ? images().at(number - 1) : QIcon();
}
}
