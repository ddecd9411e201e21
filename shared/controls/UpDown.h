#pragma once
#include <QWidget>

class QToolButton;

// An up-down control: two arrow buttons that step a value by 1 within its range, shown in a
// buddy label by its owner. Values set by code are kept inside the range; the operator's presses
// stop at the ends, or wrap around to the other end when wrapping is on.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);
    // A value outside the new range moves to its nearest end (without valueChanged).
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }
    void setValue(int value); // emits valueChanged when the value changes
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool wraps() const { return m_wrap; }
    // One press of the up (+1) or down (-1) button.
    void step(int delta);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0, m_max = 100, m_value = 0;
    bool m_wrap = false;
};
