/*
 * Sets up controls laid out in twips, widens list columns and sends the help key to a window.
 */
#include "WindowDesign.h"
#include "StringTable.h"
#include "Twips.h"
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace WindowDesign {
QWidget *place(QWidget *w, const char *name, int left, int top, int width, int height, QWidget *parent)
{
    w->setObjectName(QString::fromLatin1(name));
    // The parent only gives the scale here; w must already be its child for the position to count
    // from it.
    w->setGeometry(Twips::toPixels(left, parent), Twips::toPixels(top, parent), Twips::toPixels(width, parent),
                   Twips::toPixels(height, parent));
    return w;
}

QFont arial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

QPushButton *button(const char *name, int text, QWidget *parent)
{
    auto *b = new QPushButton(StringTable::text(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void sendHelpKey(QWidget *window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QApplication::sendEvent(window, &press);
}
}

namespace WindowDesign {
void widenColumnsToText(QTreeWidget *list)
{
    QHeaderView *header = list->header();
    for (int c = 0; c < list->columnCount(); ++c) {
        // QTreeView makes sizeHintForColumn protected; through the base class it is public, and
        // the virtual call still reaches the tree's own version.
        const int need = qMax(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (header->sectionSize(c) < need) header->resizeSection(c, need);
    }
}
}
