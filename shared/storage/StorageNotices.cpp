/*
 * Collects storage problems in a pending list until a caller takes them. A capture-file failure
 * passes through Add and is also logged, once for each path.
 */
#include "StorageNotices.h"
#include "Paths.h"
#include "modErrorLog.h"
#include "ombrixdb.h"
#include <QSet>

namespace {
QList<StorageNotices::Notice> g_pending;
QSet<QString> g_loggedPaths;
}

namespace StorageNotices {
void CaptureFileFailed(const QString &path)
{
    // The notice comes before the path check, so a path that fails again after a Take gives a new
    // notice but no second log entry.
    Add(QStringLiteral("capture file %1 cannot be written").arg(path), true);
    if (g_loggedPaths.contains(path))
        return;
    g_loggedPaths.insert(path);
    modErrorLog::LogError(Paths::programName(), QStringLiteral("CaptureFile:Write"),
                          QStringLiteral("Err: 0 Desc: The capture file %1 cannot be written").arg(path),
                          QStringLiteral("Its lines are lost; the rows go on being stored."));
}

void Add(const QString &text, bool failure)
{
    for (const Notice &n : g_pending)
        if (n.text == text)
            return;
    g_pending.append({text, failure});
}

QList<Notice> Take()
{
    // Passed through Add before the swap, so these tanks are in the list returned now, each text
    // once.
    for (const ombrixdb::TankWithoutRow &t : ombrixdb::TakeTanksWithoutRow())
        Add(QStringLiteral("tank %1 had no set-up row (stored under tank key 0)").arg(t.tankNumber), false);
    QList<Notice> taken;
    taken.swap(g_pending);
    return taken;
}

bool AnyFailure(const QList<Notice> &notices)
{
    for (const Notice &n : notices)
        if (n.failure)
            return true;
    return false;
}

void Reset()
{
    g_pending.clear();
    g_loggedPaths.clear();
    ombrixdb::ResetTanksWithoutRow();
}
}
