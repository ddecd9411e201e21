/*
 * Opens the properties dialog in place of the main window and leaves a changed site label in the
 * shared state, where the controller's tick picks it up.
 */
#include "SiteManagerPropertiesOpener.h"
#include <QWidget>

SiteManagerPropertiesOpener::SiteManagerPropertiesOpener(SiteManagerState &state, QWidget *mainWindow)
    : m_state(state), m_mainWindow(mainWindow)
{
}

SiteManagerPropertiesOpener::~SiteManagerPropertiesOpener() = default;

frmProperties *SiteManagerPropertiesOpener::open(qint32 siteId)
{
    // Asked before show fills the slot; the main window is hidden only for a new dialog.
    const bool opening = !m_dialog.open();
    if (opening && m_mainWindow) m_mainWindow->hide();
    return m_dialog.show(*this, siteId, m_mainWindow ? std::optional(m_mainWindow->pos()) : std::nullopt);
}

void SiteManagerPropertiesOpener::SiteLabelChanged(const QString &newLabel)
{
    m_state.NewSiteLabel = newLabel;
    m_state.bSiteSettingsChanged = true;
}

void SiteManagerPropertiesOpener::ShowCommWindow()
{
    // The slot is released first, so that the next open builds a new dialog.
    m_dialog.closed();
    if (!m_mainWindow) return;
    m_mainWindow->show();
    m_mainWindow->raise();
}

frmProperties *OpenSiteProperties(SiteManagerPropertiesOpener &opener, qint32 siteId) { return opener.open(siteId); }
