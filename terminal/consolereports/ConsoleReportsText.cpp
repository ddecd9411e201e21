/*
 * Gives the caller an owned, high-resolution printer object for the default printer, or null
 * without one.
 */
#include "ConsoleReportsText.h"
#include <QPrinter>
#include <QPrinterInfo>

namespace ConsoleReportsText {

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}
}
