#pragma once
#include <QString>

struct SiteSetupRecord;

// The fixed request table of a dial-in session: which console request each step sends for the
// calling site's collection flags, console type and software version.
namespace DialInSteps {
constexpr qint16 kFirstStep = 1;
constexpr qint16 kIdentify = 5;       // site identification, then "i90200"
constexpr qint16 kLastRequest = 79;
constexpr qint16 kEnd = 80;           // the session ends: hang up
constexpr qint16 kEnded = 81;
constexpr qint16 kUnknownSite = 32000; // the headers named no known site: hang up
constexpr qint16 kUnknownEnded = 32001;

// The request of a step (1..79 but 5) for the site, empty when the step's condition fails.
// `emailSet`: the site or a group above it is set up for alarm e-mail.
QString request(int step, const SiteSetupRecord &site, bool emailSet);

// The request text after the command filter of the console type ("2", "4" or "E").
QString filtered(const QString &request, const QString &consoleType);

// The leading number of a software version text ("25B" gives 25; none gives 0).
int versionNumber(const QString &softwareVersion);
}
