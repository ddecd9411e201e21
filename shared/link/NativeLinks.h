#pragma once
#include "Link.h"

// The direct links of a site: serial port ("1"), modem on a serial port ("2"), TCP/IP ("3").
namespace NativeLinks {
// The link for the site's connection type.
std::unique_ptr<Link> make(const SiteSetupRecord &site);
// A factory of these links, to pass into the request engine (or the poller).
LinkFactory factory();
}
