#pragma once

#include <QString>

// What follows a change of the tree: its alarm and warning markers, and the command buttons.
class TreeRefresh {
public:
    virtual ~TreeRefresh() = default;
    virtual void CheckForAlarmsAndWarnings() = 0;
    // The groups' markers from their sites' (and shown).
    virtual void PropagateGroupMarkers() = 0;
    virtual void EnableButtonsForRoot() = 0;
    // The buttons for the kind of the node with this tag.
    virtual void EnableButtonsForNode(const QString &tag) = 0;
};
