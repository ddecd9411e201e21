/*
 * Serves texts by number from the tables compiled into the program's resources. The first lookup
 * reads all of them into one hash, which later calls only read.
 */
#include "StringTable.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <mutex>

namespace {
struct Table {
    QHash<int, QString> texts;
    QList<int> duplicates;
};

const Table &table()
{
    static Table t;
    static std::once_flag once;
    // Runs the load once even if several threads ask first at the same time; the others wait until
    // it is finished.
    std::call_once(once, [] {
        const QDir dir(QStringLiteral(":/ombrix/strings"));
        // Sorted by name, so that which file wins for a repeated number does not vary.
        for (const QString &name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            QTextStream in(&f);
            in.setEncoding(QStringConverter::Utf8);
            while (!in.atEnd()) {
                const QString line = in.readLine();
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                const int tab = line.indexOf(QLatin1Char('\t'));
                // Skips lines without a tab as well as those that start with one and so have no
                // number.
                if (tab <= 0)
                    continue;
                bool ok = false;
                const int number = line.left(tab).toInt(&ok);
                if (!ok)
                    continue;
                QString text = line.mid(tab + 1);
                // The file holds a backslash and a letter, since a real line break or tab would be
                // taken as part of the file's layout.
                text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
                // The later text replaces the earlier one. A number defined three times is listed
                // twice here, and repeats within one file count too.
                if (t.texts.contains(number))
                    t.duplicates.append(number);
                t.texts.insert(number, text);
            }
        }
    });
    return t;
}
}

namespace StringTable {
QString text(int number) { return table().texts.value(number); }
bool contains(int number) { return table().texts.contains(number); }
QList<int> duplicates() { return table().duplicates; }
}
