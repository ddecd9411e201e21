#pragma once

// What follows a change of the tree: its alarm and warning markers, and the buttons of the root.
class TreeRefresh {
public:
    virtual ~TreeRefresh() = default;
    virtual void CheckForAlarmsAndWarnings() = 0;
    virtual void EnableButtonsForRoot() = 0;
};
