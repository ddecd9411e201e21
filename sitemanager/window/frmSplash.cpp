/*
 * Builds a frameless dialog whose picture is painted at run time, and closes it from a 250 ms
 * timer or a mouse press. The constructor does all the layout: design measures in twips become
 * pixels for this window, and the frame, the window size and the label position follow from the
 * picture size. It also stamps LoadTime, from which each tick measures the window's age. Closing
 * deletes the dialog (WA_DeleteOnClose), so it must be created on the heap and its pointer not
 * used afterwards.
 */
#include "GeneralFontWidgets.h"
#include "frmSplash.h"
#include "Clock.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "LifeSpan.h"
#include "StringTable.h"
#include "Twips.h"
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
// Design measures of the picture and the version label (twips).
constexpr int kPictureLeft = 120, kPictureTop = 240, kPictureWidth = 7248, kPictureHeight = 4248;
constexpr int kLabelLeft = 3480, kLabelTop = 2640;

// Draws everything in proportion to the given size. At a height of 240 the band starts at 19.2, is
// 96 high and the letters are 40 pixels; below a height of 72 the letters stay at 12 pixels.
QPixmap productPicture(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 84, 147));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(size.width() * 0.05, size.height() * 0.08, size.width() * 0.9, size.height() * 0.4), 12, 12);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qMax(12, size.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, size.height() * 0.08, size.width(), size.height() * 0.4), Qt::AlignCenter, QStringLiteral("Ombrix"));
    return pm;
}
}

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
    , m_fraSplash(new QGroupBox(this))
    , m_imgKelmo(new QLabel(m_fraSplash))
    , m_lblVersionText(new QLabel(m_fraSplash))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_fraSplash->setObjectName(QStringLiteral("fraSplash"));
    m_imgKelmo->setObjectName(QStringLiteral("imgKelmo"));
    m_lblVersionText->setObjectName(QStringLiteral("lblVersionText"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    // Clicks on any element reach the window.
    for (QWidget *w : {static_cast<QWidget *>(m_fraSplash), static_cast<QWidget *>(m_imgKelmo),
                       static_cast<QWidget *>(m_lblVersionText)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    LoadTime = Clock::now();
    const QSize picture = Twips::toPixels(QSize(kPictureWidth, kPictureHeight), this);
    const int left = Twips::toPixels(kPictureLeft, this), top = Twips::toPixels(kPictureTop, this);
    m_imgKelmo->setPixmap(productPicture(picture));
    m_imgKelmo->setGeometry(left, top, picture.width(), picture.height());
    m_lblVersionText->setText(StringTable::text(6000) + QStringLiteral(" 4.2095"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    m_lblVersionText->setFont(f);
    m_lblVersionText->setAlignment(Qt::AlignCenter);
    m_lblVersionText->adjustSize();

    const int frameW = picture.width() + Twips::toPixels(222, this);
    const int frameH = picture.height() + Twips::toPixels(384, this);
    m_fraSplash->setGeometry(0, 0, frameW, frameH);
    setFixedSize(frameW + Twips::toPixels(306, this), frameH + Twips::toPixels(252, this));
    // The label keeps its place on the picture at the picture's scale.
    const int lx = left + int(std::lround(picture.width() * double(kLabelLeft - kPictureLeft) / kPictureWidth));
    // Offsets count from the picture's corner, not the window's: (2640 - 240) / 4248 is about
    // 0.565, so on a picture 283 pixels high the label starts 160 pixels below its top edge.
    const int ly = top + int(std::lround(picture.height() * double(kLabelTop - kPictureTop) / kPictureHeight));
    m_lblVersionText->move(lx, ly);

    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    // Needs the fixed size set above, because half the window's size is subtracted to centre it in
    // the usable screen area.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());

    tmrLifeTimer.setInterval(250);
    connect(&tmrLifeTimer, &QTimer::timeout, this, &frmSplash::onLifeTimer);
    tmrLifeTimer.start();
}

void frmSplash::onLifeTimer()
{
    if (isEnabled() && isVisible())
        activateWindow();
    // A result of exactly 3 keeps the window open for another tick.
    if (LifeSpan::secondsPassed(LoadTime, Clock::now()) > 3) {
        tmrLifeTimer.stop();
        close();
    }
}

void frmSplash::mousePressEvent(QMouseEvent *)
{
    tmrLifeTimer.stop();
    close();
}
