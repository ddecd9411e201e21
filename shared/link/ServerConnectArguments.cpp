/*
 * Translates a site record into the values needed for a Connect call. The connection type picks
 * one of three forms: a network address with fixed line settings, a modem with phone number and
 * initialisation string, or a numbered port. Fields that the chosen form does not use keep their
 * defaults.
 */
#include "ServerConnectArguments.h"
#include "GeneralSettings.h"
#include "PortSettings.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TrellonServerExTypes.h"

ServerConnectArguments ServerConnectArguments::forSite(const SiteSetupRecord &site)
{
    ServerConnectArguments a;
    const PortSettings port = PortSettings::fromSite(site);
    // The comma is put in even when the prefix is empty: "9" and "5551234" give "9,5551234", no
    // prefix gives ",5551234".
    const QString phone = site.DataDialPrefix.trimmed() + QLatin1Char(',') + site.DataDialNumber.trimmed()
                          + site.DataDialPostfix.trimmed();
    a.PostConnectPort = site.DataDialSwitch;
    if (site.ConnectionType == QLatin1String("3")) {
        a.ConnectTimeOut = int(General::numericValue(General::GetConnectTimeoutIP()));
        a.ConnectionType = oIP;
        a.Address = site.TCPAddress;
        a.Port = QString::number(site.TCPPort);
        // Fixed values: the site's own port settings are not used for a network connection.
        a.BaudRate = 9600;
        a.Parity = optOdd;
        a.DataBits = 7;
        a.StopBits = 1.0;
        a.line = site.TCPAddress + QLatin1Char(' ') + StringTable::text(3673);
        return a;
    }
    a.ConnectTimeOut = int(General::numericValue(General::GetConnectTimeout()));
    a.BaudRate = port.PortSpeed;
    // Parity off wins over the even flag.
    a.Parity = !port.bParityOn ? optNone : port.bParityEven ? optEven : optOdd;
    a.DataBits = port.PortDataBits;
    a.StopBits = double(float(port.PortStopBits));
    if (site.ConnectionType == QLatin1String("2")) {
        const QString init = site.ModemInit.trimmed();
        a.setInitializationString = true;
        // "AT" goes in front of either string, so the stored ones must not contain it: a site
        // string "Z" gives "ATZ". The general setting is used only when the site's own is blank.
        a.InitializationString = QStringLiteral("AT") + (init.isEmpty() ? General::GetModemInitString() : init);
        a.ConnectionType = oMODEM;
        a.CommResource = site.ModemName;
        a.PhoneNumber = phone;
        a.line = phone + QLatin1Char(' ') + StringTable::text(3673);
    } else {
        a.ConnectionType = oCOM_PORT;
        a.CommResource = QString::number(port.PortNumber);
        a.line = StringTable::text(3673);
    }
    return a;
}
