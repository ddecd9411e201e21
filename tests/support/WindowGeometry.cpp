/*
 * Measures the visible widgets inside a window in that window's coordinates and gives one text per
 * fault, so an empty list means that none was found.
 */
#include "WindowGeometry.h"
#include <QPushButton>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace WindowGeometry {
QStringList faults(const QWidget *window)
{
    QStringList out;
    const QRect inside = window->rect();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // A child that is itself a window has its own place on the screen.
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1 outside the window").arg(w->objectName());
        const auto *button = qobject_cast<const QPushButton *>(w);
        if (!button || button->text().isEmpty()) continue;
        // The margin counts on both sides: 100 pixels with a margin of 6 leave 88.
        const int room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        for (const QString &line : button->text().split(QLatin1Char('\n')))
            if (button->fontMetrics().horizontalAdvance(line) > room)
                out << QStringLiteral("%1: \"%2\" wider than the button").arg(button->objectName(), line);
    }
    return out;
}

bool save(QWidget *window, const QString &path) { return window->grab().save(path, "PNG"); }
}
