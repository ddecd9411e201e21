/*
 * Scales and replaces the fonts of a window and its descendants, and gives a list tab stops by
 * swapping its item delegate for one that draws the text with a tab array.
 */
#include "GeneralFontWidgets.h"
#include "GeneralFonts.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QWidget>

namespace {
// Draws item texts with tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QList<int> stops, QObject *parent) : QStyledItemDelegate(parent), m_stops(std::move(stops)) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyledItemDelegate::paint(painter, opt, index);
        // Stops are quarters of the average character width: at a width of 8 pixels the unit is 2,
        // so stop 40 lies 80 pixels from the text's left edge.
        const qreal unit = QFontMetricsF(opt.font).averageCharWidth() / 4.0;
        QTextOption to;
        QList<qreal> tabs;
        for (int s : m_stops)
            tabs << s * unit;
        to.setTabArray(tabs);
        to.setWrapMode(QTextOption::NoWrap);
        // The painter is shared with the items drawn next, so font and pen must be put back
        // afterwards.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(opt.rect.adjusted(2, 0, -2, 0), text, to);
        painter->restore();
    }

private:
    QList<int> m_stops;
};
}

namespace General {
// Works on the current sizes, so each call enlarges again: 10 points become 11, then 12.1. Call it
// once per window.
void ApplyLocalFont(QWidget *window)
{
    if (!window)
        return;
    if (LocalFontName.trimmed().isEmpty())
        LoadLocalFont();
    // Sizes are taken before any change: a font set on the window reaches its children in Qt.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    QList<qreal> sizes;
    for (QWidget *w : children)
        sizes << w->font().pointSizeF() * 1.1;
    QFont f = window->font();
    const qreal size = f.pointSizeF() * 1.1;
    f.setFamily(LocalFontName);
    if (size > 0)
        f.setPointSizeF(size);
    window->setFont(f);
    for (int i = 0; i < children.size(); ++i) {
        QFont cf = children[i]->font();
        cf.setFamily(LocalFontName);
        // A font sized in pixels reports -1 points; the product is then negative, and such a
        // control changes its family but keeps its size.
        if (sizes[i] > 0)
            cf.setPointSizeF(sizes[i]);
        children[i]->setFont(cf);
    }
}

void SetListTabStops(QListWidget *list, const QList<int> &tabPositions)
{
    if (!list)
        return;
    QAbstractItemDelegate *old = list->itemDelegate();
    list->setItemDelegate(new TabStopDelegate(tabPositions, list));
    // The view does not own its delegate. One parented to this list is dropped here, later through
    // the event loop in case it is still in use; one with another parent is left to its owner.
    if (old && old->parent() == list)
        old->deleteLater();
    list->setProperty("tabStops", QVariant::fromValue(tabPositions));
    list->viewport()->update();
}
}
