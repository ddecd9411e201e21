/*
 * Shows a stored colour as the background of a small framed box and signals left clicks and
 * changes of value.
 */
#include "PropertiesControls.h"
#include "OleColor.h"
#include <QMouseEvent>

ColourBox::ColourBox(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedSize(25, 17);
}

void ColourBox::setValue(qint32 value)
{
    const bool differs = value != m_value;
    m_value = value;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::toQColor(value));
    setPalette(pal);
    // Sent after the new value is stored, so a slot that calls value() reads the new one; setting
    // the same colour again sends nothing.
    if (differs) emit changed();
}

void ColourBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
    QFrame::mousePressEvent(event);
}
