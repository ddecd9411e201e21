/*
 * Shows one page of the web application in a window placed like the site's own. The caller sets
 * the address and `nCurrentSiteId` before Load, which reads the record, places the window and
 * starts the page. Load also decides whether to maximise, but setVisible carries that out, so Load
 * has to come before the window is shown.
 */
#include "frmBrowser.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "Twips.h"
#include "WebPageView.h"
#include "WindowPlacement.h"
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>

frmBrowser::frmBrowser(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(QStringLiteral("Form1"));
    webVorn = new WebPageView(this);
    webVorn->setObjectName(QStringLiteral("webVorn"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    resize(Twips::toPixels(QSize(5925, 4125), this));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

QRect frmBrowser::placementTwips(const SiteSetupRecord &site)
{
    // A single value of 0 or less discards the whole placement, and Load then maximises the
    // window. Left 100, Top 50, Width 800 and Height 600 give 1500, 750, 12000 and 9000 twips.
    if (site.Left <= 0 || site.Top <= 0 || site.Width <= 0 || site.Height <= 0)
        return {};
    return QRect(qint32(site.Left) * 15, qint32(site.Top) * 15, qint32(site.Width) * 15, qint32(site.Height) * 15);
}

void frmBrowser::Load()
{
    cmdClose->setText(StringTable::text(1004));
    SiteRecord = SiteSEtupADOR::LoadSiteSetup(nCurrentSiteId);
    setWindowTitle(StringTable::text(206));
    const QRect twips = placementTwips(SiteRecord);
    // A maximised state set before the first show is dropped for a window that holds a web view:
    // it is set once the window is shown (setVisible).
    m_maximiseWhenShown = twips.isEmpty();
    if (!m_maximiseWhenShown) {
        // The stored placement is the site window's client area.
        WindowPlacement::place(this, QRect(Twips::toPixels(twips.x(), this), Twips::toPixels(twips.y(), this),
                                           Twips::toPixels(twips.width(), this), Twips::toPixels(twips.height(), this)));
        update();
    }
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    // The button's width is measured from its caption and font, so the layout follows both.
    LayoutControls();
    webVorn->navigate(m_url);
}

void frmBrowser::LayoutControls()
{
    if (isMinimized())
        return;
    const int buttonWidth = QFontMetrics(cmdClose->font()).horizontalAdvance(cmdClose->text()) + Twips::toPixels(240, this);
    const int buttonHeight = cmdClose->sizeHint().height();
    cmdClose->setGeometry(width() - buttonWidth - Twips::toPixels(255, this), height() - buttonHeight, buttonWidth, buttonHeight);
    const int edge = Twips::toPixels(30, this);
    // With a window of 800 by 600 pixels, a button 25 high and an edge of 2, the button starts at
    // 575 and the pane is 796 by 571, which leaves 2 pixels above the button. A window too small
    // for a pane keeps the pane's last geometry.
    const int paneHeight = cmdClose->y() - 2 * edge, paneWidth = width() - 2 * edge;
    if (paneHeight > 0 && paneWidth > 0)
        webVorn->setGeometry(edge, edge, paneWidth, paneHeight);
}

void frmBrowser::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible && m_maximiseWhenShown) {
        // The flag is cleared first because showMaximized calls setVisible again and would
        // otherwise come back here without end.
        m_maximiseWhenShown = false;
        showMaximized();
    }
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void frmBrowser::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (showCommWindow)
        showCommWindow();
}
