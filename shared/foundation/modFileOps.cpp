/*
 * Finds files by wildcard, lists them by creation time and reads single values from INI files.
 * FileExists and GetSortedFileList share one matching helper and differ in whether hidden files
 * count. ReadINIValue keeps nothing between calls and reads the file from the start each time.
 */
#include "modFileOps.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {
// Splits the pattern at its last separator: "/data/a*.txt" looks in "/data" for "a*.txt". A
// missing folder gives an empty list, not an error.
QFileInfoList matching(const QString &pattern, QDir::Filters extra)
{
    const QFileInfo info(pattern);
    QDir dir = info.dir();
    if (!dir.exists())
        return {};
    return dir.entryInfoList({info.fileName()}, QDir::Files | QDir::System | extra, QDir::NoSort);
}

// Not every file system records a birth time, so the metadata change time and then the
// modification time stand in for it.
QDateTime created(const QFileInfo &f)
{
    QDateTime t = f.birthTime();
    if (!t.isValid())
        t = f.metadataChangeTime();
    if (!t.isValid())
        t = f.lastModified();
    return t;
}
}

namespace modFileOps {
bool FileExists(const QString &path) { return !matching(path, QDir::Hidden).isEmpty(); }

QString GetParentFolder(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString AddBackslash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

clsSortedCollection GetSortedFileList(const QString &pattern, int attributes)
{
    clsSortedCollection list;
    QFileInfoList files = matching(pattern, (attributes & 2) ? QDir::Hidden : QDir::Filters());
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = created(a), tb = created(b);
        // The listing comes unsorted, so equal times are settled by name to give the same order on
        // each run.
        return ta == tb ? a.fileName() < b.fileName() : ta < tb;
    });
    for (const QFileInfo &f : files) {
        const QDateTime t = created(f);
        QString key = t.toString(QStringLiteral("yyyyMMddHHmmss"));
        // The list is already in order to the millisecond. Of two files made in one second, the
        // first keeps the 14-digit key and the second, b.txt at 250 ms, gets ".250.b.txt" added.
        if (list.KeyAlreadyInCollection(key))
            key += QLatin1Char('.') + t.toString(QStringLiteral("zzz")) + QLatin1Char('.') + f.fileName();
        auto inner = std::make_shared<clsKeyedItem>(std::make_shared<TextObject>(f.fileName()),
                                                    t.toString(QStringLiteral("yyyyMMddHHmmss")));
        list.Add(inner, key);
    }
    return list;
}
}

namespace modINIfile {
QString ReadINIValue(const QString &section, const QString &key, const QString &fallback, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return fallback;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Latin1);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section that appears twice is searched in both places, and the first matching key
            // wins.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without "=" or without a name before it are skipped. A key with nothing after "="
        // gives an empty value, not the fallback.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QString value = line.mid(eq + 1).trimmed();
            // Removes one matching pair of quotes, after the trimming, so blanks inside them
            // survive. A lone quote character stays.
            if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                                      || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
                value = value.mid(1, value.size() - 2);
            return value.left(2047);
        }
    }
    return fallback;
}
}
