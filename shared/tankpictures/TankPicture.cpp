/*
 * Keeps a drawing in an off-screen image that other code paints into, and copies it to the screen
 * on each paint event. Clearing fits the image to the widget, so the order is geometry, clear,
 * draw.
 */
#include "TankPicture.h"
#include <QMouseEvent>
#include <QPainter>

TankPicture::TankPicture(int index, QWidget *parent)
    : QWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("picTank%1").arg(index));
    // Qt then erases nothing beforehand, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TankPicture::Cls()
{
    // A widget of zero size still gets a 1 x 1 image, never a null one.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (m_image.size() != s)
        m_image = QImage(s, QImage::Format_RGB32);
    m_image.fill(m_back);
}

void TankPicture::setBackColor(const QColor &c)
{
    m_back = c;
    Cls();
}

void TankPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    if (!m_image.isNull())
        p.drawImage(0, 0, m_image);
    // A thin border on screen only, over the kept drawing's edge, so that neighbours stand apart.
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TankPicture::mousePressEvent(QMouseEvent *e)
{
    emit pressed(m_index, e->button(), e->modifiers(), e->position().toPoint());
}
