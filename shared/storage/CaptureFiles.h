#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Names, folder and opening rules of the capture files: one file per site and kind of data in
// the folder "txtfiles" below the base folder, named kind + site id (five digits at least) + ".txt".
namespace CaptureFiles {
// The three-letter kinds.
inline const QString inv = QStringLiteral("inv"), mdi = QStringLiteral("mdi"), del = QStringLiteral("del"),
                     mdl = QStringLiteral("mdl"), adl = QStringLiteral("adl"), dpd = QStringLiteral("dpd"),
                     dps = QStringLiteral("dps"), dpp = QStringLiteral("dpp"), tkt = QStringLiteral("tkt"),
                     shf = QStringLiteral("shf"), tkl = QStringLiteral("tkl"), llt = QStringLiteral("llt"),
                     sen = QStringLiteral("sen"), mst = QStringLiteral("mst"), alh = QStringLiteral("alh"),
                     als = QStringLiteral("als"), tks = QStringLiteral("tks");

// "inv00012.txt" for kind inv and site 12.
QString FileName(const QString &kind, qint32 siteId);
// The file's full path (the folder is made when missing); empty when the folder cannot be made.
QString FilePath(const QString &kind, qint32 siteId);

// Creates the kind's file of the reply's site (ParseSiteID) anew and makes it current.
bool OpenNew(const QString &kind);
// Opens the kind's file of the reply's site for appending (it must exist).
bool OpenAppend(const QString &kind);
// The reconciliation file of a period kind (0 dpd, 1 dps, 2 dpp); empty for any other kind.
QString ReconciliationKind(int periodKind);

// The program-wide owners of the line leak and sensor files (0 at start).
int &LineTestCaptureOwner();
int &SensorCaptureOwner();
// The line leak file for a decoder with its marker (i351 6, i373 211, i374 212, i383 213,
// i388 26): the first decoder of the run owns the file and creates it, the others append.
bool OpenLineTestFile(int marker);
// The sensor file for a sensor status reply of one sensor type, by the same owner rule.
bool OpenSensorFile(int sensorType);

// The kinds emptied when a queue item of a data kind starts with [Storage Type] "1" or "2".
QStringList KindsToEmpty(int dataKind, const QString &consoleType, bool poller);
// Empties those files for the site; false when one could not be emptied.
bool EmptyForItem(int dataKind, const QString &consoleType, qint32 siteId, bool poller);

// Each of / \ ? : * < > | replaced by "_".
QString MakeValidFileName(const QString &name);
// The custom command file: the command's name made valid, the site id (five digits at least),
// yyyyMMddHHmm of `when`, ".txt".
QString CustomCommandFileName(const QString &commandName, qint32 siteId, const QDateTime &when);
// Appends one complete reply as one line, creating the file when it does not exist.
bool AppendCustomCommandReply(const QString &path, const QByteArray &reply);
}
