/*
 * Passes the outcome of the properties dialog to the site window, mostly as flags in the state of
 * its logic. ShowCommWindow takes over the dialog's tank change flag and brings the site window
 * back; tankGraphicsChanged then reports that change once. Without a site window the flag setters
 * do nothing.
 */
#include "PropertiesWindowPart.h"
#include "frmProperties.h"
#include "frmTankGraphics.h"

PropertiesWindowPart::~PropertiesWindowPart() = default;

bool PropertiesWindowPart::openProperties()
{
    if (!m_siteWindow) return false;
    // Only a fresh opening drops an uncollected redraw; a second press leaves it.
    if (!m_dialog.open()) m_redrawTanks = false;
    m_dialog.show(*this, m_siteWindow->logic().state().CurrentSiteId, m_siteWindow->pos());
    return true;
}

bool PropertiesWindowPart::tankGraphicsChanged() const
{
    // Asked by the site window's tick: once, after the dialog has closed.
    if (m_dialog.open() || !m_redrawTanks) return false;
    // Cleared on reading, hence mutable: the next call gives false.
    m_redrawTanks = false;
    return true;
}

void PropertiesWindowPart::ClearSiteSettingsSaved()
{
    if (m_siteWindow) m_siteWindow->logic().state().bReloadSite = false;
}

void PropertiesWindowPart::SiteSettingsSaved()
{
    if (m_siteWindow) m_siteWindow->logic().state().bReloadSite = true;
}

void PropertiesWindowPart::SiteLabelChanged(const QString &newLabel)
{
    Q_UNUSED(newLabel); // the reload takes it from the site's row
    if (m_siteWindow) m_siteWindow->logic().state().bSiteRecordChanged() = true;
}

void PropertiesWindowPart::ShowCommWindow()
{
    // Copied before closed(), while the slot still gives the dialog.
    if (frmProperties *dialog = m_dialog.open()) m_redrawTanks = dialog->bTankGraphicsChanged;
    m_dialog.closed();
    if (!m_siteWindow) return;
    m_siteWindow->logic().engine().showCommWindow();
    m_siteWindow->show();
    m_siteWindow->raise();
}

bool PropertiesWindowPart::NoActiveAlarms() const
{
    return !m_siteWindow || m_siteWindow->logic().state().bNoConsoleAlarms();
}
