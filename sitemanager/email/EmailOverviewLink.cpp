/*
 * Keeps one shared pointer to the overview, with a static do-nothing object behind it, so callers
 * need no null test.
 */
#include "EmailOverviewLink.h"

QIcon IEmailOverview::EmailIcon(int) const { return QIcon(); }

namespace {
IEmailOverview g_inert;
IEmailOverview *g_overview = nullptr;
}

namespace EmailOverviewLink {
IEmailOverview &overview() { return g_overview ? *g_overview : g_inert; }
void setOverview(IEmailOverview *overview) { g_overview = overview; }
void showAgain()
{
    IEmailOverview &o = overview();
    o.GetSiteAlarmEmailData();
    o.Show();
}
}
