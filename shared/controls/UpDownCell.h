#pragma once
#include <QObject>
#include <functional>

class QLabel;
class QWidget;
class UpDown;

// A value cell: a bordered label that shows the value and an up-down directly to its right.
// The operator's presses wrap around at both ends; values the code sets never wrap. The label's
// text comes from a function of the value; a cleared cell keeps its value but shows nothing.
class UpDownCell : public QObject {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int)>;
    // The label is named "lbl" + name, the up-down "ud" + name.
    UpDownCell(QWidget *parent, const QString &name, int minimum, int maximum, TextOf textOf = twoDigits);

    QLabel *label() const { return m_label; }
    UpDown *upDown() const { return m_upDown; }
    void setGeometry(int x, int y, int labelWidth, int height);

    int value() const;
    int minimum() const;
    int maximum() const;
    // A value outside the range is brought to the nearest end; the label follows.
    void setValue(int value);
    // A value the new range does not hold moves to its nearest end (valueChanged, label follows).
    void setRange(int minimum, int maximum);
    // One press of the up (+1) or down (-1) arrow.
    void press(int delta);

    void setEnabled(bool enabled); // label and up-down together
    void setVisible(bool visible);
    void clear();                  // the label shows nothing; the value stays
    void refresh();                // the label shows the value's text again

    static QString twoDigits(int value);

signals:
    // Every change of the value, the operator's and the code's.
    void valueChanged(int value);

private:
    QLabel *m_label;
    UpDown *m_upDown;
    TextOf m_textOf;
};
