/*
 * Builds a text report from a site's result files and moves such files to a backup folder.
 * LoadFileList picks and sorts the names; ShowResultFiles walks them from the end, so the newest
 * date comes first, and hands the lines to a formatter for the file's kind. The small formatting
 * functions below are shared by these steps.
 */
#include "TabulonReport.h"
#include "GeneralSettings.h"
#include "TabulonFiles.h"
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace TabulonReport {
namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Reports failure through `ok`, as an empty file also gives no lines. The empty piece behind a
// final line end is dropped, so "a\r\nb\r\n" gives two lines.
QStringList readLines(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lines at the top with two numbers and a text are shown by tank: "3 12 Leak" becomes "Tank:12", a
// tab and "Leak". The first line with fewer than two blanks ends this, and later lines are printed
// as plain text, cut to 65 characters.
void errLines(const QStringList &lines, QString &r)
{
    r += QStringLiteral("  Errors:") + kCrLf;
    bool tankLines = true;
    for (const QString &line : lines) {
        if (tankLines) {
            const int a = line.indexOf(QLatin1Char(' '));
            const int b = a < 0 ? -1 : line.indexOf(QLatin1Char(' '), a + 1);
            if (b < 0) {
                tankLines = false;
            } else {
                const QString first = line.left(a), second = line.mid(a + 1, b - a - 1), rest = line.mid(b + 1);
                if (General::numericValue(first) != 0 || General::numericValue(second) != 0) {
                    r += QStringLiteral("    Tank:") + second + QLatin1Char('\t') + rest + kCrLf;
                    continue;
                }
            }
        }
        r += QStringLiteral("    ") + line.left(65) + kCrLf;
    }
}

void dgnLines(const QStringList &lines, QString &r)
{
    r += QStringLiteral("  Diagnostics:") + kCrLf;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("004")))
            continue;
        // Runs of blanks are collapsed first, since each extra one would add an empty field and
        // shift the numbers. A "004" line with fewer than five fields ends the section.
        const QStringList f = CollapseBlanks(line).split(QLatin1Char(' '));
        if (f.size() < 5)
            return;
        r += QStringLiteral("    Tank:") + FormatWhole(General::numericValue(f[2])) + QStringLiteral("    ")
             + QStringLiteral("Min Height:") + FormatHeight(General::numericValue(f[3])) + QStringLiteral("     ")
             + QLatin1Char('\t') + QStringLiteral("Max Height:") + FormatHeight(General::numericValue(f[4]))
             + QStringLiteral("     ") + kCrLf;
    }
}
}

// The 23 characters are 7 of prefix, 12 of date and extra characters and 4 of extension. An id of
// more than six digits has a longer prefix and so never matches here.
bool IsSiteResultFile(const QString &name, qint32 siteId, const QString &kind)
{
    return name.size() == 23 && name.left(7) == TabulonFiles::SitePrefix(siteId)
           && name.right(kind.size()).toUpper() == kind.toUpper();
}

QStringList LoadFileList(const QString &folder, qint32 siteId)
{
    QStringList out;
    if (siteId == 0)
        return out;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names)
        if ((IsSiteResultFile(name, siteId, QStringLiteral("ERR")) || IsSiteResultFile(name, siteId, QStringLiteral("HST"))
             || IsSiteResultFile(name, siteId, QStringLiteral("DGN")))
            && General::numericValue(name.left(6)) != 0)
            out << name;
    // All names share the site prefix, so sorting by name sorts by the date that follows it.
    std::sort(out.begin(), out.end());
    return out;
}

// Expects the sorted list of LoadFileList: a banner is written whenever the date changes, so files
// of one date must be neighbours. A file that cannot be read is skipped before its banner, so a
// date with no readable file does not appear.
QString ShowResultFiles(const QString &folder, const QStringList &files)
{
    if (files.isEmpty())
        return QStringLiteral("There are no new files to display.");
    QString r, previousDate;
    const QDir dir(folder);
    for (int i = int(files.size()) - 1; i >= 0; --i) {
        const QString &name = files.at(i);
        bool ok = false;
        const QStringList lines = readLines(dir.filePath(name), &ok);
        if (!ok)
            continue;
        const QString d = name.mid(7, 8);
        if (d != previousDate) {
            r += kCrLf + MakeBanner(QStringLiteral("Date:") + d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-')
                                        + d.right(2),
                                    QLatin1Char('*'))
                 + kCrLf;
            previousDate = d;
        }
        const QString kind = name.right(3).toUpper();
        if (kind == QLatin1String("ERR")) {
            errLines(lines, r);
        } else if (kind == QLatin1String("HST")) {
            r += QStringLiteral("  Histograms:") + kCrLf;
            for (const QString &line : lines)
                r += QStringLiteral("    ") + line + kCrLf;
        } else if (kind == QLatin1String("DGN")) {
            dgnLines(lines, r);
        }
    }
    return r;
}

QString MakeBanner(const QString &text, QChar c)
{
    // Four more than the text, for a border character and a blank on each side: 15 characters of
    // text give an edge of 19.
    const QString edge(text.size() + 4, c);
    return edge + kCrLf + c + QLatin1Char(' ') + text + QLatin1Char(' ') + c + kCrLf + edge + kCrLf;
}

QString CollapseBlanks(QString text)
{
    // One pass only halves a run, so it is repeated: four blanks become two, then one.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

// Rounds halves away from zero, so 2.5 gives "3". Whatever rounds to zero gives the empty text.
QString FormatWhole(double value)
{
    const double v = std::round(value);
    return v == 0 ? QString() : QString::number(qint64(v));
}

QString FormatHeight(double value)
{
    const qint64 hundredths = qint64(std::llround(std::fabs(value) * 100));
    const qint64 whole = hundredths / 100;
    QString decimals = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString out = (whole == 0 ? QString() : QString::number(whole)) + QLatin1Char('.') + decimals;
    // A negative value that rounds to zero gets no sign: -0.004 gives ".".
    if (value < 0 && hundredths != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

// Returns the number of files really moved. The backup folder is not created here; without it
// nothing is moved. A file whose name is already taken there, or whose rename fails, stays where
// it is and is not counted.
int MoveToBackup(const QString &folder, qint32 siteId, const QString &kind)
{
    const QDir dir(folder);
    const QString backup = dir.filePath(QStringLiteral("backup"));
    if (!QFileInfo(backup).isDir())
        return 0;
    int moved = 0;
    const QStringList names = dir.entryList({TabulonFiles::SitePrefix(siteId) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // This test accepts names of other lengths than IsSiteResultFile, so files that the report
        // does not list can be moved too.
        if (!TabulonFiles::MatchesSiteKind(name, siteId, kind))
            continue;
        const QString target = QDir(backup).filePath(name);
        if (QFileInfo::exists(target))
            continue; // never overwrite a file kept before
        if (QFile::rename(dir.filePath(name), target))
            ++moved;
    }
    return moved;
}
}
