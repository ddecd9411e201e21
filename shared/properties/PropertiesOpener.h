#pragma once
#include <QString>
#include <QtGlobal>

// What differs by the program that opens the site properties dialog.
class PropertiesOpener {
public:
    virtual ~PropertiesOpener() = default;
    // True when the opener is the site window of a site that is open now.
    virtual bool ConnectedNow() const = 0;
    // The dialog's tag text as the opener sets it ("TankGraphics" from the site window).
    virtual QString TagText() const { return QString(); }
    // The dialog's load and each activation clear the opener's pending reload and re-caption flags.
    virtual void ClearSiteSettingsSaved() {}
    virtual void ClearSiteLabelChanged() {}
    // An accepted save raises the reload flag, and the re-caption flag with the new label when it
    // wrote one.
    virtual void SiteSettingsSaved() {}
    virtual void SiteLabelChanged(const QString &newLabel) { Q_UNUSED(newLabel); }
    // Shows the opener's window again when the dialog unloads.
    virtual void ShowCommWindow() = 0;
    // False while the last current-alarm reply reported alarms: the dialog's title bar flashes.
    virtual bool NoActiveAlarms() const { return true; }
};

// The dialog's questions to the operator beyond its message boxes: the colour dialog and help.
class PropertiesPrompts {
public:
    virtual ~PropertiesPrompts() = default;
    // The colour picked (stored colour value) starting from `current`; false when cancelled.
    virtual bool PickColour(qint32 current, qint32 &picked) = 0;
    // Opens help at a context.
    virtual void ShowHelp(int context) = 0;
};
