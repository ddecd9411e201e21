#pragma once
#include <QIcon>

// What the e-mail set-up windows use of the e-mail overview window: its icon list, the rebuild
// of its tree and showing it again when they unload. Until an overview is installed the default
// does nothing and gives null icons.
class IEmailOverview {
public:
    virtual ~IEmailOverview() = default;
    // imlEmailIcons: 3 an alarm, 4 an alarm group, 5 a contact, 6 an e-mail group.
    virtual QIcon EmailIcon(int number) const;
    virtual void GetSiteAlarmEmailData() {}
    virtual void Show() {}
};

namespace EmailOverviewLink {
// The installed overview, or the inert default.
IEmailOverview &overview();
// Installs an overview (not owned); null puts the default back.
void setOverview(IEmailOverview *overview);
// A set-up window unloaded: the overview rebuilds its tree and shows itself again.
void showAgain();
}
