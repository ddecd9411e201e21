/*
 * Names the link's status log after the site label inside the log folder, then appends tagged
 * lines to it; write() drops its line silently while the log is not usable, so callers need no
 * check.
 */
#include "ComStatusLog.h"
#include "GeneralText.h"
#include "Paths.h"
#include <QDir>

void ComStatusLog::open(const QString &siteLabel, bool append)
{
    const QString folder = Paths::subFolder(QStringLiteral("log"));
    if (folder.isEmpty()) return;
    m_log.setCreateOrAppend(append);
    m_log.setUtf8(true);
    m_log.setMaxSizeBytes(64000);
    m_log.setRewriteBytes(40000);
    const QString ending = QStringLiteral(" ComStatus.log");
    m_log.setFileName(QDir(folder).filePath(General::FitFileNamePart(General::MakeValidFileName(siteLabel), ending) + ending));
}

void ComStatusLog::write(const QString &tag, const QString &text)
{
    if (isOpen()) m_log.WriteLine(text, tag + QLatin1Char(' '));
}
