#pragma once
#include <QString>

struct SiteSetupRecord;

// The serial settings of a site's port, as the site record gives them.
struct PortSettings {
    int PortNumber = 0;   // the stored port + 1 (the modem's port on a modem site)
    int PortSpeed = 0;
    int PortDataBits = 8;
    bool bParityOn = false;
    bool bParityEven = false;
    int PortStopBits = 1; // the site record stores one lower
    bool bPortReady = false; // false for a site that is not loaded (id -99)

    static PortSettings fromSite(const SiteSetupRecord &site);
    // "9600,N,8,1"
    QString settingsString() const;
};

// Connection types of a site record.
namespace ConnectionKind {
bool isModem(const SiteSetupRecord &site);  // "2" on a site that is neither box nor server site
bool isTcp(const SiteSetupRecord &site);    // "3"
bool isNative(const SiteSetupRecord &site); // neither box nor server site
}
