#include "CaptionFlash.h"
#include <QApplication>
#include <QWidget>

QString CaptionFlash::invertedCaption(const QString &caption) { return QStringLiteral("* ") + caption + QStringLiteral(" *"); }

void CaptionFlash::step(bool invert)
{
    // A caption the window set since the last step is its normal caption from now on.
    const QString shown = m_window.windowTitle();
    if (!m_inverted || shown != invertedCaption(m_caption)) {
        m_caption = shown;
        m_inverted = false;
    }
    m_inverted = invert && !m_inverted;
    m_window.setWindowTitle(m_inverted ? invertedCaption(m_caption) : m_caption);
    if (m_inverted) QApplication::alert(&m_window);
}
