#pragma once
#include <QString>

class QWidget;

// The caption flash of a window: while a step asks to invert, the caption changes between its
// normal text and the inverted look ("* caption *", the window marked for the user's attention)
// each step; a step without invert puts the normal caption back.
class CaptionFlash {
public:
    explicit CaptionFlash(QWidget &window) : m_window(window) {}

    void step(bool invert);
    bool inverted() const { return m_inverted; }
    static QString invertedCaption(const QString &caption);

private:
    QWidget &m_window;
    QString m_caption; // the normal caption
    bool m_inverted = false;
};
