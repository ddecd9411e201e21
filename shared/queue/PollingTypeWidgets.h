/*
 * Adds a clicked() signal to a plain label, sent on press, not on release.
 */
#pragma once
#include <QLabel>
#include <QWidget>
#include "UpDown.h"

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
