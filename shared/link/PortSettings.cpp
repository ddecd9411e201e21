/*
 * Converts a site record's stored fields into serial port settings and sorts sites by connection
 * type. A modem site has its own port and speed fields, while data bits, parity and stop bits come
 * from the same fields for both kinds.
 */
#include "PortSettings.h"
#include "GeneralSettings.h"
#include "SiteSetupRecord.h"

PortSettings PortSettings::fromSite(const SiteSetupRecord &site)
{
    PortSettings p;
    if (site.SiteID == -99) return p;
    p.bPortReady = true;
    const bool modem = site.ConnectionType == QLatin1String("2");
    p.PortNumber = int(General::numericValue(modem ? site.ModemCOMPort : site.COMPort)) + 1;
    p.PortSpeed = modem ? site.ModemSpeed : site.DataSpeed;
    p.PortDataBits = int(General::numericValue(site.DataBits));
    // 0 none, 1 odd, 2 even; values above 2 count as odd
    const int parity = int(General::numericValue(site.DataParity));
    p.bParityOn = parity >= 1;
    p.bParityEven = parity == 2;
    // Stored "0" means one stop bit and "1" means two.
    p.PortStopBits = int(General::numericValue(site.DataStopBits)) + 1;
    return p;
}

QString PortSettings::settingsString() const
{
    const QChar parity = !bParityOn ? QLatin1Char('N') : (bParityEven ? QLatin1Char('E') : QLatin1Char('O'));
    return QStringLiteral("%1,%2,%3,%4").arg(PortSpeed).arg(parity).arg(PortDataBits).arg(PortStopBits);
}

namespace ConnectionKind {
bool isNative(const SiteSetupRecord &site) { return !site.IsKelmoSite && !site.IsServerSite; }
bool isTcp(const SiteSetupRecord &site) { return site.ConnectionType == QLatin1String("3"); }
bool isModem(const SiteSetupRecord &site)
{
    // Whatever is neither "1" nor "3" counts as a modem on a native site, an empty type included.
    return isNative(site) && site.ConnectionType != QLatin1String("1") && !isTcp(site);
}
}
