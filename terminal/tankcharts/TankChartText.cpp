/*
 * Prepares the texts, commands and rows that the chart windows show, and finds and reads the
 * 20-point result files.
 */
#include "TankChartText.h"
#include "modFileOps.h"
#include "modTabulonSupport.h"
#include <QFile>
#include <QLocale>

namespace TankChartText {
QString Caption(const QString &siteLabel, const QString &title)
{
    return QStringLiteral("Ombrix [ ") + siteLabel + QStringLiteral(" ] [ ") + title + QStringLiteral(" ]");
}

QString FiftyPointReadCommand(int tank)
{
    return QStringLiteral("i63B") + QStringLiteral("%1").arg(tank, 2, 10, QLatin1Char('0'));
}

bool IsFiftyPointReplyFor(const QByteArray &reply, int tank)
{
    const QByteArray command = FiftyPointReadCommand(tank).toLatin1();
    const qsizetype soh = reply.indexOf('\x01');
    // A reply cut short yields fewer bytes than the command and so does not match. For tank 5 the
    // bytes after SOH must be "i63B05".
    return soh >= 0 && reply.mid(soh + 1, command.size()) == command;
}

QString Number(double value)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

QList<ChartRow> FiftyPointRows(const FiftyPointChartEntry &entry)
{
    QList<ChartRow> rows;
    // The count comes from decoded data, so it is held to 0 to 50: 60 gives 50 rows and -1 gives
    // none. Points are read from index 1, not 0.
    const int count = qBound(0, int(entry.PointCount), 50);
    for (int n = 1; n <= count; ++n)
        rows << ChartRow{n, Number(entry.ChartPairs[std::size_t(n)].Height), Number(entry.ChartPairs[std::size_t(n)].Volume)};
    return rows;
}

QString TwentyPointPattern(qint32 siteId)
{
    // Site 42 gives "000042_*.OUT". No separator is added, so the folder path has to bring its
    // own.
    return modTabulonSupport::GetTabulonTxtFilesPath() + QStringLiteral("%1").arg(siteId, 6, 10, QLatin1Char('0'))
           + QStringLiteral("_*.OUT");
}

QString NewestTwentyPointFile(qint32 siteId)
{
    const QString pattern = TwentyPointPattern(siteId);
    const clsSortedCollection files = modFileOps::GetSortedFileList(pattern, 0);
    if (files.Count() == 0) return QString();
    // The collection counts from 1, so the item at Count() is the last one, taken as the newest.
    const ObjectRef newest = files.Item(files.Count());
    return newest ? modFileOps::GetParentFolder(pattern) + newest->PrintValue() : QString();
}

FileText ReadResultFile(const QString &path)
{
    FileText out;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return out;
    QByteArray data = f.readAll();
    // A read that breaks off counts as unreadable, so no partial chart is returned.
    if (f.error() != QFileDevice::NoError) return out;
    out.readable = true;
    // CRLF has to be replaced before a lone CR, or each CRLF would become two line breaks.
    data.replace("\r\n", "\n");
    data.replace('\r', '\n');
    // Only one final line break is dropped, so blank lines before it remain.
    if (data.endsWith('\n')) data.chop(1);
    // Splitting empty data would give one empty line; an empty file is readable with no lines.
    if (!data.isEmpty())
        for (const QByteArray &line : data.split('\n')) out.lines << QString::fromLatin1(line);
    return out;
}
}
