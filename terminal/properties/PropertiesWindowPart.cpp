#include "PropertiesWindowPart.h"
#include "frmProperties.h"
#include "frmTankGraphics.h"

PropertiesWindowPart::~PropertiesWindowPart() { delete m_dialog; }

bool PropertiesWindowPart::openProperties()
{
    if (!m_siteWindow) return false;
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        return true;
    }
    auto *dialog = new frmProperties(*this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->nCurrentSiteId = m_siteWindow->logic().state().CurrentSiteId;
    dialog->move(m_siteWindow->pos());
    m_dialog = dialog;
    m_redrawTanks = false;
    dialog->show();
    return true;
}

bool PropertiesWindowPart::tankGraphicsChanged() const
{
    // Asked by the site window's tick: once, after the dialog has closed.
    if (m_dialog || !m_redrawTanks) return false;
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
    if (m_dialog) m_redrawTanks = m_dialog->bTankGraphicsChanged;
    m_dialog = nullptr;
    if (!m_siteWindow) return;
    m_siteWindow->logic().engine().showCommWindow();
    m_siteWindow->show();
    m_siteWindow->raise();
}

bool PropertiesWindowPart::NoActiveAlarms() const
{
    return !m_siteWindow || m_siteWindow->logic().state().bNoConsoleAlarms();
}
