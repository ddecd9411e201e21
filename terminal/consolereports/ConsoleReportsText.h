#pragma once
#include <QStringList>
#include <memory>

class QPrinter;

// The printer of the console reports window.
namespace ConsoleReportsText {
// The machine's default printer; null when it has none.
std::unique_ptr<QPrinter> defaultPrinter();
}
