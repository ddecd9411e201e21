// The reply road's view of the current site: its end characters and its units.
#include "SiteLink.h"
#include "SiteSetupRecord.h"

namespace parser::sitelink {

QString unitsText()
{
    return CurrentSite().Units;
}

ReplyEndStrings endStrings()
{
    const SiteSetupRecord &s = CurrentSite();
    ReplyEndStrings e;
    // A first code of 0 leaves the default ETX in place, whatever the second code holds. fromCodes
    // builds both formats at once, so the 3, 0 pair only fills the half that is thrown away here.
    if (s.SiteETXComputer1 != 0) e.computer = ReplyEndStrings::fromCodes(s.SiteETXComputer1, s.SiteETXComputer2, 3, 0).computer;
    if (s.SiteETXDisplay1 != 0) e.display = ReplyEndStrings::fromCodes(3, 0, s.SiteETXDisplay1, s.SiteETXDisplay2).display;
    return e;
}

}

namespace General {

ReplyEndStrings CurrentSiteEndStrings()
{
    return parser::sitelink::endStrings();
}

bool CheckReplyChecksum(const QByteArray &reply)
{
    return CheckReplyChecksum(reply, parser::sitelink::endStrings());
}

}
