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
    QFont printed(font, &printer);
    painter.setFont(printed);
    const QFontMetrics metrics(printed, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int step = qMax(1, metrics.lineSpacing());
    int y = metrics.ascent(), printedLines = 0;
    for (const QString &line : lines) {
        if (y > page.height() && printedLines > 0) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += step;
        ++printedLines;
    }
    painter.end();
    return printedLines;
}
}
