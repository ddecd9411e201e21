#pragma once
#include "PropertiesOpener.h"
#include "SiteManagerState.h"
#include "PropertiesDialogSlot.h"

class QWidget;

// The site manager as the opener of the site properties dialog: the dialog is placed over the
// main window, which is hidden meanwhile and shown again when the dialog unloads; a save that
// renamed the site hands the new label to the tree through the state.
class SiteManagerPropertiesOpener : public PropertiesOpener {
public:
    SiteManagerPropertiesOpener(SiteManagerState &state, QWidget *mainWindow);
    ~SiteManagerPropertiesOpener() override;

    // Raised by every accepted save, cleared when a dialog loads.
    bool bSiteSettingsSaved = false;
    // The dialog while it is open.
    frmProperties *dialog() const { return m_dialog.open(); }

    // Opens the dialog for a site (1 is the defaults of new sites): at the main window's place,
    // modeless, the main window hidden. An open dialog is brought to the top instead.
    frmProperties *open(qint32 siteId);

    // --- PropertiesOpener ---
    bool ConnectedNow() const override { return false; }
    void ClearSiteSettingsSaved() override { bSiteSettingsSaved = false; }
    void ClearSiteLabelChanged() override { m_state.bSiteSettingsChanged = false; }
    void SiteSettingsSaved() override { bSiteSettingsSaved = true; }
    void SiteLabelChanged(const QString &newLabel) override;
    void ShowCommWindow() override;
    bool NoActiveAlarms() const override { return m_state.bNoActiveAlarms; }

private:
    SiteManagerState &m_state;
    QWidget *m_mainWindow;
    PropertiesDialogSlot m_dialog;
};

// The site manager's way to open the dialog for a site id (the tree's properties command, a site
// just added with "Save and Edit Site Properties").
frmProperties *OpenSiteProperties(SiteManagerPropertiesOpener &opener, qint32 siteId);
