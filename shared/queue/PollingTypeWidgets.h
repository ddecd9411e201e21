#pragma once
#include <QLabel>
#include <QWidget>

class QToolButton;

// An up-down control: two arrow buttons that step a value by 1 within its range, shown in a
// buddy label by its owner. It stops at the ends.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);
    void setRange(int minimum, int maximum);
    int value() const { return m_value; }
    void setValue(int value); // emits valueChanged when the value changes
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0, m_max = 100, m_value = 0;
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
