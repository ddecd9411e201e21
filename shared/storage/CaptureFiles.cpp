/*
 * Maps a kind of data and a site to one text file and decides whether that file is started anew or
 * continued. The opening functions take the site from the reply being decoded, while FilePath and
 * EmptyForItem are given it. Opening and emptying are handed to CaptureFile, which holds the
 * current file the lines then go to. Two function-local statics remember for the whole run which
 * marker or sensor type came first. Custom command replies bypass the current file and use a QFile
 * of their own.
 */
#include "CaptureFiles.h"
#include "CaptureFile.h"
#include "DecodingContext.h"
#include "Paths.h"
#include "StorageNotices.h"
#include <QDir>
#include <QFile>

namespace CaptureFiles {
QString FileName(const QString &kind, qint32 siteId)
{
    // Widening to 64 bits gives even the lowest qint32 an absolute value. The sign goes on after
    // the padding, so -7 becomes "-00007".
    QString digits = QString::number(std::abs(qint64(siteId))).rightJustified(5, QLatin1Char('0'));
    if (siteId < 0)
        digits.prepend(QLatin1Char('-'));
    return kind + digits + QStringLiteral(".txt");
}

QString FilePath(const QString &kind, qint32 siteId)
{
    const QString folder = Paths::subFolder(QStringLiteral("txtfiles"));
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(FileName(kind, siteId));
}

namespace {
// The kind's path of the reply's site; empty (and a storage notice) when the folder cannot be made.
QString replyFilePath(const QString &kind)
{
    const qint32 siteId = parser::ParseSiteID();
    const QString path = FilePath(kind, siteId);
    // FilePath gave no path to report, so the notice rebuilds the intended one from the base
    // folder.
    if (path.isEmpty())
        StorageNotices::CaptureFileFailed(QDir(Paths::baseFolder()).filePath(QStringLiteral("txtfiles/") + FileName(kind, siteId)));
    return path;
}
}

bool OpenNew(const QString &kind)
{
    const QString path = replyFilePath(kind);
    return !path.isEmpty() && CaptureFile::OpenNew(path);
}

bool OpenAppend(const QString &kind)
{
    const QString path = replyFilePath(kind);
    return !path.isEmpty() && CaptureFile::OpenAppend(path);
}

QString ReconciliationKind(int periodKind)
{
    switch (periodKind) {
    case 0: return dpd;
    case 1: return dps;
    case 2: return dpp;
    default: return QString();
    }
}

int &LineTestCaptureOwner()
{
    static int owner = 0;
    return owner;
}

int &SensorCaptureOwner()
{
    static int owner = 0;
    return owner;
}

bool OpenLineTestFile(int marker)
{
    // 0 means unclaimed, so a marker must be nonzero to claim the file. If 6 comes first, each
    // later call with 6 recreates the file, while 211 appends.
    if (LineTestCaptureOwner() == 0)
        LineTestCaptureOwner() = marker;
    return LineTestCaptureOwner() == marker ? OpenNew(llt) : OpenAppend(llt);
}

bool OpenSensorFile(int sensorType)
{
    if (SensorCaptureOwner() == 0)
        SensorCaptureOwner() = sensorType;
    return SensorCaptureOwner() == sensorType ? OpenNew(sen) : OpenAppend(sen);
}

QStringList KindsToEmpty(int dataKind, const QString &consoleType, bool poller)
{
    switch (dataKind) {
    case 0: return {adl};
    case 1: return {alh};
    case 2: return {dpp};
    case 3: {
        const bool keepSensorFiles = consoleType == QLatin1String("3") || consoleType == QLatin1String("D")
                                  || (poller && consoleType == QLatin1String("C"));
        return keepSensorFiles ? QStringList{tkt} : QStringList{sen, llt, tkt};
    }
    case 4: return {del};
    case 5: return {inv};
    case 6: return {llt};
    case 7: return {sen};
    case 8: return {tks};
    case 9: return {tkt};
    default: return {};
    }
}

bool EmptyForItem(int dataKind, const QString &consoleType, qint32 siteId, bool poller)
{
    bool ok = true;
    for (const QString &kind : KindsToEmpty(dataKind, consoleType, poller)) {
        const QString path = FilePath(kind, siteId);
        // Clear stands before ok so that one failure does not keep the remaining kinds from being
        // emptied.
        ok = !path.isEmpty() && CaptureFile::Clear(path) && ok;
    }
    return ok;
}

QString MakeValidFileName(const QString &name)
{
    QString valid = name;
    for (QChar c : QStringLiteral("/\\?:*<>|"))
        valid.replace(c, QLatin1Char('_'));
    return valid;
}

QString CustomCommandFileName(const QString &commandName, qint32 siteId, const QDateTime &when)
{
    // Without a kind, site 12 gives "00012.txt"; dropping the four characters of ".txt" leaves
    // "00012".
    const QString site = FileName(QString(), siteId).chopped(4);
    return MakeValidFileName(commandName) + site + when.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".txt");
}

bool AppendCustomCommandReply(const QString &path, const QByteArray &reply)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = reply + "\r\n";
    return f.write(line) == line.size();
}
}
