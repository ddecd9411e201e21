#pragma once
#include <QString>

// The text of the last command the request engine sent to the console. The request engines (the
// site window's and the poller's) set it before each command; the reconciliation decoder takes
// the shift number of a shift report from it.
QString &LastCommandSent();
