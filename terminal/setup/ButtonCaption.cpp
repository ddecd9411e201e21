/*
 * Rewraps a button's caption word by word, filling each line while its measured width fits between
 * the style's margins.
 */
#include "ButtonCaption.h"
#include <QPushButton>
#include <QStyle>

namespace ButtonCaption {
void wrap(QPushButton *button)
{
    // Turns earlier line breaks back into blanks, so a caption can be wrapped again.
    const QString text = button->text().simplified();
    if (text.isEmpty()) return;
    const int room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const QFontMetrics metrics = button->fontMetrics();
    QStringList lines;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        // A single word wider than the room still gets its own line, unbroken.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    button->setText(lines.join(QLatin1Char('\n')));
}
}
