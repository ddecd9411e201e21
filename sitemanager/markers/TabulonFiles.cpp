/*
 * Derives a site's calibration level from the names of its result files; their contents are not
 * opened. FolderIndex lists the folder once for many sites, while TabulonSiteLevel lists it anew
 * for one site. In both, an OUT file outweighs an ERR file.
 */
#include "TabulonFiles.h"
#include "modTabulonSupport.h"
#include <QDir>

namespace TabulonFiles {
// Site 42 gives "000042_"; a longer id such as 1234567 is not cut and gives "1234567_".
QString SitePrefix(qint32 siteId)
{
    return QStringLiteral("%1_").arg(siteId, 6, 10, QLatin1Char('0'));
}

bool MatchesSiteKind(const QString &name, qint32 siteId, const QString &kind)
{
    const QString prefix = SitePrefix(siteId);
    const QString suffix = QLatin1Char('.') + kind;
    // The length check keeps prefix and suffix from overlapping in a short name.
    return name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix)
           && name.endsWith(suffix, Qt::CaseInsensitive);
}

FolderIndex FolderIndex::read(const QString &folder)
{
    FolderIndex index;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        const int underscore = name.indexOf(QLatin1Char('_'));
        // Also drops names without an underscore, where the index is -1.
        if (underscore < 6)
            continue;
        const bool out = name.endsWith(QLatin1String(".OUT"), Qt::CaseInsensitive);
        const bool err = !out && name.endsWith(QLatin1String(".ERR"), Qt::CaseInsensitive);
        if (!out && !err)
            continue;
        // Every prefix of the name that a site's pattern could be (an id of more than six digits
        // has no leading zeros, so one name matches one site).
        const QString prefix = name.left(underscore + 1);
        if (prefix.size() + 4 > name.size())
            continue;
        // A new prefix starts at 0. The listing is unsorted, so ERR may only raise a 0, while OUT
        // sets 1 whatever came before.
        int &level = index.m_levels[prefix];
        if (out)
            level = 1;
        else if (level == 0)
            level = 2;
    }
    return index;
}

qint16 TabulonSiteLevel(qint32 siteId)
{
    const QString prefix = SitePrefix(siteId);
    const QStringList names = QDir(modTabulonSupport::GetTabulonTxtFilesPath())
                                  .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    bool err = false;
    for (const QString &name : names) {
        if (MatchesSiteKind(name, siteId, QStringLiteral("OUT")))
            return 1;
        // Only remembered, since an OUT file may still follow in the list.
        err = err || MatchesSiteKind(name, siteId, QStringLiteral("ERR"));
    }
    return err ? 2 : 0;
}
}
