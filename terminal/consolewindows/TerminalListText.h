#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

class QPrinter;

// What a list of reply lines gives away (raw terminal, console reports): the copied text and
// the printout.
namespace TerminalListText {
// The lines, each followed by CR LF.
QString ClipboardText(const QStringList &lines);
// Prints each line as one line in the font, in order, starting new pages as needed; ends the
// document. Returns the number of lines printed (-1 when the printer failed).
int PrintLines(QPrinter &printer, const QStringList &lines, const QFont &font);
}
