#pragma once
#include <QString>

// The site connection summary file and the printable-text test of the console set-up screens.
namespace SiteSetUp {
// "SSU" + the current site's id (five digits) + ".txt" in the folder txtfiles, written anew: one
// line per site reached over a serial port, a modem or TCP/IP, in the order of their labels.
// A line that cannot be built ends the file there, silently.
void WriteSiteSetupFile();
// The file's path for a site.
QString SiteSetupFilePath(qint32 siteId);
// Every character has a code from 32 to 126 (the empty text too).
bool IsPrintableText(const QString &text);
}
