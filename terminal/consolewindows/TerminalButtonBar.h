#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

// The raw terminal's custom command buttons: two rows of five under the list, ten to a page,
// the page arrows in the sixth column, and the list shortened by two button heights while they
// show. Places are in twips; frmTerminal shows what this holds.
class TerminalButtonBar {
public:
    struct Entry {
        QString Command_Name;
        bool enabled = true;
    };
    struct Button {
        QString tag;     // the custom command's name
        QString caption; // the name fitted to the button
        bool enabled = true;
        bool visible = false;
        QRect place;
    };
    // The width of a text in the window's font, in twips.
    using TextWidth = std::function<int(const QString &)>;

    // The list's place at design time and the button height.
    TerminalButtonBar(const QRect &list, int buttonHeight) : listPlace(list), m_buttonHeight(buttonHeight) {}

    // LayoutCustomButtons over the entries of CustomCommandList; nCustomPage back to 0.
    void LayoutCustomButtons(const QList<Entry> &entries, const TextWidth &width);
    static QString FitCaption(const QString &name, int buttonWidth, const TextWidth &width);
    bool IsCustomCommandEnabled(const QString &name) const;

    // The box ticked: the list shortened, the arrows and the first page shown.
    void ShowButtonBar();
    // The box cleared: the arrows and the page on show hidden, the list's height back.
    void HideButtonBar();
    // The list's remembered height back (activation, before the editor opens).
    void RestoreListHeight();
    void Down(); // cmdDown Click
    void Up();   // cmdUp Click

    int N() const { return int(m_entries.size()); }
    // cmdCustCommand: element 0 always exists; the others up to N - 1.
    QList<Button> buttons;
    QRect listPlace;
    int listTag = 0; // the list's full height while shortened
    int nCustomPage = 0;
    int buttonWidth = 0;
    QRect upPlace, downPlace;
    bool upVisible = false, downVisible = false, upEnabled = true, downEnabled = true;

private:
    void ShowCustomPage(bool goingDown);
    void setPageVisible(int page, bool visible);
    QList<Entry> m_entries;
    int m_buttonHeight;
    int m_top0 = 0, m_left0 = 0;
};
