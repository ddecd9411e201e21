#pragma once
#include "PropertiesOpener.h"
#include "TerminalWindows.h"
#include "PropertiesDialogSlot.h"



// The site properties dialog's part of the site window's factory: the "Properties" button opens
// the dialog for the window's own site; a save asks the site window to reload the site (and to
// re-caption itself on a rename); once the dialog has closed, a change of the tank looks redraws
// the tank pictures.
class PropertiesWindowPart : public TerminalWindowsPart, public PropertiesOpener {
public:
    ~PropertiesWindowPart() override;
    bool openProperties() override;
    bool tankGraphicsChanged() const override;
    // The dialog while it is open.
    frmProperties *dialog() const { return m_dialog.open(); }

    // --- PropertiesOpener ---
    bool ConnectedNow() const override { return true; }
    QString TagText() const override { return QStringLiteral("TankGraphics"); }
    void ClearSiteSettingsSaved() override;
    void SiteSettingsSaved() override;
    void SiteLabelChanged(const QString &newLabel) override;
    void ShowCommWindow() override;
    bool NoActiveAlarms() const override;

private:
    PropertiesDialogSlot m_dialog;
    mutable bool m_redrawTanks = false;
};
