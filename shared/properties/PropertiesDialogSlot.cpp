/*
 * Keeps one properties dialog per slot: shows the open one again or replaces a closed one.
 */
#include "PropertiesDialogSlot.h"
#include "WindowPlacement.h"

PropertiesDialogSlot::~PropertiesDialogSlot() { delete m_made; }

frmProperties *PropertiesDialogSlot::show(PropertiesOpener &opener, qint32 siteId, std::optional<QPoint> topLeft)
{
    if (m_open) {
        m_open->show();
        m_open->raise();
        return m_open;
    }
    delete m_made; // a closed one still waiting for its deletion
    auto *dialog = new frmProperties(opener);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->nCurrentSiteId = siteId;
    if (topLeft) WindowPlacement::moveTo(dialog, *topLeft);
    // closed() clears m_open but not m_made, which still finds a dialog awaiting deletion;
    // QPointer turns null once the dialog is gone, which prevents a second delete.
    m_open = m_made = dialog;
    dialog->show();
    return dialog;
}
