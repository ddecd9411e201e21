#pragma once
#include "TankPicture.h"
#include <QFont>
#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QSlider;

// What the arrangement measures of the site window, in twips.
struct TankWindowMetrics {
    int innerHeight = 0;     // the client area's height (0 while minimised)
    int outerWidth = 0;      // the window's width with its frame
    int statusBarHeight = 0; // the status bar along the bottom
    int buttonRowHeight = 0; // the window's Help and Close buttons, above the status bar
};

// The tank pictures of the site window: the 32 pictures picTank (tank number n in index n - 1) and
// the paging frame with its slider, laid out in the site window's own coordinates. The site window
// puts this widget over its client area, below its other controls. It reads the current site, its
// tank set-up arrays and the live tank values; it writes none of them.
class TankPicturesWidget : public QWidget {
    Q_OBJECT
public:
    explicit TankPicturesWidget(QWidget *parent = nullptr);

    std::array<TankPicture *, 32> picTank{};
    QGroupBox *FrameTanksPaging = nullptr; // "Tanks 1 To 16", shown only above 16 tanks
    QSlider *TanksSlider = nullptr;        // 1: tanks 1 to 16, any other value 17 to 32

    // Places, sizes, shows and hides the pictures by the tank count, the window's size and the page.
    void ArrangeTankPictures();
    // Clears and paints the pictures of the tanks shown (nothing while the window is hidden).
    void DrawTanks();
    // The contents of one tank's picture, over the background that DrawTanks set.
    void DrawTankStyle1(int tank);
    void DrawTankStyle2(int tank);
    // The paging frame is shown exactly when the site has more than 16 tank positions.
    void ShowTankPagingFrame();

    // Twips per pixel (by default from the screen's resolution: 15 at 96 dots per inch).
    void setTwipsPerPixel(int tx, int ty);
    int twipsPerPixelX() const { return m_tx; }
    int twipsPerPixelY() const { return m_ty; }
    // How the window is measured; by default from window() and its status bar "staVorn".
    void setWindowMetrics(std::function<TankWindowMetrics()> metrics) { m_metrics = std::move(metrics); }
    const QFont &pictureFont() const { return m_font; }

signals:
    // A mouse button pressed on a picture (index 0..31).
    void picTankMouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);

public slots:
    // The slider's position event: the frame's caption, then a new arrangement and painting.
    void TanksSlider_Change();

private:
    TankWindowMetrics measure() const;
    QPoint origin() const; // this widget's top left in the window, in pixels
    void place(QWidget *w, const QRect &twips) const;
    void paintPicture(int tank);
    void drawLines(QPainter &p, const QRect &rect, const QString &text) const;

    int m_tx = 15, m_ty = 15;
    QFont m_font;
    int m_mWidth = 1; // the width of "m" in the pictures' font, in pixels
    std::function<TankWindowMetrics()> m_metrics;
};
