#pragma once
#include <QStringList>
#include <memory>

class QFont;
class QPrinter;

// Printing the lines of the console reports window.
namespace ConsoleReportsText {
// The machine's default printer; null when it has none.
std::unique_ptr<QPrinter> defaultPrinter();
// One printer line per line in that font, a new page when a page is full, then the document
// ends; false when the printer fails.
bool print(QPrinter &printer, const QFont &font, const QStringList &lines);
}
