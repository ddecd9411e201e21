#pragma once
#include "frmProperties.h"
#include <QPointer>
#include <optional>

class PropertiesOpener;

// The site properties dialog an opener shows: the one open now, and the last one made. A closed
// dialog lives on until its deletion runs and calls its opener until then, so the slot deletes it
// with the opener.
class PropertiesDialogSlot {
public:
    PropertiesDialogSlot() = default;
    PropertiesDialogSlot(const PropertiesDialogSlot &) = delete;
    PropertiesDialogSlot &operator=(const PropertiesDialogSlot &) = delete;
    ~PropertiesDialogSlot();

    // The dialog while it is open.
    frmProperties *open() const { return m_open; }
    // The open dialog brought to the top; else a new one for the site (at `topLeft` when given),
    // shown modeless and deleted when it closes.
    frmProperties *show(PropertiesOpener &opener, qint32 siteId, std::optional<QPoint> topLeft);
    // The open dialog has unloaded.
    void closed() { m_open = nullptr; }

private:
    QPointer<frmProperties> m_open;
    QPointer<frmProperties> m_made;
};
