#pragma once
#include <QString>

struct SiteSetupRecord;

// What the server link gives the communication server for a site: the connect time-out and
// modem initialisation it sets first, the arguments of Connect, and the connection-list line.
struct ServerConnectArguments {
    int ConnectTimeOut = 0;
    bool setInitializationString = false; // modem sites only
    QString InitializationString;
    int ConnectionType = 0; // TOleCType
    QString CommResource, Address, Port, PhoneNumber;
    int BaudRate = 0;
    int Parity = 0; // TOleParity
    int DataBits = 0;
    double StopBits = 0;
    QString PostConnectPort;
    QString line;

    // By the site's connection type: "3" TCP/IP, "2" modem, any other a serial port.
    static ServerConnectArguments forSite(const SiteSetupRecord &site);
};
