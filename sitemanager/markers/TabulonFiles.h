#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The calibration processor's result files in its txtfiles folder: "<six-digit site id>_<date
// and four characters>.<kind>", kinds ERR, HST, DGN and OUT, compared without regard to case.
namespace TabulonFiles {
// The site id with six digits, leading zeros, followed by "_".
QString SitePrefix(qint32 siteId);
// A name of a file the site's pattern "<prefix>*.<kind>" matches (kind compared case-blind).
bool MatchesSiteKind(const QString &name, qint32 siteId, const QString &kind);

// The sites' calibration levels from one listing of the folder: 1 with an OUT file, else 2 with an
// ERR file, else 0.
class FolderIndex {
public:
    static FolderIndex read(const QString &folder);
    int level(qint32 siteId) const { return m_levels.value(SitePrefix(siteId), 0); }
    int size() const { return int(m_levels.size()); }
    // Each site with a level other than 0: f(site id, level).
    template <typename F>
    void forEachSite(F f) const
    {
        for (auto it = m_levels.cbegin(); it != m_levels.cend(); ++it) {
            bool ok = false;
            const qint32 id = it.key().chopped(1).toInt(&ok);
            if (ok && SitePrefix(id) == it.key())
                f(id, it.value());
        }
    }

private:
    QHash<QString, int> m_levels; // site prefix -> level
};

// TabulonSiteLevel of the main window: the level of one site, from the processor's folder.
qint16 TabulonSiteLevel(qint32 siteId);
}
