// Printing the tree as it is shown: the two top nodes, then every open branch indented.
#include "SiteManagerController.h"
#include "SiteTreeCommands.h"
#include "frmSiteSelection.h"
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTreeWidget>

namespace {
// Null when no printer is installed; Print() then shows the same message as for a failed print.
std::unique_ptr<QPrinter> systemPrinter()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return nullptr;
    return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
}

bool printLines(QPrinter &printer, const QString &family, const QStringList &lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    painter.setFont(font);
    const QRect page = painter.viewport();
    const int step = painter.fontMetrics().lineSpacing();
    // drawText() takes y as the baseline, so starting at 0 would cut off the first line. With a
    // page height of 1000 and a step of 40, baselines run from 40 to 960, giving 24 lines before a
    // new page.
    int y = step;
    for (const QString &line : lines) {
        if (y > page.height() - step) {
            if (!printer.newPage())
                return false;
            y = step;
        }
        painter.drawText(0, y, line);
        y += step;
    }
    return painter.end();
}
}

// The printer pointer also serves as the success flag: a failed print resets it, so both failures
// end in one message. Afterwards printedLines holds what was printed, or nothing after a failure.
void SiteTreeCommands::Print()
{
    m_window.setBusy(true);
    printedLines.clear();
    std::unique_ptr<QPrinter> printer = m_services.printer ? m_services.printer() : systemPrinter();
    if (printer) {
        QTreeWidget *tree = m_window.trvSite;
        QStringList lines;
        for (int i = 0; i < tree->topLevelItemCount() && i < 2; ++i)
            lines << tree->topLevelItem(i)->text(0);
        // Only the second top node is followed downwards; the first gives just its own line.
        QTreeWidgetItem *root = tree->topLevelItemCount() > 1 ? tree->topLevelItem(1) : nullptr;
        printedLines = lines;
        if (root && root->isExpanded())
            printTreeBranch(root, 1);
        if (!printLines(*printer, tree->font().family(), printedLines)) {
            printedLines.clear();
            printer.reset();
        }
    }
    m_window.setBusy(false);
    if (!printer)
        message(4750, 0, 1006);
}

void SiteTreeCommands::printTreeBranch(QTreeWidgetItem *parent, int level)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        // Level 1 has no indent and each deeper level adds six blanks. A closed node is printed
        // without its children.
        printedLines << QString(6 * (level - 1), QLatin1Char(' ')) + QStringLiteral("|--- ") + child->text(0);
        if (child->isExpanded())
            printTreeBranch(child, level + 1);
    }
}
