/*
 * Joins a label and an up-down into one cell; the up-down holds value and range, the label just
 * their text. A press changes the up-down, whose signal first refreshes the label and is then
 * passed on, so listeners find the label up to date.
 */
#include "UpDownCell.h"
#include "UpDown.h"
#include <QLabel>

UpDownCell::UpDownCell(QWidget *parent, const QString &name, int minimum, int maximum, TextOf textOf)
    : QObject(parent), m_label(new QLabel(parent)), m_upDown(new UpDown(parent)), m_textOf(std::move(textOf))
{
    m_label->setObjectName(QStringLiteral("lbl") + name);
    m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label->setAlignment(Qt::AlignCenter);
    m_upDown->setObjectName(QStringLiteral("ud") + name);
    // The up-down begins at 0, so a range of 1 to 12 moves it to 1 without a signal; the refresh()
    // at the end shows that value.
    m_upDown->setRange(minimum, maximum);
    m_upDown->setWrap(true);
    connect(m_upDown, &UpDown::valueChanged, this, [this](int v) {
        refresh();
        emit valueChanged(v);
    });
    refresh();
}

void UpDownCell::setGeometry(int x, int y, int labelWidth, int height)
{
    m_label->setGeometry(x, y, labelWidth, height);
    // 18 is the fixed width of the arrow buttons.
    m_upDown->setGeometry(x + labelWidth, y, 18, height);
}

int UpDownCell::value() const { return m_upDown->value(); }
int UpDownCell::minimum() const { return m_upDown->minimum(); }
int UpDownCell::maximum() const { return m_upDown->maximum(); }

void UpDownCell::setValue(int value)
{
    m_upDown->setValue(value);
    refresh(); // a cleared label shows the value again, changed or not
}

void UpDownCell::setRange(int minimum, int maximum)
{
    // UpDown::setRange() moves the value silently, so the change is found by comparing. Under a
    // new range of 1 to 30, 31 becomes 30 and is announced; 15 stays, and a cleared label remains
    // blank.
    const int before = m_upDown->value();
    m_upDown->setRange(minimum, maximum);
    if (m_upDown->value() != before) {
        refresh();
        emit valueChanged(m_upDown->value());
    }
}

void UpDownCell::press(int delta) { m_upDown->step(delta); }

void UpDownCell::setEnabled(bool enabled)
{
    m_label->setEnabled(enabled);
    m_upDown->setEnabled(enabled);
}

void UpDownCell::setVisible(bool visible)
{
    m_label->setVisible(visible);
    m_upDown->setVisible(visible);
}

void UpDownCell::clear() { m_label->clear(); }

// Without a text function the plain number is shown.
void UpDownCell::refresh() { m_label->setText(m_textOf ? m_textOf(m_upDown->value()) : QString::number(value())); }

// 7 gives "07"; 123 keeps its three digits.
QString UpDownCell::twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }
