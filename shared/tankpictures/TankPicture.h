#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

// One tank picture: it keeps its drawing in an image of its own size (what is drawn stays until
// it is cleared), shows it inside a thin border and reports mouse presses. Its place is also kept
// in window twips, as last set.
class TankPicture : public QWidget {
    Q_OBJECT
public:
    explicit TankPicture(int index, QWidget *parent = nullptr);
    int index() const { return m_index; }

    // Left, Top, Width and Height in window twips, as the arrangement last set them.
    QRect twips() const { return m_twips; }
    void setTwips(const QRect &r) { m_twips = r; }

    // Clears the kept drawing to the background colour, at the picture's current size.
    void Cls();
    QColor backColor() const { return m_back; }
    // Sets the background colour and clears to it.
    void setBackColor(const QColor &c);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

signals:
    void pressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    int m_index;
    QRect m_twips;
    QColor m_back{Qt::white};
    QImage m_image;
};
