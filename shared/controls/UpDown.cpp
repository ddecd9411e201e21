/*
 * Keeps a number within a range and steps it by one for each click, repeatedly while an arrow is
 * held. Clicks pass through step(), which settles wrapping, and then setValue(), which bounds the
 * value and signals only a real change.
 */
#include "UpDown.h"
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    m_up->setFixedSize(18, 11);
    m_down->setFixedSize(18, 11);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    // qBound() below needs minimum <= maximum.
    m_min = minimum;
    m_max = maximum;
    m_value = qBound(m_min, m_value, m_max);
}

void UpDown::setValue(int value)
{
    value = qBound(m_min, value, m_max);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
}

void UpDown::step(int delta)
{
    // In a range of 0 to 59 with wrapping, 59 + 1 becomes 0 and 0 - 1 becomes 59. Without it,
    // setValue() brings 60 back to 59 and emits nothing.
    int next = m_value + delta;
    if (m_wrap && next > m_max)
        next = m_min;
    else if (m_wrap && next < m_min)
        next = m_max;
    setValue(next);
}
