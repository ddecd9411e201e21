#pragma once
#include <QString>

// The lock the site manager holds on its base folder while it runs (one per base folder).
namespace SiteManagerLock {
// The lock file: "ombrix_s.lock" in the base folder.
QString file();
// True when a live process holds it now (the file is only read).
bool held();
}
