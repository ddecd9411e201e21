/*
 * Picks the link class for a site: TCP is tested first, then modem, and whatever is left gets a
 * plain serial link. The caller owns the link returned.
 */
#include "NativeLinks.h"
#include "GeneralSettings.h"
#include "PortSettings.h"
#include "SerialLink.h"
#include "SiteSetupRecord.h"
#include "TcpLink.h"

namespace NativeLinks {
std::unique_ptr<Link> make(const SiteSetupRecord &site)
{
    if (ConnectionKind::isTcp(site)) {
        // A setting of zero or less gives 30.
        const int timeout = int(General::numericValue(General::GetConnectTimeoutIP()));
        return std::make_unique<TcpLink>(site.TCPAddress.trimmed(), quint16(site.TCPPort), timeout > 0 ? timeout : 30);
    }
    const PortSettings settings = PortSettings::fromSite(site);
    if (ConnectionKind::isModem(site)) return std::make_unique<ModemLink>(settings);
    return std::make_unique<SerialLink>(settings);
}

LinkFactory factory()
{
    return [](const SiteSetupRecord &site) { return make(site); };
}
}
