/*
 * Works out the places, captions and visibility of the command buttons and page arrows as plain
 * numbers in twips, without touching a widget. LayoutCustomButtons takes its origin from the
 * list's height, so the list must stand at full height when it runs; ShowButtonBar then uses that
 * origin and shortens the list. Down and Up move nCustomPage first and let ShowCustomPage swap the
 * pages.
 */
#include "TerminalButtonBar.h"
#include <QtMath>

void TerminalButtonBar::LayoutCustomButtons(const QList<Entry> &entries, const TextWidth &width)
{
    m_entries = entries;
    const int n = N();
    m_top0 = listPlace.top() + listPlace.height() - 2 * m_buttonHeight;
    m_left0 = listPlace.left();
    buttonWidth = qRound(listPlace.width() / 6.0);
    if (buttons.isEmpty()) buttons.append(Button());
    Button &first = buttons[0];
    first.visible = false;
    first.place = QRect(m_left0, m_top0, buttonWidth, m_buttonHeight);
    if (n > 0) {
        first.tag = entries[0].Command_Name;
        first.caption = FitCaption(first.tag, buttonWidth, width);
        first.enabled = IsCustomCommandEnabled(first.tag);
    }
    upPlace.setSize(QSize(buttonWidth, m_buttonHeight));
    downPlace.setSize(QSize(buttonWidth, m_buttonHeight));
    // Surplus buttons from an earlier, longer list are hidden but kept for reuse.
    for (int i = n; i < buttons.size(); ++i) buttons[i].visible = false;
    for (int i = 1; i < n; ++i) {
        if (i >= buttons.size()) buttons.append(Button());
        Button &b = buttons[i];
        // Index 7 lands in the third place of the second row; index 10 starts the next page at the
        // left of the first row again.
        if (i % 10 == 0) b.place = QRect(m_left0, m_top0, buttonWidth, m_buttonHeight);
        else if (i % 5 != 0) b.place = buttons[i - 1].place.translated(buttons[i - 1].place.width(), 0);
        else b.place = QRect(m_left0, m_top0 + m_buttonHeight, buttonWidth, m_buttonHeight);
        b.tag = entries[i].Command_Name;
        b.caption = FitCaption(b.tag, buttonWidth, width);
        b.enabled = IsCustomCommandEnabled(b.tag);
    }
    nCustomPage = 0;
}

QString TerminalButtonBar::FitCaption(const QString &name, int buttonWidth, const TextWidth &width)
{
    QString caption = name;
    int n = int(name.size());
    // Stops at "..." alone, however narrow the button.
    while (n > 0 && width(caption) > buttonWidth - 120) {
        --n;
        caption = caption.left(n).trimmed() + QStringLiteral("...");
    }
    return caption;
}

// The first entry of that name decides; a name without an entry counts as enabled.
bool TerminalButtonBar::IsCustomCommandEnabled(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.Command_Name == name) return e.enabled;
    return true;
}

void TerminalButtonBar::setPageVisible(int page, bool visible)
{
    for (int i = 10 * page; i <= 10 * page + 9 && i < N(); ++i) buttons[i].visible = visible;
}

void TerminalButtonBar::ShowButtonBar()
{
    // listTag takes the height before it shrinks, so the list must be at full height here or the
    // full height is lost.
    listTag = listPlace.height();
    listPlace.setHeight(listPlace.height() - 2 * m_buttonHeight);
    upPlace.moveTo(m_left0 + 5 * buttonWidth, m_top0);
    downPlace.moveTo(m_left0 + 5 * buttonWidth, m_top0 + m_buttonHeight);
    upVisible = downVisible = true;
    nCustomPage = 0;
    for (int i = 0; i < N(); ++i) buttons[i].visible = i <= 9;
    const int shown = qMin(N(), 10);
    downVisible = shown >= 5;
    if (downVisible) downEnabled = true;
    upEnabled = false;
}

void TerminalButtonBar::HideButtonBar()
{
    upVisible = downVisible = false;
    setPageVisible(nCustomPage, false);
    RestoreListHeight();
}

void TerminalButtonBar::RestoreListHeight()
{
    if (listTag != 0) listPlace.setHeight(listTag);
}

void TerminalButtonBar::Down()
{
    upEnabled = true;
    // The division has to be real: 23 entries give 1.3, which exceeds pages 0 and 1, so page 2 is
    // reached. With 20 entries the value is 1, and a click on page 1 just disables the arrow.
    if (N() / 10.0 - 1 > nCustomPage) {
        ++nCustomPage;
        ShowCustomPage(true);
    } else {
        downEnabled = false;
    }
}

void TerminalButtonBar::Up()
{
    downEnabled = true;
    if (nCustomPage <= 0) {
        upEnabled = false;
    } else {
        --nCustomPage;
        ShowCustomPage(false);
    }
}

void TerminalButtonBar::ShowCustomPage(bool goingDown)
{
    // nCustomPage has already moved, so the page to hide lies one step behind it.
    setPageVisible(goingDown ? nCustomPage - 1 : nCustomPage + 1, false);
    setPageVisible(nCustomPage, true);
    downVisible = qMin(N() - 10 * nCustomPage, 10) > 5;
}
