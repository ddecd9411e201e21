/*
 * Runs QLabel's own press handling first, then emits clicked() for any mouse button.
 */
#include "PollingTypeWidgets.h"

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}
