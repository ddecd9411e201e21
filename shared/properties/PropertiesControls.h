#pragma once
#include <QFrame>
#include "PollingTypeWidgets.h"

// A colour box of the tank table: holds a stored colour value as its background.
class ColourBox : public QFrame {
    Q_OBJECT
public:
    explicit ColourBox(QWidget *parent = nullptr);
    qint32 value() const { return m_value; }
    void setValue(qint32 value);
signals:
    void clicked();
    void changed();
protected:
    void mousePressEvent(QMouseEvent *event) override;
private:
    qint32 m_value = 0;
};

