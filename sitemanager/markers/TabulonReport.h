#pragma once
#include <QString>
#include <QStringList>

// The calibration status report of one site: its new error, histogram and diagnostic files of the
// processor's txtfiles folder as one text, and their move to "backup" once confirmed.
namespace TabulonReport {
// A 23-character name of the site's file of that kind (kind compared case-blind).
bool IsSiteResultFile(const QString &name, qint32 siteId, const QString &kind);
// The site's ERR, HST and DGN files of the folder, sorted by name (case-sensitive); none for site 0
// or a folder that cannot be listed.
QStringList LoadFileList(const QString &folder, qint32 siteId);
// The report of the listed files, newest first ("There are no new files to display." for none); a
// file that cannot be read is passed over. Lines end in CR LF.
QString ShowResultFiles(const QString &folder, const QStringList &files);
QString MakeBanner(const QString &text, QChar c);
QString CollapseBlanks(QString text);
// "##    " and "#####.##     " of the diagnostics lines.
QString FormatWhole(double value);
QString FormatHeight(double value);
// Moves the site's files of that kind into "backup" below the folder; a file already there is not
// overwritten, and nothing is reported. The number moved.
int MoveToBackup(const QString &folder, qint32 siteId, const QString &kind);
}
