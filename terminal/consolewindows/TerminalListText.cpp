/*
 * Joins text lines into one string for the clipboard, the last line ended like the others, and
 * paints them on a printer with page breaks worked out from the font's height.
 */
#include "TerminalListText.h"
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace TerminalListText {
QString ClipboardText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

int PrintLines(QPrinter &printer, const QStringList &lines, const QFont &font)
{
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    // Rebuilding the font for the printer's device makes measuring and drawing use its resolution.
    painter.setFont(QFont(font, painter.device()));
    const QFontMetrics metrics(painter.font(), painter.device());
    const int height = painter.viewport().height();
    int y = metrics.ascent(), printedLines = 0;
    for (const QString &line : lines) {
        // y is a baseline, so the descent must still fit below it; the first line never causes a
        // break.
        if (printedLines > 0 && y + metrics.descent() > height) {
            if (!printer.newPage()) return painter.end(), -1;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += qMax(1, metrics.lineSpacing());
        ++printedLines;
    }
    return painter.end() ? printedLines : -1;
}
}
