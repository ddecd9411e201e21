#include "SiteManagerPropertiesOpener.h"
#include <QWidget>

SiteManagerPropertiesOpener::SiteManagerPropertiesOpener(SiteManagerState &state, QWidget *mainWindow)
    : m_state(state), m_mainWindow(mainWindow)
{
}

SiteManagerPropertiesOpener::~SiteManagerPropertiesOpener() { delete m_made; }

frmProperties *SiteManagerPropertiesOpener::open(qint32 siteId)
{
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        return m_dialog;
    }
    auto *dialog = new frmProperties(*this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->nCurrentSiteId = siteId;
    if (m_mainWindow) {
        dialog->move(m_mainWindow->pos());
        m_mainWindow->hide();
    }
    m_dialog = m_made = dialog;
    dialog->show();
    return dialog;
}

void SiteManagerPropertiesOpener::SiteLabelChanged(const QString &newLabel)
{
    m_state.NewSiteLabel = newLabel;
    m_state.bSiteSettingsChanged = true;
}

void SiteManagerPropertiesOpener::ShowCommWindow()
{
    m_dialog = nullptr;
    if (!m_mainWindow) return;
    m_mainWindow->show();
    m_mainWindow->raise();
}

frmProperties *OpenSiteProperties(SiteManagerPropertiesOpener &opener, qint32 siteId) { return opener.open(siteId); }
